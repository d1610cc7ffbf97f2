/*
 * Turns a resource script into the binary blob that a module carries. Compile first runs the Lexer
 * over the whole text, which yields a token list and fills the map of #define names, and then
 * hands both to the Parser. The Parser reads one statement at a time, converts texts to the target
 * code page, loads and checks bitmap, cursor and WAVE files, and adds the results to a BlobWriter,
 * whose Finish makes the blob. Errors in the script or its files are thrown as Failure with a line
 * number, and Compile turns the first into a message and returns no blob.
 */
#include "platform/res/rescomp/Compiler.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/res/DialogTemplate.h"
#include "platform/res/ResourceFormat.h"

namespace rescomp {
namespace {

using platform::res::DialogItem;
using platform::res::DialogTemplate;
using platform::res::ItemKind;

// A failure at a line; caught once at the top so the first error is the one reported.
struct Failure {
  // Counted from 1, as the lexer does.
  int line;
  std::string message;
};

// Marked noreturn, so callers may leave a variable unset or omit a return value on the path that
// ends here.
[[noreturn]] void Fail(int line, std::string message) { throw Failure{line, std::move(message)}; }

// The platform's style and id names a template may use.
const std::map<std::string, std::uint32_t>& Constants() {
  // Names match in exact case. Some share a value because the platform reuses bits by window kind,
  // such as WS_GROUP and WS_MINIMIZEBOX. LBS_STANDARD is a combination: LBS_NOTIFY, LBS_SORT,
  // WS_VSCROLL and WS_BORDER together give 0x00A00003.
  static const std::map<std::string, std::uint32_t> table = {
      {"WS_OVERLAPPED", 0}, {"WS_POPUP", 0x80000000}, {"WS_CHILD", 0x40000000}, {"WS_MINIMIZE", 0x20000000},
      {"WS_VISIBLE", 0x10000000}, {"WS_DISABLED", 0x08000000}, {"WS_CLIPSIBLINGS", 0x04000000},
      {"WS_CLIPCHILDREN", 0x02000000}, {"WS_MAXIMIZE", 0x01000000}, {"WS_CAPTION", 0x00C00000},
      {"WS_BORDER", 0x00800000}, {"WS_DLGFRAME", 0x00400000}, {"WS_VSCROLL", 0x00200000},
      {"WS_HSCROLL", 0x00100000}, {"WS_SYSMENU", 0x00080000}, {"WS_THICKFRAME", 0x00040000},
      {"WS_GROUP", 0x00020000}, {"WS_TABSTOP", 0x00010000}, {"WS_MINIMIZEBOX", 0x00020000},
      {"WS_MAXIMIZEBOX", 0x00010000},
      {"WS_EX_DLGMODALFRAME", 0x1}, {"WS_EX_NOPARENTNOTIFY", 0x4}, {"WS_EX_TOPMOST", 0x8},
      {"WS_EX_TRANSPARENT", 0x20}, {"WS_EX_TOOLWINDOW", 0x80}, {"WS_EX_WINDOWEDGE", 0x100},
      {"WS_EX_CLIENTEDGE", 0x200}, {"WS_EX_CONTROLPARENT", 0x10000}, {"WS_EX_STATICEDGE", 0x20000},
      {"WS_EX_APPWINDOW", 0x40000},
      {"DS_ABSALIGN", 0x1}, {"DS_SYSMODAL", 0x2}, {"DS_3DLOOK", 0x4}, {"DS_FIXEDSYS", 0x8},
      {"DS_NOFAILCREATE", 0x10}, {"DS_LOCALEDIT", 0x20}, {"DS_SETFONT", 0x40}, {"DS_MODALFRAME", 0x80},
      {"DS_NOIDLEMSG", 0x100}, {"DS_SETFOREGROUND", 0x200}, {"DS_CONTROL", 0x400}, {"DS_CENTER", 0x800},
      {"DS_CENTERMOUSE", 0x1000}, {"DS_CONTEXTHELP", 0x2000},
      {"ES_LEFT", 0x0}, {"ES_CENTER", 0x1}, {"ES_RIGHT", 0x2}, {"ES_MULTILINE", 0x4}, {"ES_UPPERCASE", 0x8},
      {"ES_LOWERCASE", 0x10}, {"ES_PASSWORD", 0x20}, {"ES_AUTOVSCROLL", 0x40}, {"ES_AUTOHSCROLL", 0x80},
      {"ES_NOHIDESEL", 0x100}, {"ES_OEMCONVERT", 0x400}, {"ES_READONLY", 0x800}, {"ES_WANTRETURN", 0x1000},
      {"ES_NUMBER", 0x2000},
      {"BS_PUSHBUTTON", 0x0}, {"BS_DEFPUSHBUTTON", 0x1}, {"BS_CHECKBOX", 0x2}, {"BS_AUTOCHECKBOX", 0x3},
      {"BS_RADIOBUTTON", 0x4}, {"BS_3STATE", 0x5}, {"BS_AUTO3STATE", 0x6}, {"BS_GROUPBOX", 0x7},
      {"BS_USERBUTTON", 0x8}, {"BS_AUTORADIOBUTTON", 0x9}, {"BS_PUSHBOX", 0xA}, {"BS_OWNERDRAW", 0xB},
      {"BS_LEFTTEXT", 0x20}, {"BS_TEXT", 0x0}, {"BS_ICON", 0x40}, {"BS_BITMAP", 0x80}, {"BS_LEFT", 0x100},
      {"BS_RIGHT", 0x200}, {"BS_CENTER", 0x300}, {"BS_TOP", 0x400}, {"BS_BOTTOM", 0x800},
      {"BS_VCENTER", 0xC00}, {"BS_PUSHLIKE", 0x1000}, {"BS_MULTILINE", 0x2000}, {"BS_NOTIFY", 0x4000},
      {"BS_FLAT", 0x8000},
      {"SS_LEFT", 0x0}, {"SS_CENTER", 0x1}, {"SS_RIGHT", 0x2}, {"SS_ICON", 0x3}, {"SS_BLACKRECT", 0x4},
      {"SS_GRAYRECT", 0x5}, {"SS_WHITERECT", 0x6}, {"SS_BLACKFRAME", 0x7}, {"SS_GRAYFRAME", 0x8},
      {"SS_WHITEFRAME", 0x9}, {"SS_SIMPLE", 0xB}, {"SS_LEFTNOWORDWRAP", 0xC}, {"SS_OWNERDRAW", 0xD},
      {"SS_BITMAP", 0xE}, {"SS_ETCHEDHORZ", 0x10}, {"SS_ETCHEDVERT", 0x11}, {"SS_ETCHEDFRAME", 0x12},
      {"SS_NOPREFIX", 0x80}, {"SS_NOTIFY", 0x100}, {"SS_CENTERIMAGE", 0x200}, {"SS_RIGHTJUST", 0x400},
      {"SS_SUNKEN", 0x1000},
      {"CBS_SIMPLE", 0x1}, {"CBS_DROPDOWN", 0x2}, {"CBS_DROPDOWNLIST", 0x3}, {"CBS_OWNERDRAWFIXED", 0x10},
      {"CBS_OWNERDRAWVARIABLE", 0x20}, {"CBS_AUTOHSCROLL", 0x40}, {"CBS_OEMCONVERT", 0x80}, {"CBS_SORT", 0x100},
      {"CBS_HASSTRINGS", 0x200}, {"CBS_NOINTEGRALHEIGHT", 0x400}, {"CBS_DISABLENOSCROLL", 0x800},
      {"CBS_UPPERCASE", 0x2000}, {"CBS_LOWERCASE", 0x4000},
      {"LBS_NOTIFY", 0x1}, {"LBS_SORT", 0x2}, {"LBS_NOREDRAW", 0x4}, {"LBS_MULTIPLESEL", 0x8},
      {"LBS_OWNERDRAWFIXED", 0x10}, {"LBS_OWNERDRAWVARIABLE", 0x20}, {"LBS_HASSTRINGS", 0x40},
      {"LBS_USETABSTOPS", 0x80}, {"LBS_NOINTEGRALHEIGHT", 0x100}, {"LBS_MULTICOLUMN", 0x200},
      {"LBS_WANTKEYBOARDINPUT", 0x400}, {"LBS_EXTENDEDSEL", 0x800}, {"LBS_DISABLENOSCROLL", 0x1000},
      {"LBS_NODATA", 0x2000}, {"LBS_NOSEL", 0x4000}, {"LBS_STANDARD", 0x00A00003},
      {"SBS_HORZ", 0x0}, {"SBS_VERT", 0x1},
      {"UDS_WRAP", 0x1}, {"UDS_SETBUDDYINT", 0x2}, {"UDS_ALIGNRIGHT", 0x4}, {"UDS_ALIGNLEFT", 0x8},
      {"UDS_AUTOBUDDY", 0x10}, {"UDS_ARROWKEYS", 0x20}, {"UDS_HORZ", 0x40}, {"UDS_NOTHOUSANDS", 0x80},
      {"UDS_HOTTRACK", 0x100},
      {"PBS_SMOOTH", 0x1}, {"PBS_VERTICAL", 0x4},
      {"ACS_CENTER", 0x1}, {"ACS_TRANSPARENT", 0x2}, {"ACS_AUTOPLAY", 0x4}, {"ACS_TIMER", 0x8},
      {"IDOK", 1}, {"IDCANCEL", 2}, {"IDABORT", 3}, {"IDRETRY", 4}, {"IDIGNORE", 5}, {"IDYES", 6},
      {"IDNO", 7}, {"IDC_STATIC", 0xFFFFFFFF},
  };
  return table;
}

// Bits that the parser adds by itself as defaults; they must agree with the same names in
// Constants.
constexpr std::uint32_t kWsChild = 0x40000000, kWsVisible = 0x10000000, kWsTabStop = 0x00010000,
                        kWsGroup = 0x00020000, kWsBorder = 0x00800000, kWsPopup = 0x80000000,
                        kWsSysMenu = 0x00080000, kWsCaption = 0x00C00000, kDsSetFont = 0x40;

// ---------------------------------------------------------------------------------
// Tokens

enum class Tok { Ident, Number, String, Punct, End };

struct Token {
  Tok kind = Tok::End;
  std::string text;  // identifier (upper-cased for keywords is the parser's job), punctuation, string bytes
  // Set for numbers, from 0 to 0xFFFFFFFF; a minus sign is a token of its own.
  std::int64_t value = 0;
  int line = 0;
};

class Lexer {
 public:
  // Keeps a reference, so the text must outlive the lexer.
  explicit Lexer(const std::string& text) : s_(text) {}

  // Returns the tokens with an End token last, which the parser needs in order to stop. Directives
  // yield no token; they fill defines while the text is read, so a name also works in statements
  // above its #define.
  std::vector<Token> Run(std::map<std::string, std::int64_t>& defines) {
    std::vector<Token> out;
    // Stays true across blanks and comments, so an indented # still starts a directive. Behind a
    // token on the same line, # reaches Next and is refused.
    bool lineStart = true;
    while (pos_ < s_.size()) {
      char c = s_[pos_];
      if (c == '\n') {
        ++line_;
        ++pos_;
        lineStart = true;
        continue;
      }
      if (c == ' ' || c == '\t' || c == '\r') {
        ++pos_;
        continue;
      }
      if (c == '/' && Peek(1) == '/') {
        SkipLine();
        continue;
      }
      if (c == '/' && Peek(1) == '*') {
        int start = line_;
        std::size_t end = s_.find("*/", pos_ + 2);
        if (end == std::string::npos) Fail(start, "unterminated comment");
        // Newlines inside the comment are counted here, or later tokens would report too low a
        // line.
        for (std::size_t i = pos_; i < end; ++i)
          if (s_[i] == '\n') ++line_;
        pos_ = end + 2;
        continue;
      }
      if (c == '#' && lineStart) {
        Directive(defines);
        continue;
      }
      lineStart = false;
      out.push_back(Next());
    }
    Token end;
    end.line = line_;
    out.push_back(end);
    return out;
  }

 private:
  // Gives NUL past the end of the text, so callers can look ahead without a bounds check.
  char Peek(std::size_t ahead) const { return pos_ + ahead < s_.size() ? s_[pos_ + ahead] : '\0'; }
  void SkipLine() {
    while (pos_ < s_.size() && s_[pos_] != '\n') ++pos_;
  }

  static bool IdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
  static bool IdentChar(char c) { return IdentStart(c) || (c >= '0' && c <= '9'); }

  Token Next() {
    Token t;
    t.line = line_;
    char c = s_[pos_];
    if (IdentStart(c)) {
      std::size_t start = pos_;
      while (pos_ < s_.size() && IdentChar(s_[pos_])) ++pos_;
      t.kind = Tok::Ident;
      t.text = s_.substr(start, pos_ - start);
      return t;
    }
    if (c >= '0' && c <= '9') {
      std::size_t start = pos_;
      int base = 10;
      // The 0x prefix is what changes the base; a plain leading zero does not, so 010 is ten.
      if (c == '0' && (Peek(1) == 'x' || Peek(1) == 'X')) {
        base = 16;
        pos_ += 2;
      }
      std::uint64_t v = 0;
      bool any = false;
      while (pos_ < s_.size()) {
        char d = s_[pos_];
        int digit = d >= '0' && d <= '9' ? d - '0'
                    : base == 16 && d >= 'a' && d <= 'f' ? d - 'a' + 10
                    : base == 16 && d >= 'A' && d <= 'F' ? d - 'A' + 10
                                                         : -1;
        if (digit < 0) break;
        v = v * base + digit;
        // Tested after each digit, so v cannot overflow 64 bits however long the number is.
        // 4294967295 passes and 4294967296 fails.
        if (v > 0xFFFFFFFFull) Fail(line_, "number too large: " + s_.substr(start, pos_ + 1 - start));
        any = true;
        ++pos_;
      }
      if (!any) Fail(line_, "bad number");
      while (pos_ < s_.size() && (s_[pos_] == 'L' || s_[pos_] == 'l' || s_[pos_] == 'U' || s_[pos_] == 'u')) ++pos_;
      // Refuses a letter or digit glued to the number, so 12ab does not split into the number 12
      // and the name ab.
      if (pos_ < s_.size() && IdentChar(s_[pos_])) Fail(line_, "bad number: " + s_.substr(start, pos_ + 1 - start));
      t.kind = Tok::Number;
      t.value = std::int64_t(v);
      return t;
    }
    if (c == '"') {
      t.kind = Tok::String;
      t.text = StringBody();
      // Adjacent literals join, as in C.
      for (;;) {
        // Looks past blanks and newlines for another literal and goes back if there is none.
        // Without going back, Run would not see the newline, and a directive on the next line
        // would be refused.
        std::size_t save = pos_;
        int saveLine = line_;
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\r' || s_[pos_] == '\n')) {
          if (s_[pos_] == '\n') ++line_;
          ++pos_;
        }
        if (pos_ < s_.size() && s_[pos_] == '"') {
          t.text += StringBody();
        } else {
          pos_ = save;
          line_ = saveLine;
          break;
        }
      }
      return t;
    }
    if (std::strchr(",|()-{}", c)) {
      t.kind = Tok::Punct;
      t.text = std::string(1, c);
      ++pos_;
      return t;
    }
    Fail(line_, std::string("unexpected character '") + c + "'");
  }

  // A quoted text with the escapes \n \t \r \\ \" and "" for a quote.
  std::string StringBody() {
    // Entered at the opening quote and left just behind the closing one. A string has to end on
    // the line it starts on.
    int start = line_;
    ++pos_;
    std::string out;
    for (;;) {
      if (pos_ >= s_.size() || s_[pos_] == '\n') Fail(start, "unterminated string");
      char c = s_[pos_++];
      if (c == '"') {
        // Two quotes in a row stand for one quote character, so literals join only when there is a
        // blank or a newline between them.
        if (Peek(0) == '"') {
          out += '"';
          ++pos_;
          continue;
        }
        return out;
      }
      if (c == '\\') {
        char e = Peek(0);
        ++pos_;
        switch (e) {
          case 'n': out += '\n'; break;
          case 't': out += '\t'; break;
          case 'r': out += '\r'; break;
          case '\\': out += '\\'; break;
          case '"': out += '"'; break;
          default: Fail(line_, std::string("unknown escape '\\") + e + "' in string");
        }
        continue;
      }
      out += c;
    }
  }

  void Directive(std::map<std::string, std::int64_t>& defines) {
    int line = line_;
    std::size_t end = s_.find('\n', pos_);
    // Takes what stands between the # and the end of the line. SkipLine then stops at the newline,
    // which Run still has to count.
    std::string body = s_.substr(pos_ + 1, (end == std::string::npos ? s_.size() : end) - pos_ - 1);
    SkipLine();
    std::istringstream in(body);
    std::string word, name, value;
    in >> word;
    if (word != "define") Fail(line, "unsupported directive '#" + word + "' (only #define NAME number)");
    in >> name >> value;
    std::string rest;
    in >> rest;
    // The line is split at blanks, so the value must be one unbroken word: -5 passes, while a
    // minus and a 5 set apart, or a trailing comment, are refused.
    if (name.empty() || !IdentStart(name[0]) || value.empty() || !rest.empty())
      Fail(line, "#define needs a name and one number");
    // A second lexer reads the value, so it takes the same number forms as the rest of the script.
    // It gets the directive's line for its error messages.
    Lexer sub(value);
    sub.line_ = line;
    std::map<std::string, std::int64_t> none;
    std::vector<Token> toks = sub.Run(none);
    std::int64_t v;
    // The End token counts as well: 7 gives two tokens and -7 gives three.
    if (toks.size() == 2 && toks[0].kind == Tok::Number) {
      v = toks[0].value;
    } else if (toks.size() == 3 && toks[0].kind == Tok::Punct && toks[0].text == "-" && toks[1].kind == Tok::Number) {
      v = -toks[1].value;
    } else {
      Fail(line, "#define " + name + ": the value must be a number");
    }
    // A predefined name counts as taken, even when the script gives it the same value.
    if (defines.count(name) || Constants().count(name)) Fail(line, "'" + name + "' is defined twice");
    defines[name] = v;
  }

  const std::string& s_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

// ---------------------------------------------------------------------------------
// Files the source refers to

std::string ReadFile(const std::string& path, int line, const std::string& what) {
  // Binary mode keeps the bytes as stored; line and what serve just the error message.
  std::ifstream f(path, std::ios::binary);
  if (!f) Fail(line, "cannot open " + what + " '" + path + "'");
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Reads low byte first. Each byte passes through uint8_t because a plain char may be negative, and
// its sign bits would spill into the higher bytes. The caller must have checked that at + 3 lies
// inside the string.
std::uint32_t Le32(const std::string& b, std::size_t at) {
  return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
         std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}
std::uint16_t Le16(const std::string& b, std::size_t at) {
  return std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}
// Low byte first: 0x01020304 appends 04 03 02 01.
void Put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
}
void Put16(std::string& out, std::uint32_t v) {
  out += char(v & 0xFF);
  out += char((v >> 8) & 0xFF);
}

// A bitmap resource is the file without its 14-byte file header: the 40-byte header,
// the colour table and the pixels directly behind it, which is how it is read back.
std::string LoadBitmapFile(const std::string& path, int line) {
  std::string f = ReadFile(path, line, "bitmap");
  auto bad = [&](const std::string& why) { Fail(line, "bitmap '" + path + "': " + why); };
  // The 14-byte file header and the 40-byte info header make 54, so the fixed fields read below
  // lie inside the file.
  if (f.size() < 54 || f[0] != 'B' || f[1] != 'M') bad("not a BMP file");
  std::uint32_t offBits = Le32(f, 10);
  if (Le32(f, 14) != 40) bad("needs a plain 40-byte BITMAPINFOHEADER");
  std::int32_t width = std::int32_t(Le32(f, 18)), height = std::int32_t(Le32(f, 22));
  std::uint16_t bits = Le16(f, 28);
  std::uint32_t compression = Le32(f, 30), sizeImage = Le32(f, 34), clrUsed = Le32(f, 46);
  if (compression != 0) bad("compressed bitmaps are not supported");
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) bad("bad bit count");
  // A negative height is accepted: it marks an image whose rows are stored from the top down.
  if (width <= 0 || height == 0 || width > 32767 || height > 32767 || height < -32767) bad("bad size");
  // A count of zero means the full table for up to 8 bits, such as 16 colours at 4 bits, and no
  // table for deeper images.
  std::uint64_t colours = clrUsed ? clrUsed : bits <= 8 ? (1u << bits) : 0;
  // Rows are padded to 4 bytes. A row of 10 pixels at 24 bits has 240 bits; (240 + 31) / 32 is 8
  // words, so it takes 32 bytes.
  std::uint64_t computed = (std::uint64_t(bits) * width + 31) / 32 * 4 * std::uint64_t(height < 0 ? -height : height);
  std::uint64_t image = sizeImage ? sizeImage : computed;
  std::uint64_t table = 54 + colours * 4;
  if (table > f.size()) bad("colour table cut short");
  if (offBits < table) bad("pixel data overlaps the colour table");
  // The size stated in the header may exceed the computed one but not fall short of it. The sum is
  // made in 64 bits, so large header values cannot wrap round and pass.
  if (image < computed || offBits + image > f.size()) bad("pixel data cut short");
  // Cut out as two pieces because offBits may leave a gap behind the colour table; joining them
  // closes it.
  return f.substr(14, 40 + colours * 4) + f.substr(offBits, image);
}

// WAVE data is stored with the canonical 44-byte header (the sound code reads the rate
// at byte 24 and the data size at byte 40); other chunks are dropped.
std::string LoadWaveFile(const std::string& path, int line) {
  std::string f = ReadFile(path, line, "WAVE file");
  auto bad = [&](const std::string& why) { Fail(line, "WAVE file '" + path + "': " + why); };
  if (f.size() < 12 || f.compare(0, 4, "RIFF") != 0 || f.compare(8, 4, "WAVE") != 0) bad("not a RIFF WAVE file");
  std::string fmt;
  std::string data;
  bool haveData = false;
  std::size_t at = 12;
  // Walks the chunks by their stated sizes; a tail too short for a chunk header is ignored.
  while (at + 8 <= f.size()) {
    std::string id = f.substr(at, 4);
    std::uint64_t size = Le32(f, at + 4);
    if (at + 8 + size > f.size()) bad("chunk '" + id + "' cut short");
    if (id == "fmt ") fmt = f.substr(at + 8, size);
    // The first data chunk counts, whereas of several format chunks the last one does.
    if (id == "data" && !haveData) {
      data = f.substr(at + 8, size);
      haveData = true;
    }
    // Chunks start at even offsets and the pad byte is not part of the stated size: a 5-byte chunk
    // moves on by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  if (fmt.size() < 16) bad("no format chunk");
  if (!haveData) bad("no data chunk");
  std::uint16_t tag = Le16(fmt, 0), channels = Le16(fmt, 2), align = Le16(fmt, 12), bits = Le16(fmt, 14);
  std::uint32_t rate = Le32(fmt, 4), byteRate = Le32(fmt, 8);
  if (tag != 1) bad("only PCM data is supported");
  if (channels < 1 || channels > 2 || (bits != 8 && bits != 16)) bad("needs 8- or 16-bit PCM, mono or stereo");
  // The fields must follow from one another: 16-bit stereo at 22050 Hz needs an align of 4 and a
  // byte rate of 88200.
  if (rate == 0 || align != channels * bits / 8 || byteRate != rate * align) bad("inconsistent format fields");
  if (data.size() % align) bad("data is not a whole number of samples");
  std::string out = "RIFF";
  // The RIFF size leaves out its own first 8 bytes, so it is the 44-byte header less 8, plus the
  // data.
  Put32(out, std::uint32_t(36 + data.size()));
  out += "WAVEfmt ";
  Put32(out, 16);
  // Drops any extension of the format chunk, in line with the size of 16 just written.
  out += fmt.substr(0, 16);
  out += "data";
  Put32(out, std::uint32_t(data.size()));
  return out + data;
}

// A cursor file's first image, decoded to ARGB with its hot spot.
std::string LoadCursorFile(const std::string& path, int line) {
  std::string f = ReadFile(path, line, "cursor");
  auto bad = [&](const std::string& why) { Fail(line, "cursor '" + path + "': " + why); };
  // The 6-byte directory header and one 16-byte entry make 22. Type 2 marks a cursor, and at least
  // one image must be listed.
  if (f.size() < 22 || Le16(f, 0) != 0 || Le16(f, 2) != 2 || Le16(f, 4) == 0) bad("not a cursor file");
  platform::res::CursorImage c;
  // In a cursor's directory entry these two fields hold the hot spot, in pixels from the left and
  // top edges.
  c.hotX = Le16(f, 10);
  c.hotY = Le16(f, 12);
  std::uint64_t size = Le32(f, 14), offset = Le32(f, 18);
  if (offset + size > f.size() || size < 40) bad("image cut short");
  std::string img = f.substr(offset, size);
  if (img.compare(0, 4, "\x89PNG") == 0) bad("PNG images in cursors are not supported");
  if (Le32(img, 0) != 40) bad("needs a 40-byte BITMAPINFOHEADER");
  std::int32_t width = std::int32_t(Le32(img, 4)), fullHeight = std::int32_t(Le32(img, 8));
  std::uint16_t bits = Le16(img, 14);
  if (Le32(img, 16) != 0) bad("compressed images are not supported");
  if (width <= 0 || width > 256 || fullHeight <= 0 || fullHeight % 2 || fullHeight > 512) bad("bad size");
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) bad("bad bit count");
  // The stored height covers the colour rows and the mask rows together, so a cursor 32 pixels
  // high says 64.
  int height = fullHeight / 2;
  std::uint32_t clrUsed = Le32(img, 32);
  std::size_t colours = bits <= 8 ? (clrUsed ? clrUsed : 1u << bits) : 0;
  // Bounds the colour table before its size enters the offsets below.
  if (colours > 256u) bad("bad colour count");
  // Colour and mask rows are padded to 4 bytes separately: 32 pixels at 4 bits take 16 bytes of
  // colour and 4 bytes of mask.
  std::size_t stride = (std::size_t(bits) * width + 31) / 32 * 4, maskStride = (std::size_t(width) + 31) / 32 * 4;
  std::size_t pixels = 40 + colours * 4, mask = pixels + stride * height;
  // Covers the last colour row and the last mask row, so the loops below can read pixels without
  // checks of their own.
  if (mask + maskStride * height > img.size()) bad("image cut short");
  c.width = width;
  c.height = height;
  c.pixels.resize(std::size_t(width) * height);
  bool anyAlpha = false;
  for (int y = 0; y < height; ++y) {
    const char* row = img.data() + pixels + stride * (height - 1 - y);  // rows are stored bottom-up
    const char* mrow = img.data() + mask + maskStride * (height - 1 - y);
    for (int x = 0; x < width; ++x) {
      std::uint32_t argb;
      if (bits <= 8) {
        // Packed pixels run from the high bits down: at 4 bits an even x is the high nibble, and
        // at 1 bit x = 0 is bit 7.
        unsigned index;
        if (bits == 8)
          index = std::uint8_t(row[x]);
        else if (bits == 4)
          index = (std::uint8_t(row[x / 2]) >> (x % 2 ? 0 : 4)) & 0xF;
        else
          index = (std::uint8_t(row[x / 8]) >> (7 - x % 8)) & 1;
        // The file may list fewer colours than its depth allows, so an index could point behind
        // the table into the pixel data.
        if (index >= colours) bad("colour index outside the table");
        // Table entries are stored as blue, green, red and an unused byte, so the alpha of an
        // indexed pixel is set to opaque here.
        std::size_t e = 40 + index * 4;
        argb = 0xFF000000u | std::uint32_t(std::uint8_t(img[e + 2])) << 16 | std::uint32_t(std::uint8_t(img[e + 1])) << 8 |
               std::uint8_t(img[e]);
      } else {
        const char* p = row + x * (bits / 8);
        std::uint32_t a = bits == 32 ? std::uint8_t(p[3]) : 0xFF;
        if (bits == 32 && a) anyAlpha = true;
        argb = a << 24 | std::uint32_t(std::uint8_t(p[2])) << 16 | std::uint32_t(std::uint8_t(p[1])) << 8 |
               std::uint8_t(p[0]);
      }
      // One bit per pixel, high bit first; a set bit makes the pixel transparent whatever its
      // colour.
      bool transparent = (std::uint8_t(mrow[x / 8]) >> (7 - x % 8)) & 1;
      if (transparent) argb = 0;
      c.pixels[std::size_t(y) * width + x] = argb;
    }
  }
  // A 32-bit image without any alpha relies on its mask alone.
  if (bits == 32 && !anyAlpha)
    for (auto& px : c.pixels)
      if (px) px |= 0xFF000000u;
  return platform::res::EncodeCursorImage(c);
}

// ---------------------------------------------------------------------------------
// The parser

class Parser {
 public:
  // The token list must end with an End token. inputs belongs to the caller and is held by
  // reference, so it has to outlive the parser.
  Parser(std::vector<Token> toks, std::map<std::string, std::int64_t> defines, std::string dir,
         std::uint32_t codePage, std::vector<std::string>& inputs)
      : t_(std::move(toks)), defines_(std::move(defines)), dir_(std::move(dir)), codePage_(codePage),
        inputs_(inputs), writer_(codePage) {}

  std::string Run() {
    while (Cur().kind != Tok::End) Statement();
    return writer_.Finish();
  }

 private:
  const Token& Cur() const { return t_[pos_]; }
  // Stays on the End token instead of moving past it, so Cur remains valid wherever parsing stops.
  // The returned reference stays good while the parser lives, since the list is not changed after
  // construction.
  const Token& Take() { return t_[pos_ < t_.size() - 1 ? pos_++ : pos_]; }
  // Keywords match in upper or lower case, unlike the names that Value looks up.
  bool IsWord(const char* w) const { return Cur().kind == Tok::Ident && Upper(Cur().text) == w; }
  bool IsPunct(const char* p) const { return Cur().kind == Tok::Punct && Cur().text == p; }
  static std::string Upper(std::string s) {
    for (char& c : s)
      if (c >= 'a' && c <= 'z') c = char(c - 32);
    return s;
  }
  static std::string Describe(const Token& t) {
    switch (t.kind) {
      case Tok::End: return "the end of the file";
      case Tok::String: return "a string";
      case Tok::Number: return "the number " + std::to_string(t.value);
      default: return "'" + t.text + "'";
    }
  }
  [[noreturn]] void Expected(const std::string& what) { Fail(Cur().line, "expected " + what + ", found " + Describe(Cur())); }

  void Comma() {
    if (!IsPunct(",")) Expected("','");
    Take();
  }
  // Tells the caller whether a comma was taken, which is how optional trailing fields are
  // detected.
  bool OptionalComma() {
    if (!IsPunct(",")) return false;
    Take();
    return true;
  }

  // A named or literal number, with an optional minus.
  std::int64_t Value() {
    bool negative = false;
    if (IsPunct("-")) {
      Take();
      negative = true;
    }
    std::int64_t v;
    if (Cur().kind == Tok::Number) {
      v = Take().value;
    } else if (Cur().kind == Tok::Ident) {
      const Token& n = Take();
      auto d = defines_.find(n.text);
      if (d != defines_.end()) {
        v = d->second;
      } else {
        auto c = Constants().find(n.text);
        if (c == Constants().end()) Fail(n.line, "unknown name '" + n.text + "'");
        // IDC_STATIC is kept as 0xFFFFFFFF but has to come out as -1 to pass the range in ItemId.
        // The literal 0xFFFFFFFF does not come this way and stays 4294967295.
        v = c->second == 0xFFFFFFFF ? -1 : std::int64_t(c->second);
      }
    } else if (IsPunct("(")) {
      Take();
      // The recursion allows a sign inside the brackets, so -(-1) gives 1, while two bare minus
      // signs in a row are refused.
      v = Value();
      if (!IsPunct(")")) Expected("')'");
      Take();
    } else {
      Expected("a number");
    }
    return negative ? -v : v;
  }

  std::int64_t Ranged(std::int64_t lo, std::int64_t hi, const char* what) {
    // Taken before Value moves on, so the message names the line where the number starts.
    int line = Cur().line;
    std::int64_t v = Value();
    if (v < lo || v > hi)
      Fail(line, std::string(what) + " " + std::to_string(v) + " is outside " + std::to_string(lo) + " to " +
                     std::to_string(hi));
    return v;
  }
  // The range is checked on the 64-bit value before the cast, here and in the next two helpers, so
  // an oversized number is reported and not cut down.
  std::uint32_t ResourceId() { return std::uint32_t(Ranged(1, 65535, "resource id")); }
  short Coordinate() { return short(Ranged(-32768, 32767, "coordinate")); }
  short Extent() { return short(Ranged(0, 32767, "size")); }

  // Flags joined by '|'; NOT takes a flag away from the item's default style.
  struct Flags {
    std::uint32_t set = 0, clear = 0;
    // Example: base 0x50000000 with NOT WS_VISIBLE | WS_BORDER has set 0x00800000 and clear
    // 0x10000000, which gives 0x40800000.
    std::uint32_t Apply(std::uint32_t base) const { return (base | set) & ~clear; }
  };
  Flags FlagExpr() {
    Flags f;
    for (;;) {
      bool isNot = false;
      if (IsWord("NOT")) {
        Take();
        isNot = true;
      }
      std::uint32_t v = std::uint32_t(Value());
      // Each value removes its bits from the opposite mask, so the later mention wins: WS_BORDER |
      // NOT WS_BORDER ends up cleared, and the reverse order ends up set. NOT applies to the one
      // value behind it.
      if (isNot) {
        f.clear |= v;
        f.set &= ~v;
      } else {
        f.set |= v;
        f.clear &= ~v;
      }
      if (!IsPunct("|")) return f;
      Take();
    }
  }

  std::string Text() {
    if (Cur().kind != Tok::String) Expected("a string");
    const Token& s = Take();
    std::string out, why;
    // Conversion happens while parsing, so a character that the code page lacks is reported at the
    // line of its string. File names and class names do not pass through here.
    if (!ConvertText(s.text, codePage_, out, why)) Fail(s.line, why);
    return out;
  }

  std::string Path() {
    if (Cur().kind != Tok::String) Expected("a file name in quotes");
    // The lexer has already handled escapes, so a script that uses backslashes in a path must
    // double them; the loop below then turns each into a slash.
    std::string p = Take().text;
    for (char& c : p)
      if (c == '\\') c = '/';
    if (p.empty()) Fail(t_[pos_ - 1].line, "empty file name");
    // Relative names start from the script's directory: with dir res, a.bmp becomes res/a.bmp.
    if (p[0] != '/' && !dir_.empty()) p = dir_ + "/" + p;
    // Recorded before the file is opened, so a file that turns out to be missing is listed too.
    inputs_.push_back(p);
    return p;
  }

  void Add(std::uint32_t type, std::uint32_t id, std::string bytes, int line, const char* what) {
    // BlobWriter leaves duplicates to its caller, so they are refused here. The key holds both
    // type and id, so a string and a dialog may share a number.
    auto key = std::make_pair(type, id);
    auto seen = seen_.find(key);
    if (seen != seen_.end())
      Fail(line, std::string(what) + " " + std::to_string(id) + " is defined twice (first at line " +
                     std::to_string(seen->second) + ")");
    seen_[key] = line;
    writer_.Add(type, id, std::move(bytes));
  }

  // Apart from the two forms handled first, a statement is an id, a type word, optional memory
  // options and the body that belongs to the type.
  void Statement() {
    if (IsWord("STRINGTABLE")) return StringTable();
    if (IsWord("LANGUAGE")) {  // lookups ignore languages
      Take();
      Value();
      Comma();
      Value();
      return;
    }
    // Catches a mistyped keyword here, because ResourceId would report it as an unknown name and
    // mislead the reader. A defined name passes, since it may stand for the id.
    if (Cur().kind == Tok::Ident && Upper(Cur().text) != "NOT" && !defines_.count(Cur().text) &&
        !Constants().count(Cur().text))
      Fail(Cur().line, "unknown statement '" + Cur().text + "'");
    int line = Cur().line;
    std::uint32_t id = ResourceId();
    if (Cur().kind != Tok::Ident) Expected("a resource type after the id");
    std::string type = Upper(Take().text);
    SkipMemoryOptions();
    if (type == "DIALOG" || type == "DIALOGEX") return Dialog(id, line);
    if (type == "VERSIONINFO") return Version(id, line);
    if (type == "BITMAP") return Add(platform::res::kTypeBitmap, id, LoadBitmapFile(Path(), line), line, "bitmap");
    if (type == "CURSOR") return Add(platform::res::kTypeCursor, id, LoadCursorFile(Path(), line), line, "cursor");
    if (type == "WAVE") return Add(platform::res::kTypeWave, id, LoadWaveFile(Path(), line), line, "WAVE");
    Fail(line, "unknown resource type '" + type + "'");
  }

  void Begin() {
    if (IsWord("BEGIN") || IsPunct("{")) {
      Take();
      return;
    }
    Expected("BEGIN");
  }
  // Consumes the end mark when it finds one, so a block loop calls it once before each item.
  // Running out of text is reported as a missing END.
  bool AtEndOfBlock() {
    if (IsWord("END") || IsPunct("}")) {
      Take();
      return true;
    }
    if (Cur().kind == Tok::End) Expected("END");
    return false;
  }

  // The platform's memory options: meaningless here, accepted where scripts put them.
  void SkipMemoryOptions() {
    while (IsWord("DISCARDABLE") || IsWord("MOVEABLE") || IsWord("FIXED") || IsWord("PURE") || IsWord("IMPURE") ||
           IsWord("PRELOAD") || IsWord("LOADONCALL"))
      Take();
  }

  void StringTable() {
    Take();
    SkipMemoryOptions();
    Begin();
    while (!AtEndOfBlock()) {
      int line = Cur().line;
      // Strings may use id 0, unlike the resources that go through ResourceId.
      std::uint32_t id = std::uint32_t(Ranged(0, 65535, "string id"));
      OptionalComma();
      std::string text = Text();
      Add(platform::res::kTypeString, id, std::move(text), line, "string");
    }
  }

  // Stores the four parts as 16-bit words: 1, 2, 3, 4 becomes 01 00 02 00 03 00 04 00, the layout
  // ModuleVersion reads back. PRODUCTVERSION has to parse but is dropped, and of several
  // FILEVERSION lines the last one counts.
  void Version(std::uint32_t id, int line) {
    std::string record;
    bool any = false;
    while (IsWord("FILEVERSION") || IsWord("PRODUCTVERSION")) {
      bool file = Upper(Take().text) == "FILEVERSION";
      std::string parts;
      for (int i = 0; i < 4; ++i) {
        if (i) Comma();
        Put16(parts, std::uint32_t(Ranged(0, 65535, "version part")));
      }
      if (file) {
        record = parts;
        any = true;
      }
    }
    if (!any) Fail(line, "VERSIONINFO needs FILEVERSION a, b, c, d");
    Add(platform::res::kTypeVersion, id, record, line, "version record");
  }

  // Reads position and size, then the option lines in whatever order they come, then the items.
  // DIALOG and DIALOGEX share this path, so both accept the help id and the longer FONT form.
  void Dialog(std::uint32_t id, int line) {
    DialogTemplate d;
    d.x = Coordinate();
    Comma();
    d.y = Coordinate();
    Comma();
    d.cx = Extent();
    Comma();
    d.cy = Extent();
    if (OptionalComma()) Value();  // a help id: nothing reads it
    bool haveStyle = false;
    std::uint32_t style = 0;
    for (;;) {
      if (IsWord("STYLE")) {
        Take();
        // Starts from 0, so NOT can take away just the flags named before it in the same
        // expression.
        style = FlagExpr().Apply(0);
        haveStyle = true;
      } else if (IsWord("EXSTYLE")) {
        Take();
        d.exStyle = FlagExpr().Apply(0);
      } else if (IsWord("CAPTION")) {
        Take();
        d.caption = Text();
      } else if (IsWord("FONT")) {
        Take();
        d.pointSize = WORD(Ranged(1, 255, "font size"));
        Comma();
        d.face = Text();
        if (OptionalComma()) {
          d.weight = WORD(Ranged(0, 1000, "font weight"));
          Comma();
          d.italic = BYTE(Ranged(0, 1, "italic flag"));
          if (OptionalComma()) d.charset = BYTE(Ranged(0, 255, "character set"));
        }
      } else {
        break;
      }
    }
    // Without a STYLE line the style is 0x80880000; a caption then adds the WS_CAPTION bits and
    // makes it 0x80C80000.
    d.style = haveStyle ? style : kWsPopup | kWsBorder | kWsSysMenu;
    if (!d.caption.empty()) d.style |= kWsCaption;
    // In the platform's template layout this bit announces the font fields, so a FONT line sets it
    // even when STYLE does not name it.
    if (d.pointSize) d.style |= kDsSetFont;
    Begin();
    while (!AtEndOfBlock()) d.items.push_back(Item());
    Add(platform::res::kTypeDialog, id, platform::res::EncodeDialogTemplate(d), line, "dialog");
  }

  // Describes a shorthand control: whether a text comes before the id, and the class and style it
  // stands for. The style leaves out WS_CHILD and WS_VISIBLE, which Item adds.
  struct Keyword {
    const char* name;
    bool textFirst;
    ItemKind kind;
    const char* className;
    std::uint32_t style;
  };

  static const Keyword* FindKeyword(const std::string& word) {
    // The low digit of a style is the control's own type, so DEFPUSHBUTTON carries 0x1, the value
    // of BS_DEFPUSHBUTTON.
    static const Keyword table[] = {
        {"LTEXT", true, ItemKind::Static, "Static", 0x0 | kWsGroup},
        {"RTEXT", true, ItemKind::Static, "Static", 0x2 | kWsGroup},
        {"CTEXT", true, ItemKind::Static, "Static", 0x1 | kWsGroup},
        {"PUSHBUTTON", true, ItemKind::Button, "Button", 0x0 | kWsTabStop},
        {"DEFPUSHBUTTON", true, ItemKind::Button, "Button", 0x1 | kWsTabStop},
        {"CHECKBOX", true, ItemKind::Button, "Button", 0x2 | kWsTabStop},
        {"AUTOCHECKBOX", true, ItemKind::Button, "Button", 0x3 | kWsTabStop},
        {"RADIOBUTTON", true, ItemKind::Button, "Button", 0x4 | kWsTabStop},
        {"STATE3", true, ItemKind::Button, "Button", 0x5 | kWsTabStop},
        {"AUTO3STATE", true, ItemKind::Button, "Button", 0x6 | kWsTabStop},
        {"GROUPBOX", true, ItemKind::Button, "Button", 0x7},
        {"AUTORADIOBUTTON", true, ItemKind::Button, "Button", 0x9 | kWsTabStop},
        {"EDITTEXT", false, ItemKind::Edit, "Edit", 0x0 | kWsBorder | kWsTabStop},
        {"COMBOBOX", false, ItemKind::ComboBox, "ComboBox", 0x1 | kWsTabStop},
        {"LISTBOX", false, ItemKind::ListBox, "ListBox", 0x1 | kWsBorder},
        {"SCROLLBAR", false, ItemKind::ScrollBar, "ScrollBar", 0x0},
    };
    for (const Keyword& k : table)
      if (word == k.name) return &k;
    return nullptr;
  }

  // Compares without regard to case. A class it does not list is Custom, and the item still keeps
  // the name as written.
  static ItemKind KindOfClass(const std::string& name) {
    std::string u = Upper(name);
    if (u == "BUTTON") return ItemKind::Button;
    if (u == "EDIT") return ItemKind::Edit;
    if (u == "STATIC") return ItemKind::Static;
    if (u == "LISTBOX") return ItemKind::ListBox;
    if (u == "SCROLLBAR") return ItemKind::ScrollBar;
    if (u == "COMBOBOX") return ItemKind::ComboBox;
    if (u == "MSCTLS_UPDOWN32") return ItemKind::UpDown;
    if (u == "MSCTLS_PROGRESS32") return ItemKind::Progress;
    if (u == "SYSANIMATE32") return ItemKind::Animation;
    if (u == "RICHEDIT20A" || u == "RICHEDIT20W" || u == "RICHEDIT") return ItemKind::RichEdit;
    return ItemKind::Custom;
  }

  // Allows -1, the value of IDC_STATIC, beside the 16-bit ids.
  int ItemId() { return int(Ranged(-1, 65535, "item id")); }

  void Rectangle(DialogItem& item) {
    item.x = Coordinate();
    Comma();
    item.y = Coordinate();
    Comma();
    item.cx = Extent();
    Comma();
    item.cy = Extent();
  }

  DialogItem Item() {
    DialogItem item;
    if (Cur().kind != Tok::Ident) Expected("a control statement or END");
    const Token& word = Take();
    std::string w = Upper(word.text);
    // Both item forms start as visible children; NOT WS_VISIBLE in the flags takes the second bit
    // away again.
    std::uint32_t base = kWsChild | kWsVisible;
    if (w == "CONTROL") {
      item.text = Text();
      Comma();
      item.id = ItemId();
      Comma();
      // A quoted name may be of whatever class. A bare word is accepted for kinds up to ComboBox,
      // so this test depends on the order of the ItemKind values and must be looked at again when
      // that order changes.
      if (Cur().kind == Tok::String) {
        item.className = Take().text;
      } else if (Cur().kind == Tok::Ident && KindOfClass(Cur().text) <= ItemKind::ComboBox) {
        item.className = Take().text;
      } else {
        Expected("a window class name");
      }
      item.kind = KindOfClass(item.className);
      Comma();
      // CONTROL has to state its style before the rectangle, while the shorthand controls may give
      // one after it.
      item.style = FlagExpr().Apply(base);
      Comma();
      Rectangle(item);
      if (OptionalComma()) item.exStyle = FlagExpr().Apply(0);
      return item;
    }
    const Keyword* k = FindKeyword(w);
    if (!k) Fail(word.line, "unknown control '" + word.text + "'");
    item.kind = k->kind;
    item.className = k->className;
    if (k->textFirst) {
      item.text = Text();
      Comma();
    }
    item.id = ItemId();
    Comma();
    Rectangle(item);
    item.style = base | k->style;
    if (OptionalComma()) {
      // The flags work on the defaults: EDITTEXT starts with 0x50810000, and NOT WS_BORDER leaves
      // 0x50010000.
      item.style = FlagExpr().Apply(item.style);
      if (OptionalComma()) item.exStyle = FlagExpr().Apply(0);
    }
    return item;
  }

  std::vector<Token> t_;
  std::size_t pos_ = 0;
  std::map<std::string, std::int64_t> defines_;
  std::string dir_;
  std::uint32_t codePage_;
  std::vector<std::string>& inputs_;
  platform::res::BlobWriter writer_;
  // The line where each type and id was first defined, for the message about a duplicate.
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> seen_;
};

}  // namespace

// Writes the text to out in the given code page and returns true. On failure it returns false,
// leaves out empty and puts the reason into why, without a line number, which the caller adds.
bool ConvertText(const std::string& utf8, std::uint32_t codePage, std::string& out, std::string& why) {
  out.clear();
  // Pure ASCII is copied as it stands and does not reach iconv, so such a text passes even when
  // iconv does not know the code page.
  bool ascii = true;
  for (char c : utf8)
    if (std::uint8_t(c) >= 0x80) ascii = false;
  if (ascii) {
    out = utf8;
    return true;
  }
  std::string name = "CP" + std::to_string(codePage);
  iconv_t cd = iconv_open(name.c_str(), "UTF-8");
  if (cd == iconv_t(-1)) {
    why = "code page " + std::to_string(codePage) + " is not known";
    return false;
  }
  std::string in = utf8;
  char* src = in.data();
  std::size_t left = in.size();
  // Two output bytes for each input byte and a little spare is ample for single-byte and
  // double-byte code pages.
  std::string buf(in.size() * 2 + 8, '\0');
  char* dst = buf.data();
  std::size_t room = buf.size();
  bool ok = true;
  if (iconv(cd, &src, &left, &dst, &room) == std::size_t(-1)) {
    ok = false;
    // Name the character that stopped the conversion.
    std::size_t at = std::size_t(src - in.data());
    unsigned char lead = std::uint8_t(in[at]);
    // The lead byte of a UTF-8 character gives its length: E4 starts one of three bytes.
    std::size_t len = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // iconv reports EILSEQ for a character that the code page lacks and for malformed input alike.
    // A proper lead byte with enough bytes behind it is taken as the first case.
    if (errno == EILSEQ && lead >= 0xC0 && at + len <= in.size()) {
      std::uint32_t cp = lead & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
      // Each following byte adds six bits. For E4 B8 AD the lead gives 4, then 0x138, then 0x4E2D,
      // shown as U+4E2D.
      for (std::size_t i = 1; i < len; ++i) cp = cp << 6 | (std::uint8_t(in[at + i]) & 0x3F);
      char hex[16];
      std::snprintf(hex, sizeof hex, "U+%04X", unsigned(cp));
      why = "'" + in.substr(at, len) + "' (" + hex + ") cannot be written in code page " + std::to_string(codePage);
    } else {
      why = "the text is not valid UTF-8";
    }
  }
  // Reached after success and failure alike, so the descriptor is released; errno has been read by
  // now, before this call could change it.
  iconv_close(cd);
  // iconv has moved dst behind the last byte it wrote, so the difference is the converted length.
  if (ok) out.assign(buf.data(), std::size_t(dst - buf.data()));
  return ok;
}

Result Compile(const std::string& text, const std::string& sourceName, std::uint32_t codePage) {
  Result r;
  std::string dir;
  std::size_t slash = sourceName.find_last_of('/');
  // Keeps what stands before the last slash: res/game.rc gives res. A bare name leaves dir empty,
  // and file names in the script are then used as written.
  if (slash != std::string::npos) dir = sourceName.substr(0, slash);
  try {
    std::map<std::string, std::int64_t> defines;
    Lexer lexer(text);
    // The whole text is lexed before parsing starts, so a bad character near the end is reported
    // ahead of a syntax error further up.
    std::vector<Token> toks = lexer.Run(defines);
    Parser parser(std::move(toks), std::move(defines), dir, codePage, r.inputs);
    r.blob = parser.Run();
  } catch (const Failure& f) {
    // Has the usual compiler form, such as game.rc:12: error: and the message. The inputs gathered
    // up to the failure stay in the result.
    r.error = sourceName + ":" + std::to_string(f.line) + ": error: " + f.message;
    r.blob.reset();
  }
  return r;
}

}  // namespace rescomp
