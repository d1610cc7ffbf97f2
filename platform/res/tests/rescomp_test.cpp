// rescomp: sources it refuses (with the line of the fault), texts it converts, files it
// takes in, and the command as the build runs it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/res/DialogTemplate.h"
#include "platform/res/ResourceFormat.h"
#include "platform/res/rescomp/Compiler.h"

namespace {

using platform::res::BlobView;

// Gives a test its own directory and removes it with everything in it when the test's scope ends,
// also when an ASSERT leaves early.
class TempDir {
 public:
  TempDir() {
    // mkdtemp overwrites the six X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/rescomp-test-XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~TempDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
  const std::string& path() const { return path_; }
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::string p = path_ + "/" + name;
    // The unnamed stream is destroyed at the end of this statement, so the bytes are on file
    // before the path is handed back.
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }

 private:
  std::string path_;
};

// A file that cannot be opened reads as an empty string, so a missing output shows up in the
// caller's own expectation.
std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string Data(const std::string& name) { return std::string(RES_TEST_DATA) + "/" + name; }

}  // namespace

TEST(Rescomp, RefusesMalformedSourcesNamingTheLine) {
  TempDir dir;
  std::string bmp = ReadFile(Data("dot.bmp"));
  std::string wav = ReadFile(Data("tick.wav"));
  // The cut file serves two cases: as a BITMAP its pixel data runs short, and as a CURSOR it is
  // refused for its kind.
  dir.Write("short.bmp", bmp.substr(0, 72));
  std::string adpcm = wav;
  // Offset 20 is the 12-byte RIFF header plus the 8-byte header of the format chunk; the tag is
  // little-endian, so its low byte is enough to change.
  adpcm[20] = 2;  // format tag 2: not PCM
  dir.Write("adpcm.wav", adpcm);
  // The data chunk's header still states the full length, which 100 bytes no longer hold.
  dir.Write("cut.wav", wav.substr(0, 100));

  struct Case {
    const char* source;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {"STRINGTABLE\nBEGIN\n  100 \"abc\nEND\n", 3, "unterminated string"},
      {"STRINGTABLE\nBEGIN\n  100 \"a\"\n  100 \"b\"\nEND\n", 4, "string 100 is defined twice (first at line 3)"},
      {"STRINGTABLE\nBEGIN\n  100 \"a\"\n", 4, "expected END, found the end of the file"},
      {"STRINGTABLE\nBEGIN\n  100 \"a\\q\"\nEND\n", 3, "unknown escape '\\q'"},
      {"STRINGTABLE\nBEGIN\n  12x \"a\"\nEND\n", 3, "bad number"},
      {"STRINGTABLE\nBEGIN\n  70000 \"a\"\nEND\n", 3, "string id 70000 is outside 0 to 65535"},
      {"STRINGTABLE\nBEGIN\n  1 \"\xE6\x97\xA5\"\nEND\n", 3, "(U+65E5) cannot be written in code page 1252"},
      {"STRINGTABLE\nBEGIN\n  1 \"\xFF\"\nEND\n", 3, "not valid UTF-8"},
      {"#include \"ids.h\"\n", 1, "unsupported directive '#include'"},
      {"#define A\n", 1, "#define needs a name and one number"},
      {"MENU\n", 1, "unknown statement 'MENU'"},
      {"5 ICON \"x.ico\"\n", 1, "unknown resource type 'ICON'"},
      {"0 WAVE \"x.wav\"\n", 1, "resource id 0 is outside 1 to 65535"},
      {"\n5 WAVE \"missing.wav\"\n", 2, "cannot open WAVE file"},
      {"5 WAVE \"adpcm.wav\"\n", 1, "only PCM data is supported"},
      {"5 WAVE \"cut.wav\"\n", 1, "chunk 'data' cut short"},
      {"5 BITMAP \"short.bmp\"\n", 1, "pixel data cut short"},
      {"5 CURSOR \"short.bmp\"\n", 1, "not a cursor file"},
      {"1 DIALOG 0, 0, 10, 10\nSTYLE WS_POPUP | WS_FOO\nBEGIN\nEND\n", 2, "unknown name 'WS_FOO'"},
      {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  SLIDER 5, 0, 0, 1, 1\nEND\n", 3, "unknown control 'SLIDER'"},
      {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  LTEXT \"a\", 5, 0, 0, -1, 1\nEND\n", 3, "size -1 is outside 0 to 32767"},
      {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  PUSHBUTTON \"a\" 5, 0, 0, 1, 1\nEND\n", 3, "expected ',', found the number 5"},
      {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  CONTROL \"a\", 5, 0, 0, 0, 1, 1\nEND\n", 3, "expected a window class name"},
      {"1 DIALOG 0, 0, 10", 1, "expected ','"},
      {"1 VERSIONINFO\n", 1, "VERSIONINFO needs FILEVERSION"},
      {"/* open\n\n", 1, "unterminated comment"},
      {"STRINGTABLE BEGIN 1 \"a\" END\n@\n", 2, "unexpected character '@'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    // No pack.rc is written: the text comes from memory and the name only supplies the message
    // prefix and the directory where "short.bmp" and the other fixtures are found.
    rescomp::Result r = rescomp::Compile(c.source, dir.path() + "/pack.rc", 1252);
    EXPECT_FALSE(r.blob);
    std::string prefix = dir.path() + "/pack.rc:" + std::to_string(c.line) + ": error: ";
    // The prefix is compared whole, so a wrong line number fails even if the message is right. An
    // error shorter than the prefix is simply unequal, since substr stops at the end.
    EXPECT_EQ(r.error.substr(0, prefix.size()), prefix) << r.error;
    EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
  }
}

TEST(Rescomp, ConvertsTextsToTheCodePage) {
  struct Case {
    const char* utf8;
    unsigned codePage;
    const char* bytes;
  };
  // The byte count may change in conversion: the euro sign goes from three bytes to one, and the
  // two characters for page 932 from six to four.
  const Case cases[] = {
      {"plain", 932, "plain"},
      {"Caf\xC3\xA9 \xE2\x82\xAC", 1252, "Caf\xE9 \x80"},                 // é and the euro sign
      {"\xE6\x97\xA5\xE6\x9C\xAC", 932, "\x93\xFA\x96\x7B"},             // 日本
      {"\xE4\xB8\xAD\xE6\x96\x87", 936, "\xD6\xD0\xCE\xC4"},             // 中文
      {"\xED\x95\x9C", 949, "\xC7\xD1"},                                  // 한
      {"\xE4\xB8\xAD", 950, "\xA4\xA4"},                                  // 中
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codePage);
    std::string out, why;
    EXPECT_TRUE(rescomp::ConvertText(c.utf8, c.codePage, out, why)) << why;
    EXPECT_EQ(out, c.bytes);
  }
  std::string out, why;
  // The text itself is good UTF-8, so the refusal must come from the page number, and the message
  // has to say so.
  EXPECT_FALSE(rescomp::ConvertText("\xE6\x97\xA5", 1, out, why));
  EXPECT_NE(why.find("code page 1 is not known"), std::string::npos) << why;
}

TEST(Rescomp, DialogsDefinesAndStylesAsTheDialogCodeReadsThem) {
  const char* source =
      "#define IDD_X 0x82\n"
      "#define IDC_NAME 1001\n"
      "// a comment\n"
      "IDD_X DIALOGEX DISCARDABLE 10, -5, 100, 50\n"
      "STYLE WS_POPUP | DS_MODALFRAME\n"
      "EXSTYLE WS_EX_TOPMOST\n"
      "FONT 9, \"Arial\", 700, 1, 0x80\n"
      "{\n"
      "  COMBOBOX IDC_NAME, 1, 2, 30, 40, CBS_DROPDOWNLIST | WS_VSCROLL\n"
      "  CONTROL \"Rich\", 1002, \"RichEdit20A\", ES_MULTILINE | ES_READONLY | NOT WS_VISIBLE, 0, 0, 5, 5, "
      "WS_EX_CLIENTEDGE\n"
      "  CONTROL \"\", 1003, BUTTON, BS_OWNERDRAW | WS_TABSTOP, 0, 0, 5, 5\n"
      "  CONTROL \"\", 1004, \"MyWindow\", 0, 0, 0, 5, 5\n"
      "}\n";
  rescomp::Result r = rescomp::Compile(source, "x.rc", 1252);
  ASSERT_TRUE(r.blob) << r.error;
  BlobView blob(r.blob->data(), r.blob->size());
  ASSERT_TRUE(blob.Valid());
  // The id is written as IDD_X in the source, so finding 0x82 shows that a hexadecimal #define was
  // applied.
  auto e = blob.Find(platform::res::kTypeDialog, 0x82);
  ASSERT_TRUE(e);
  auto d = platform::res::DecodeDialogTemplate(blob.Data(*e), e->size);
  ASSERT_TRUE(d);
  // The STYLE line names the first two bits. The third, 0x40, is DS_SETFONT, which goes with the
  // FONT statement.
  EXPECT_EQ(d->style, 0x80000000u | 0x80u | 0x40u);
  EXPECT_EQ(d->exStyle, 0x8u);
  EXPECT_EQ(d->x, 10);
  // A negative position must come back with its sign.
  EXPECT_EQ(d->y, -5);
  EXPECT_EQ(d->weight, 700);
  EXPECT_EQ(d->italic, 1);
  EXPECT_EQ(d->charset, 0x80);
  ASSERT_EQ(d->items.size(), 4u);
  EXPECT_EQ(d->items[0].kind, platform::res::ItemKind::ComboBox);
  // The source names only the last two values. Child (0x40000000), visible (0x10000000) and tab
  // stop (0x10000) are defaults of the COMBOBOX statement.
  EXPECT_EQ(d->items[0].style, 0x40000000u | 0x10000000u | 0x10000u | 0x3u | 0x200000u);
  EXPECT_EQ(d->items[1].kind, platform::res::ItemKind::RichEdit);
  // NOT WS_VISIBLE takes away the default 0x10000000, leaving the child bit with ES_MULTILINE
  // (0x4) and ES_READONLY (0x800). CONTROL adds no tab stop of its own.
  EXPECT_EQ(d->items[1].style, 0x40000000u | 0x4u | 0x800u);
  EXPECT_EQ(d->items[1].exStyle, 0x200u);
  EXPECT_EQ(d->items[2].kind, platform::res::ItemKind::Button);
  // Here the visible bit stays as a default, and 0x10000 is present because the source asks for
  // WS_TABSTOP.
  EXPECT_EQ(d->items[2].style, 0x40000000u | 0x10000000u | 0xBu | 0x10000u);
  // A class name outside the known kinds is kept as text, so the dialog code can still tell which
  // window is wanted.
  EXPECT_EQ(d->items[3].kind, platform::res::ItemKind::Custom);
  EXPECT_EQ(d->items[3].className, "MyWindow");

  // A damaged record decodes to nothing rather than to a half dialog.
  std::string stored(reinterpret_cast<const char*>(blob.Data(*e)), e->size);
  // The cuts are no bytes at all, a piece of the start, and everything but the last byte; the last
  // shows that even a one-byte loss is noticed.
  for (std::size_t cut : {std::size_t(0), std::size_t(10), stored.size() - 1})
    EXPECT_FALSE(platform::res::DecodeDialogTemplate(stored.data(), cut)) << cut;
}

TEST(Rescomp, DamagedBlobsAreRefusedWhole) {
  rescomp::Result r = rescomp::Compile("STRINGTABLE BEGIN 1 \"a\" 2 \"b\" END", "x.rc", 1252);
  ASSERT_TRUE(r.blob);
  std::string good = *r.blob;
  EXPECT_TRUE(BlobView(good.data(), good.size()).Valid());
  EXPECT_TRUE(BlobView(nullptr, 0).Valid());  // a module without resources
  // The start of the blob is untouched, so the loss can only be seen by checking the contents
  // against the size passed in.
  std::string shortened = good.substr(0, good.size() - 5);
  std::string swapped = good;
  // The two bytes lie 16 apart, and exchanging them turns the order 1, 2 into 2, 1 while the
  // length and the magic stay right.
  std::swap(swapped[20], swapped[36]);  // the two ids out of order
  std::string magic = good;
  magic[0] = 'X';
  for (const std::string* bad : {&shortened, &swapped, &magic}) EXPECT_FALSE(BlobView(bad->data(), bad->size()).Valid());
}

TEST(Rescomp, CommandWritesBlobAndDependenciesOrFailsCleanly) {
  TempDir dir;
  std::string source = dir.Write("pack.rc", "STRINGTABLE\nBEGIN\n  1 \"ok\"\nEND\n7 WAVE \"" + Data("tick.wav") + "\"\n");
  std::string bad = dir.Write("bad.rc", "STRINGTABLE\nBEGIN\n  1 oops\nEND\n");
  std::string out = dir.path() + "/out.res", dep = dir.path() + "/out.d", err = dir.path() + "/err.txt";

  // Runs the built command in a child process and returns its exit status, or -1 if it did not
  // exit normally.
  auto run = [&](const std::string& src) {
    pid_t pid = fork();
    if (pid == 0) {
      // Mode "w" empties the file on every run, so it holds the messages of the latest run only.
      std::freopen(err.c_str(), "w", stderr);
      execl(RES_TEST_RESCOMP, "rescomp", "--codepage", "1252", "--depfile", dep.c_str(), "-o", out.c_str(),
            src.c_str(), static_cast<char*>(nullptr));
      // Reached only if execl fails. _exit leaves the test program's copied buffers and exit
      // handlers alone, and 127 differs from the statuses rescomp returns.
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };

  // The good source has to run first: it leaves the blob that the failing run below must remove.
  ASSERT_EQ(run(source), 0) << ReadFile(err);
  std::string blob = ReadFile(out);
  BlobView view(blob.data(), blob.size());
  ASSERT_TRUE(view.Valid());
  EXPECT_TRUE(view.Find(platform::res::kTypeWave, 7));
  EXPECT_NE(ReadFile(dep).find(Data("tick.wav")), std::string::npos);

  EXPECT_EQ(run(bad), 1);
  // The whole text is compared, so one fault gives exactly one line, and the name appears as it
  // was passed on the command line.
  EXPECT_EQ(ReadFile(err), bad + ":3: error: expected a string, found 'oops'\n");
  EXPECT_FALSE(std::ifstream(out).good()) << "a failed compile leaves no blob behind";
}
