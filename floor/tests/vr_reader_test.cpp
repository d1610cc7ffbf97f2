// The hall description reader against a recording engine, and the backdrop's columns.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "floor/VRLogic.h"
#include "floor/VRReader.h"

using namespace halvane::vr;

namespace {

// Runs hall description text from memory through ReadInfoFile and compares the return code and a
// log of the engine calls with what each case expects. The byte source and the recording sink
// share one file position: the sink holds a reference to the source and rewinds it during loading
// calls, so a case passes only if the reader puts the position back. The source therefore has to
// be built first and outlive the sink. The last test is separate and checks how FillBackdrop
// spreads a picture over column buffers.
class TextSource : public ByteSource {
 public:
  explicit TextSource(std::string text) : text_(std::move(text)) {}
  // The cast keeps bytes from 0x80 up positive, so 0xFF comes back as 255 and is not taken for the
  // end mark -1. At the end the position stays put, and further calls keep returning -1.
  int Next() override { return at_ < text_.size() ? static_cast<unsigned char>(text_[at_++]) : -1; }
  long Tell() override { return long(at_); }
  void Seek(long p) override { at_ = std::size_t(p); }

 private:
  std::string text_;
  std::size_t at_ = 0;
};

// Records every call; the calls that may read the file move the file position to its start,
// as an engine reading another resource would. Results are scripted by call.
class Recorder : public HallSink {
 public:
  explicit Recorder(ByteSource& in, std::map<std::string, int> results = {}) : in_(in), results_(std::move(results)) {}
  // The enumerator's number indexes the names, so they must stand in the order of Value; a new
  // enumerator needs its name here or the lookup runs past the array.
  void Set(Value what, int value) override {
    static const char* names[] = {"x", "y", "angle", "top", "bottom", "ceil", "floor", "shading", "loadtype", "resolution"};
    Log(std::string(names[int(what)]) + "=" + std::to_string(value));
  }
  void SetSysFlag(unsigned flag, bool on) override {
    char b[32];
    std::snprintf(b, sizeof b, "flag %x %s", flag, on ? "on" : "off");
    Log(b);
  }
  int ReadMapFile(int r) override { return Moved("map " + std::to_string(r)); }
  int LoadWall(int w, int r) override { return Moved("wall " + std::to_string(w) + " " + std::to_string(r)); }
  int LoadObject(int b, int r) override { return Moved("object " + std::to_string(b) + " " + std::to_string(r)); }
  int CreateObject(int n) override { return Log("create " + std::to_string(n)); }
  // Nothing is returned here, nor from Set and SetSysFlag, so a result scripted for one of these
  // calls has no effect.
  void SetObjectSpeed(int n, int s) override { Log("speed " + std::to_string(n) + " " + std::to_string(s)); }
  int SetupObject(int n, int seq, const ObjectSequence& r) override {
    char b[64];
    std::snprintf(b, sizeof b, "setup %d %d flags=%x views=%d frames=%d bitmaps=", n, seq, r.flags, r.views, r.frames);
    std::string s = b;
    // The list is appended outside the fixed buffer because it can outgrow it: bitmaps 0 to 31
    // with their commas take 85 characters.
    for (int i = 0; i < r.count; ++i) s += (i ? "," : "") + std::to_string(r.bitmaps[i]);
    return Log(s);
  }
  std::string calls;

 private:
  // The logged text is also the key into the scripted results, so a script must spell the call
  // exactly, as in "map 1". Calls without an entry answer 0, which lets the reading go on.
  int Log(const std::string& call) {
    calls += (calls.empty() ? "" : "|") + call;
    auto it = results_.find(call);
    return it == results_.end() ? 0 : it->second;
  }
  int Moved(const std::string& call) {
    // A reader that did not restore its position would meet the first line again after this, and
    // "MAPFILE: 3" would load without end.
    in_.Seek(0);
    return Log(call);
  }
  ByteSource& in_;
  std::map<std::string, int> results_;
};

struct Case {
  const char* name;
  std::string text;
  int result;
  std::string calls;
  // Empty by default, so that only the cases about engine codes need to name it.
  std::map<std::string, int> engine = {};
};

// The separator differs between the two uses: ", " builds the input line, "," the form the
// recorder logs.
std::string Bitmaps(int n, const char* separator) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? separator : "") + std::to_string(i);
  return s;
}

// Opens a description and selects object 5 with speed 3, so a case can go straight to its sequence
// line; kObjectCalls is what this prefix logs, and it stays in the log even when the next line
// fails.
const std::string kObject = "OBJECTS:\r\nOBJDESC:\r\nNUMBER: 5, 3\r\n";
const std::string kObjectCalls = "create 5|speed 5 3";

// Negative results are the reader's own refusals, positive ones are engine codes passed through
// unchanged. Calls made before the stop remain in the log, as "create 5" does when the speed is
// missing.
TEST(HallReader, ReadsEachKindOfLineAndStopsWithItsCode) {
  // Some rows rest on arithmetic. "XPLAYER: " and 195 zeros make 204 characters, so the 7 falls
  // past the cut at 200 and x is 0. Four views of 9 frames need 36 bitmaps, over the limit of 32,
  // hence -8; 2 times 2000000000 must give -8 too, though the product does not fit a 32-bit int.
  // In "CREATE: 1, 1, 12" the first 1 is taken as flags, leaving 1 view, 12 frames and no bitmaps,
  // hence -9. FLOORS and CEILING work inverted: OFF sets their flag.
  const Case cases[] = {
      {"flags", "FLOORS: OFF\r\nCEILING: ON\r\nSINGLEBITMAP: on\r\nSHADING: off\r\nSHADING: yes\r\n", 0,
       "flag 4000 on|flag 2000 off|flag 800 on|shading=0|shading=1"},
      {"values, any case", "XPLAYER: 928\r\nyplayer:   352\r\nPlayerAngle: 10\r\nRESOLUTION: 2\r\nTOPCOLOR: 3\r\n"
       "BOTTOMCOLOR: 24\r\nCEILBITMAP: 7\r\nFLOORBITMAP: 8\r\nLOADTYPE: 1\r\nNONSENSE: 4\r\n", 0,
       "x=928|y=352|angle=10|resolution=2|top=3|bottom=24|ceil=7|floor=8|loadtype=1"},
      {"comment and empty lines", "; WALLS:\r\n\r\n\r\n1, 10\r\nMAPFILE: 1\r\n", 0, "map 1"},
      {"LF alone does not end a line", "MAPFILE: 1\nPALFILE: 2\nMAPFILE: 3\n", 0, "map 1"},
      {"no END: ends with the data", "MAPFILE: 3", 0, "map 3"},
      {"END: ends it", "MAPFILE: 3\r\nEND:\r\nMAPFILE: 4\r\n", 0, "map 3"},
      {"END: inside a description", kObject + "END:\r\nNUMBER: 255, 1\r\n", 0, kObjectCalls},
      {"a line past 200 characters is cut", "XPLAYER: " + std::string(195, '0') + "7\r\nYPLAYER: 5\r\n", 0, "x=0|y=5"},
      {"walls and their load type", "WALLS:\r\nBITMAPS:\r\n1, 10\r\n46,, \t11\r\nLOADTYPE: 2\r\nENDBITMAPS:\r\n"
       "2, 12\r\nENDWALLS:\r\nMAPFILE: 9\r\n", 0, "wall 1 10|wall 46 11|loadtype=2|map 9"},
      {"object bitmaps", "OBJECTS:\r\nBITMAPS:\r\n0, 20\r\n3, 21\r\nENDBITMAPS:\r\n4, 22\r\nENDOBJECTS:\r\n", 0,
       "object 0 20|object 3 21"},
      {"wall line without a comma", "WALLS:\r\nBITMAPS:\r\n1 10\r\n2, 11\r\n", -1, ""},
      {"object bitmap without a comma", "OBJECTS:\r\nBITMAPS:\r\n3\r\n", -2, ""},
      {"object 255", "OBJECTS:\r\nOBJDESC:\r\nNUMBER: 255, 1\r\n", -3, ""},
      {"object 0", "OBJECTS:\r\nOBJDESC:\r\nNUMBER: 0, 1\r\n", -3, ""},
      {"no speed, after the object was made", "OBJECTS:\r\nOBJDESC:\r\nNUMBER: 5\r\n", -4, "create 5"},
      {"a sequence with every flag", kObject + "CREATE: animate Moveable PASSABLE multiview showonce, 2, 2, 1, 2, 3, 4\r\n"
       "ENDDESC:\r\nENDOBJECTS:\r\n", 0, kObjectCalls + "|setup 5 1 flags=f8 views=2 frames=2 bitmaps=1,2,3,4"},
      {"each sequence keyword", kObject + "DESTROY: NONE, 1, 1, 9\r\nWALK: NONE, 1, 1, 9\r\nATTACK: NONE, 1, 1, 9\r\n"
       "INTERACT: NONE, 1, 1, 9\r\n", 0, kObjectCalls + "|setup 5 2 flags=0 views=1 frames=1 bitmaps=9"
       "|setup 5 3 flags=0 views=1 frames=1 bitmaps=9|setup 5 4 flags=0 views=1 frames=1 bitmaps=9"
       "|setup 5 5 flags=0 views=1 frames=1 bitmaps=9"},
      {"at most 32 bitmaps", kObject + "CREATE: NONE, 1, 32, " + Bitmaps(40, ", ") + "\r\n", 0,
       kObjectCalls + "|setup 5 1 flags=0 views=1 frames=32 bitmaps=" + Bitmaps(32, ",")},
      {"no sequence keyword", kObject + "JUMP: NONE, 1, 1, 2\r\n", -5, kObjectCalls},
      {"no views", kObject + "CREATE: NONE\r\n", -5, kObjectCalls},
      {"views 0", kObject + "CREATE: NONE, 0, 1, 2\r\n", -6, kObjectCalls},
      {"no frames", kObject + "CREATE: NONE, 1\r\n", -7, kObjectCalls},
      {"frames 0", kObject + "CREATE: NONE, 1, 0, 2\r\n", -7, kObjectCalls},
      {"4 views of 9 frames", kObject + "WALK: ANIMATE, 4, 9, 1, 2\r\n", -8, kObjectCalls},
      {"huge frame count", kObject + "WALK: NONE, 2, 2000000000, 1\r\n", -8, kObjectCalls},
      {"the first field is always the flags", kObject + "CREATE: 1, 1, 12\r\n", -9, kObjectCalls},
      {"an engine code ends the reading", "MAPFILE: 1\r\nMAPFILE: 2\r\n", 7, "map 1", {{"map 1", 7}}},
      {"the object's code is returned", "OBJECTS:\r\nOBJDESC:\r\nNUMBER: 6, 1\r\nNUMBER: 7, 1\r\n", 12, "create 6",
       {{"create 6", 12}}},
  };
  for (const Case& c : cases) {
    // Source, recorder and values are new for each case, so no position, log or current object
    // carries over.
    TextSource in(c.text);
    Recorder engine(in, c.engine);
    HallValues values;
    // EXPECT lets the remaining rows run after a failure, and the name tells which row it was.
    EXPECT_EQ(ReadInfoFile(in, engine, &values), c.result) << c.name;
    EXPECT_EQ(engine.calls, c.calls) << c.name;
  }
}

TEST(HallReader, KeepsTheValuesTheFloorUses) {
  TextSource in("MAPFILE: 2\r\nPALFILE: 3\r\nSCREENBACK: 4\r\nSCROLLBACK: 5\r\n; x\r\nOBJECTS:\r\nOBJDESC:\r\nNUMBER: 9, 1\r\n");
  Recorder engine(in);
  HallValues v;
  // A reading that stopped early would leave later values unset, so the checks below run only
  // after a full one.
  ASSERT_EQ(ReadInfoFile(in, engine, &v), 0);
  EXPECT_EQ(v.mapResource, 2);
  EXPECT_EQ(v.paletteResource, 3);
  EXPECT_EQ(v.screenBack, 4);
  EXPECT_EQ(v.scrollBack, 5);
  EXPECT_EQ(v.currentObject, 9);
  // The comment line and the section lines count too, and the rewind during the map call must not
  // make any line count twice.
  EXPECT_EQ(v.lines, 8);
}

// The picture is 320 by 200 bytes after 4 leading ones. Its upper 100 rows fill columns 0 to 319
// and its lower 100 rows columns 320 to 639, so column 400, row 37 shows x = 400 - 320 = 80, y =
// 100 + 37 = 137.
TEST(Backdrop, FoldsThePictureIntoSixHundredFortyColumns) {
  std::vector<unsigned char> picture(4 + 64000);
  // Neighbouring pixels differ by 7 across and 13 down, and the same spot in the two halves by 20
  // (1300 modulo 256), so a shifted pixel or a mixed-up half shows.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) picture[std::size_t(4 + y * 320 + x)] = (unsigned char)((x * 7 + y * 13) & 0xFF);
  auto at = [&](int x, int y) { return picture[std::size_t(4 + y * 320 + x)]; };
  std::vector<unsigned char> store(640 * 100);
  std::vector<unsigned char*> columns(640);
  // Every column gets its own run of 100 bytes, indexed by row from the top.
  for (int c = 0; c < 640; ++c) columns[std::size_t(c)] = store.data() + c * 100;
  FillBackdrop(picture.data(), columns.data());
  // The corners of both halves catch errors at the seam between columns 319 and 320; the other two
  // points lie inside each half.
  const struct { int column, row, x, y; } cases[] = {
      {0, 0, 0, 0}, {319, 99, 319, 99}, {320, 0, 0, 100}, {639, 99, 319, 199}, {400, 37, 80, 137}, {5, 50, 5, 50}};
  for (const auto& c : cases) EXPECT_EQ(columns[std::size_t(c.column)][c.row], at(c.x, c.y)) << c.column << "," << c.row;
}

}  // namespace
