/*
 * Exercises file access by system paths, with backslashes and any letter case, on a real folder
 * tree whose names are case-sensitive. The fixture builds the tree, and each case reaches it
 * through sys, the system form of the same folder. Lookup comes first, then what rests on it:
 * wildcard search, containment of outside names, initialization files, file calls, execute
 * permission, descriptors and the installation folder.
 */
#include "platform/base/Paths.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TempDir.h"
#include "platform/base/CodePage.h"
#include "platform/base/Files.h"
#include "platform/base/IniFile.h"

using namespace platform::base;

// Gives each case its own small tree with deliberately mixed spellings, so that a lookup in
// another case has something to resolve. The searches below count on its exact contents: six files
// in Music, and Sounds as the one entry at the top.
class Paths : public ::testing::Test {
 protected:
  TempDir dir;
  std::string sys;  // the folder in system form
  void SetUp() override {
    // Checked first, because with an empty path the files below would be made outside a temporary
    // folder.
    ASSERT_FALSE(dir.path.empty());
    dir.Make("Sounds/Music/Song.MUS", "abc");
    dir.Make("Sounds/Music/b.mus");
    dir.Make("Sounds/Music/c.Mus");
    dir.Make("Sounds/Music/A.mus");
    dir.Make("Sounds/Music/x.wav");
    dir.Make("Sounds/Music/noext");
    sys = SystemPath(dir.path);
  }
};

TEST_F(Paths, LookupIgnoresCaseAndMapsSeparators) {
  const std::string want = dir.path + "/Sounds/Music/Song.MUS";
  // Each folder on the way is matched as well as the file: "sounds" becomes Sounds and "MUSIC"
  // becomes Music. The next line adds doubled separators and a "." step, which drop out.
  EXPECT_EQ(NativePath(sys + "\\sounds\\MUSIC\\song.mus"), want);
  EXPECT_EQ(NativePath(sys + "\\\\Sounds//music/./SONG.mus"), want);
  EXPECT_EQ(NativePath(dir.path + "/SOUNDS/Music/Song.MUS"), want);
  // What does not exist keeps its spelling, so it can be created.
  EXPECT_EQ(NativePath(sys + "\\sounds\\New\\File.TXT"), dir.path + "/Sounds/New/File.TXT");
  EXPECT_EQ(SystemPath("/a/b"), "\\a\\b");
  EXPECT_TRUE(FileExists(sys + "\\SOUNDS\\music\\song.mus"));
  EXPECT_TRUE(DirectoryExists(sys + "\\sounds"));
  EXPECT_FALSE(FileExists(sys + "\\sounds"));
}

TEST_F(Paths, ExactSpellingWinsOverOtherCases) {
  dir.Make("Dup/file.txt");
  dir.Make("Dup/FILE.txt");
  EXPECT_EQ(NativePath(dir.path + "/Dup/FILE.txt"), dir.path + "/Dup/FILE.txt");
  // Neither file is spelled "File.txt", so both match equally. Upper-case letters sort before
  // lower-case ones, which puts FILE.txt ahead of file.txt and makes the choice repeatable.
  EXPECT_EQ(NativePath(dir.path + "/Dup/File.txt"), dir.path + "/Dup/FILE.txt");  // first in sorted order
}

TEST_F(Paths, DoubleByteTrailBackslashIsNoSeparator) {
  const std::string name = "\x95\x5C.txt";  // the trail byte is '\'
  dir.Make(name, "x");
  // In the Japanese code page 0x95 leads a two-byte character, so the 0x5C after it belongs to the
  // name. Split there, the lookup would search for a folder that does not exist. The setting
  // outlasts the call and is put back right after it.
  SetCodePage(kCodePageJapanese);
  std::string found = NativePath(sys + "\\" + name);
  SetCodePage(kCodePageWestern);
  EXPECT_EQ(found, dir.path + "/" + name);
}

TEST_F(Paths, SortedWildcardSearch) {
  std::vector<std::string> names;
  for (auto& f : FindFiles(sys + "\\Sounds\\music\\*.mus")) names.push_back(f.name);
  // The order ignores case; by plain byte values Song.MUS would come before b.mus.
  EXPECT_EQ(names, (std::vector<std::string>{"A.mus", "b.mus", "c.Mus", "Song.MUS"}));
  // "*.*" means every name, so noext counts although it has no dot.
  EXPECT_EQ(FindFiles(sys + "\\Sounds\\Music\\*.*").size(), 6u);
  auto song = FindFiles(sys + "\\sounds\\music\\s?ng.*");
  ASSERT_EQ(song.size(), 1u);
  EXPECT_EQ(song[0].size, 3u);
  // Just Sounds is found: the entries "." and ".." are not reported.
  auto folders = FindFiles(sys + "\\*");
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_TRUE(folders[0].directory);
  EXPECT_TRUE(FindFiles(sys + "\\missing\\*.*").empty());
  const struct { const char* pattern; const char* name; bool match; } cases[] = {
      {"*.mus", "a.MUS", true}, {"*.mus", "a.mus.bak", false}, {"a*b*c", "aXbYc", true}, {"a*b*c", "aXbY", false},
      {"?", "", false},         {"*", "", true},               {"Patch*.ini", "patch2.INI", true}};
  for (auto& c : cases) EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST_F(Paths, OutsideNamesCannotStepOutOfTheFolder) {
  // A ".." step is refused even where the result would stay inside, as in "a/../b". So are an
  // empty name, a leading separator of either kind, a drive letter and a control byte.
  const char* refused[] = {"",        "..",          "..\\x",        "a\\..\\..\\x", "a/../b",    "\\etc\\passwd",
                           "/etc/x",  "C:\\x",       "c:x",          "a\\\x01b",     "Sounds\\..", "x\\..\\..\\..\\etc"};
  for (const char* name : refused) EXPECT_FALSE(PathInside(dir.path, name).has_value()) << name;
  auto ok = PathInside(dir.path, "sounds\\music\\SONG.mus");
  ASSERT_TRUE(ok.has_value());
  EXPECT_EQ(*ok, dir.path + "/Sounds/Music/Song.MUS");
  EXPECT_TRUE(PathInside(dir.path, "new.txt").has_value());
  EXPECT_TRUE(PathInside(dir.path, "a..b\\.\\c").has_value());  // dots inside a name are fine
}

TEST_F(Paths, InitializationFileIntegers) {
  std::string ini = dir.Make("Casino.ini",
                             "; comment\r\n[Patches]\r\nCount = 3\r\nneg=-3\r\nword=x\r\nlead=12ab\r\n"
                             "[Other]\r\ncount=9\r\n");
  const std::string file = SystemPath(ini);
  // The default stands in for a missing key, section or file only. A key that is there but holds
  // no number gives 0, so "word" reads 0 and not 7, and "lead" stops after 12. The negative value
  // comes back wrapped to unsigned, and "Count" in Other shows that a key is looked up within its
  // own section.
  const struct { const char* section; const char* key; int def; UINT value; } cases[] = {
      {"Patches", "Count", 7, 3},     {"PATCHES", "count", 7, 3},   {"Patches", "neg", 7, UINT(-3)},
      {"Patches", "word", 7, 0},      {"Patches", "lead", 7, 12},   {"Patches", "missing", 7, 7},
      {"Missing", "Count", 7, 7},     {"Other", "Count", 7, 9}};
  for (auto& c : cases)
    EXPECT_EQ(GetPrivateProfileInt(c.section, c.key, c.def, file.c_str()), c.value) << c.section << "/" << c.key;
  EXPECT_EQ(GetPrivateProfileInt("Patches", "Count", 5, (sys + "\\nofile.ini").c_str()), 5u);
  EXPECT_EQ(ReadIniString(file, "patches", "COUNT").value_or("?"), "3");
}

TEST_F(Paths, FileCallsTakeSystemPaths) {
  const std::string music = sys + "\\SOUNDS\\music";
  std::FILE* f = OpenFile(music + "\\song.mus", "rb");
  ASSERT_NE(f, nullptr);
  char bytes[4] = {};
  EXPECT_EQ(std::fread(bytes, 1, 3, f), 3u);
  std::fclose(f);
  EXPECT_STREQ(bytes, "abc");
  EXPECT_EQ(_access((music + "\\SONG.MUS").c_str(), 0), 0);
  EXPECT_EQ(_access((music + "\\none").c_str(), 0), -1);
  EXPECT_EQ(GetFileAttributes(music.c_str()), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributes((music + "\\none").c_str()), INVALID_FILE_ATTRIBUTES);
  // Rename never replaces an existing file; delete, then rename.
  EXPECT_FALSE(MoveFile((music + "\\a.MUS").c_str(), (music + "\\B.mus").c_str()));
  // The names match without regard to case, so "B.MUS" removes b.mus and frees the name for the
  // second rename.
  EXPECT_TRUE(DeleteFile((music + "\\B.MUS").c_str()));
  EXPECT_TRUE(MoveFile((music + "\\a.MUS").c_str(), (music + "\\b.mus").c_str()));
  EXPECT_FALSE(FileExists(music + "\\a.mus"));
  EXPECT_TRUE(FileExists(music + "\\b.mus"));
  EXPECT_FALSE(DeleteFile(music.c_str()));  // a folder is no file
  char small[2];
  // A buffer that is too small is reported by a result larger than its size, so callers must
  // compare the two before using the text.
  EXPECT_GT(GetCurrentDirectory(sizeof small, small), DWORD(sizeof small));
}

TEST_F(Paths, MakeExecutableAddsExecuteWhereReadIs) {
  const std::string native = dir.Make("Comp.exe", "#!/bin/sh\n");
  // 0640 lets the owner and the group read. Those two gain execute, which gives 0750; others
  // cannot read and gain nothing.
  ASSERT_EQ(::chmod(native.c_str(), 0640), 0);
  EXPECT_TRUE(MakeExecutable(sys + "\\COMP.EXE"));
  struct stat st {};
  ASSERT_EQ(::stat(native.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0750u);  // no write permission is added
  EXPECT_FALSE(MakeExecutable(sys + "\\missing.exe"));
  EXPECT_FALSE(MakeExecutable(sys + "\\Sounds"));  // a folder is no program
}

TEST_F(Paths, LowLevelReadsFollowTheHandlesPosition) {
  dir.Make("Hall.dat", "ABCDEFGH");
  const int fd = OpenDescriptor(sys + "\\HALL.DAT", O_RDONLY);
  ASSERT_GE(fd, 0);
  char b[8] = {};
  EXPECT_EQ(_lseek(fd, 5, SEEK_SET), 5);
  // From position 5 only three of the eight bytes are left, so the count is short, and the next
  // read returns 0 at the end. Going back 2 from 8 gives 6, where 'G' stands.
  EXPECT_EQ(_read(fd, b, 8), 3);
  EXPECT_EQ(std::string(b, 3), "FGH");
  EXPECT_EQ(_read(fd, b, 8), 0);
  EXPECT_EQ(_lseek(fd, -2, SEEK_CUR), 6);
  EXPECT_EQ(_read(fd, b, 1), 1);
  EXPECT_EQ(b[0], 'G');
  ::close(fd);
  // A closed descriptor gives -1 from both calls, which keeps it apart from the 0 that means end
  // of file.
  EXPECT_EQ(_read(fd, b, 1), -1);
  EXPECT_EQ(_lseek(fd, 0, SEEK_SET), -1);
}

TEST_F(Paths, InstallationFolderFromSetting) {
  // Read once per process: set before the first use (each case runs in its own process).
  ::setenv("CASINO_DIR", (dir.path + "/").c_str(), 1);
  // The setting ends in a slash and the result does not, so paths can be joined to it with a
  // single one.
  EXPECT_EQ(InstallDir(), dir.path);
  EXPECT_EQ(PathInInstall("SOUNDS\\Music\\a.mus").value_or(""), dir.path + "/Sounds/Music/A.mus");
  EXPECT_FALSE(PathInInstall("..\\outside").has_value());
}
