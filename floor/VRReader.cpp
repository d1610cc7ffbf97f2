/*
 * Reads the hall's text description line by line and passes what it finds to the engine at once
 * through HallSink, keeping the rest in HallValues for the caller. ReadInfoFile tracks which
 * section it is in and hands each line to the matching helper; the first non-zero code ends the
 * reading and is returned. Since calls are made as lines arrive, the order of lines matters: an
 * object's NUMBER: line must come before its sequences. Engine calls may use the same file, so the
 * reader's position is put back after those that load from it.
 */
#include "floor/VRReader.h"

#include <cctype>
#include <climits>
#include <cstring>

namespace halvane::vr {

namespace {

// Only the line is upper-cased, so keywords must be given in capitals. Nothing is trimmed: a line
// with a leading blank does not match.
bool Starts(const std::string& line, const char* keyword) {
  const std::size_t n = std::strlen(keyword);
  if (line.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::toupper(static_cast<unsigned char>(line[i])) != keyword[i]) return false;
  return true;
}

// A decimal number as atoi reads it (leading blanks, a sign), kept within int.
int Number(const char* p) {
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  long long v = 0;
  while (*p >= '0' && *p <= '9') {
    // Growth stops once the value reaches INT_MAX, so the long long cannot overflow, while the
    // remaining digits are still passed over. 99999999999 ends as INT_MAX.
    if (v < INT_MAX) v = v * 10 + (*p - '0');
    ++p;
  }
  if (v > INT_MAX) v = INT_MAX;
  return int(negative ? -v : v);
}

// Meant for a line that Starts has matched; otherwise the offset could lie past its end.
int After(const std::string& line, const char* keyword) { return Number(line.c_str() + std::strlen(keyword)); }

// The next value: after the next comma, past blanks, tabs and further commas; null when there
// is no comma.
const char* NextValue(const char* p) {
  p = std::strchr(p, ',');
  if (!p) return nullptr;
  while (*p == ',' || *p == ' ' || *p == '\t') ++p;
  // After a trailing comma this is the empty rest of the line, which Number reads as 0, so only a
  // missing comma gives null. Empty fields vanish: in "1,,3" the next value is 3.
  return p;
}

std::string Upper(const char* p) {
  std::string s(p);
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool RestHas(const std::string& line, const char* keyword, const char* word) {
  // The word is looked for anywhere after the keyword and must be in capitals.
  return Upper(line.c_str() + std::strlen(keyword)).find(word) != std::string::npos;
}

// Reads one line; false at the end of the data with nothing read.
bool ReadLine(ByteSource& in, std::string* line) {
  line->clear();
  bool any = false;
  for (;;) {
    const int c = in.Next();
    if (c < 0) return any;
    // Carriage return ends a line and line feed is dropped, so a CR LF pair counts once and a
    // final line feed does not produce an extra empty line.
    if (c == '\n') continue;
    any = true;
    if (c == '\r') return true;
    // Characters beyond the limit are read and dropped, so the tail of a long line is not taken
    // for a new one.
    if (line->size() < std::size_t(kMaxLine)) line->push_back(char(c));
  }
}

// An engine call that may read the file: the reader's position is kept across it.
template <class Call>
int KeepingPosition(ByteSource& in, Call call) {
  const long at = in.Tell();
  const int r = call();
  // Done even when the call failed. Without it the next line would be read from wherever the
  // engine left the file.
  in.Seek(at);
  return r;
}

// "number, resource" of a bitmap section.
int BitmapLine(const std::string& line, ByteSource& in, bool walls, HallSink& engine) {
  // "12, 340" loads bitmap number 12 from resource 340. Walls and objects differ in the engine
  // call and in the code for a missing comma.
  const char* second = NextValue(line.c_str());
  if (!second) return walls ? kWallWithoutComma : kObjectBitmapWithoutComma;
  const int number = Number(line.c_str()), resource = Number(second);
  return KeepingPosition(in, [&] {
    return walls ? engine.LoadWall(number, resource) : engine.LoadObject(number, resource);
  });
}

int TopLevel(const std::string& line, ByteSource& in, HallSink& engine, HallValues* v) {
  struct Plain { const char* keyword; Value value; };
  static const Plain plain[] = {
      {"XPLAYER:", Value::XPlayer},       {"YPLAYER:", Value::YPlayer},         {"PLAYERANGLE:", Value::PlayerAngle},
      {"TOPCOLOR:", Value::TopColor},     {"BOTTOMCOLOR:", Value::BottomColor}, {"CEILBITMAP:", Value::CeilBitmap},
      {"FLOORBITMAP:", Value::FloorBitmap}, {"RESOLUTION:", Value::Resolution}, {"LOADTYPE:", Value::LoadType},
  };
  for (const Plain& p : plain)
    if (Starts(line, p.keyword)) {
      engine.Set(p.value, After(line, p.keyword));
      return 0;
    }
  if (Starts(line, "MAPFILE:")) {
    v->mapResource = After(line, "MAPFILE:");
    return KeepingPosition(in, [&] { return engine.ReadMapFile(v->mapResource); });
  }
  // FLOORS: and CEILING: set their flag on OFF, SINGLEBITMAP: on ON, and other text clears it. A
  // line that matches no keyword is passed over without an error.
  if (Starts(line, "PALFILE:")) v->paletteResource = After(line, "PALFILE:");
  else if (Starts(line, "SCREENBACK:")) v->screenBack = After(line, "SCREENBACK:");
  else if (Starts(line, "SCROLLBACK:")) v->scrollBack = After(line, "SCROLLBACK:");
  else if (Starts(line, "SHADING:")) engine.Set(Value::Shading, RestHas(line, "SHADING:", "OFF") ? 0 : 1);
  else if (Starts(line, "FLOORS:")) engine.SetSysFlag(0x4000, RestHas(line, "FLOORS:", "OFF"));
  else if (Starts(line, "CEILING:")) engine.SetSysFlag(0x2000, RestHas(line, "CEILING:", "OFF"));
  else if (Starts(line, "SINGLEBITMAP:")) engine.SetSysFlag(0x0800, RestHas(line, "SINGLEBITMAP:", "ON"));
  return 0;
}

enum class Section { Top, Walls, WallBitmaps, Objects, ObjectBitmaps, Description };

}  // namespace

int ReadObjectDescription(const std::string& line, HallSink& engine, HallValues* values) {
  if (Starts(line, "NUMBER:")) {
    const int n = After(line, "NUMBER:");
    if (n < 1 || n > 254) return kBadObjectNumber;
    // The object becomes current only once the engine has created it, so later sequence lines go
    // to an object that exists.
    if (int r = engine.CreateObject(n)) return r;
    values->currentObject = n;
    // "NUMBER: 5, 3" creates object 5 with speed 3. The comma is required, but by the time it is
    // missed the object has already been created.
    const char* speed = NextValue(line.c_str());
    if (!speed) return kNoSpeed;
    engine.SetObjectSpeed(n, Number(speed));
    return 0;
  }
  static const char* const sequences[] = {"CREATE:", "DESTROY:", "WALK:", "ATTACK:", "INTERACT:"};
  // Sequences are numbered from 1, CREATE: being 1 and INTERACT: 5, which leaves 0 for no match.
  int sequence = 0;
  for (int i = 0; i < 5 && !sequence; ++i)
    if (Starts(line, sequences[i])) sequence = i + 1;
  if (!sequence) return kNoSequenceOrViews;
  const char* p = line.c_str() + std::strlen(sequences[sequence - 1]);
  while (*p == ' ' || *p == '\t' || *p == ',') ++p;

  ObjectSequence record;
  // Flag words are found anywhere in the rest of the line, in any order. "WALK: animate multiview,
  // 4, 2, 10, 11" gives flags 0x50, 4 views, 2 frames and bitmaps 10 and 11.
  const std::string rest = Upper(p);
  static const struct { const char* word; int flag; } flags[] = {
      {"ANIMATE", 0x40}, {"MOVEABLE", 0x20}, {"PASSABLE", 0x80}, {"MULTIVIEW", 0x10}, {"SHOWONCE", 0x08}};
  for (const auto& f : flags)
    if (rest.find(f.word) != std::string::npos) record.flags |= f.flag;

  // The text before the first comma is taken as the flag field and skipped. In "WALK: 1, 1, 30"
  // the views are therefore the second 1 and the frames 30, with no bitmaps left.
  if (!(p = NextValue(p))) return kNoSequenceOrViews;
  record.views = Number(p);
  if (record.views < 1) return kTooFewViews;
  if (!(p = NextValue(p))) return kTooFewFrames;
  record.frames = Number(p);
  if (record.frames < 1) return kTooFewFrames;
  // Each number is checked alone before the product, so the multiplication cannot overflow.
  if (record.views > kMaxSequenceBitmaps || record.frames > kMaxSequenceBitmaps ||
      record.views * record.frames > kMaxSequenceBitmaps) return kTooManyImages;
  while (record.count < kMaxSequenceBitmaps && (p = NextValue(p))) record.bitmaps[record.count++] = Number(p);
  if (!record.count) return kNoBitmaps;
  return engine.SetupObject(values->currentObject, sequence, record);
}

int ReadInfoFile(ByteSource& in, HallSink& engine, HallValues* values) {
  Section section = Section::Top;
  std::string line;
  while (ReadLine(in, &line)) {
    // Blank and comment lines count too, so when reading stops on an error the count includes the
    // line that caused it.
    ++values->lines;
    if (line.empty() || line[0] == ';') continue;
    // Ends the reading in any section. The colon is part of the keyword, so ENDWALLS: and its like
    // do not match. Running out of data is also a success, even inside a section.
    if (Starts(line, "END:")) break;
    int r = 0;
    switch (section) {
      case Section::Top:
        if (Starts(line, "WALLS:")) section = Section::Walls;
        else if (Starts(line, "OBJECTS:")) section = Section::Objects;
        else r = TopLevel(line, in, engine, values);
        break;
      case Section::Walls:
        if (Starts(line, "BITMAPS:")) section = Section::WallBitmaps;
        else if (Starts(line, "ENDWALLS:")) section = Section::Top;
        break;
      case Section::Objects:
        if (Starts(line, "BITMAPS:")) section = Section::ObjectBitmaps;
        else if (Starts(line, "OBJDESC:")) section = Section::Description;
        else if (Starts(line, "ENDOBJECTS:")) section = Section::Top;
        break;
      case Section::WallBitmaps:
      case Section::ObjectBitmaps: {
        const bool walls = section == Section::WallBitmaps;
        // The end of the list returns to the section that holds it, where other lines may follow.
        // Here a line that is neither keyword is taken as a bitmap.
        if (Starts(line, "ENDBITMAPS:")) section = walls ? Section::Walls : Section::Objects;
        else if (Starts(line, "LOADTYPE:")) engine.Set(Value::LoadType, After(line, "LOADTYPE:"));
        else r = BitmapLine(line, in, walls, engine);
        break;
      }
      case Section::Description:
        if (Starts(line, "ENDDESC:")) section = Section::Objects;
        else r = ReadObjectDescription(line, engine, values);
        break;
    }
    // What the engine was given before the error is not undone here.
    if (r) return r;
  }
  return 0;
}

}  // namespace halvane::vr
