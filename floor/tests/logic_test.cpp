// The floor's decisions without a screen: description files, the lobby grid, the launcher's
// names, the patch walk, new game buttons, the size reply, the frame's geometry.
#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <map>
#include <set>
#include <strings.h>
#include <algorithm>

#include "floor/FloorLogic.h"
#include "floor/HelpViewer.h"
#include "platform/gfx/Dc.h"
#include "platform/ui/App.h"

using namespace halvane;

namespace {

// Feeds the floor's decision functions fixed inputs and compares the results with worked values.
// IdxFile, PatchRun and ButtonRun prepare the input: the first lays out a description file in
// memory, the other two hand a walk a set of callbacks that answer from plain fields and record
// what was asked. A test fills the fields, calls Run once and then reads the recorded lists; these
// grow with each Run, so a new case takes a new object. The dialog and help tests go further and
// use a CWinApp, a Dc and the help file on disk.
std::vector<unsigned char> IdxFile(int id, int version, int variant, const std::string& texts) {
  // The filler is not zero, so a parser that reads at the wrong offset gets 0x11111111 and not a
  // plausible 0.
  std::vector<unsigned char> file(kIdxRecordOffset, 0x11);
  // Each number is stored as 32 bits, lowest byte first. The cast to uint32_t keeps the shifts
  // well defined for negative values: -2 becomes fe ff ff ff.
  for (int v : {id, version, variant})
    for (int k = 0; k < 4; ++k) file.push_back((uint32_t(v) >> (8 * k)) & 0xff);
  file.insert(file.end(), texts.begin(), texts.end());
  return file;
}

}  // namespace

TEST(GameIndex, ReadsRecordAndCopesWithShortOrUnterminatedAreas) {
  // The length must be given, because a string built from the bare literal would end at the first
  // zero. 27 covers 12 + 1 + 8 + 1 + 4 characters and the literal's own closing zero.
  auto file = IdxFile(6, 3, -2, std::string("Roulette.ocx\0Roulette\0junk", 27));
  // Pads the text area with zeros to its full size, so the file ends exactly where the area does.
  file.resize(kIdxRecordOffset + 12 + kIdxTextArea, 0);
  GameIndex g = ParseGameIndex(file.data(), file.size());
  EXPECT_EQ(g.id, 6);
  EXPECT_EQ(g.version, 3);
  EXPECT_EQ(g.variant, -2);
  EXPECT_EQ(g.fileName, "Roulette.ocx");
  EXPECT_EQ(g.title, "Roulette");

  // Cut inside the version: zeros for what is missing, empty texts.
  auto cut = IdxFile(6, 3, 0, "");
  // Six bytes of the record remain: the whole id and the low half of the version. As the low half
  // comes first, version 3 still reads as 3.
  cut.resize(kIdxRecordOffset + 6);
  g = ParseGameIndex(cut.data(), cut.size());
  EXPECT_EQ(g.id, 6);
  EXPECT_EQ(g.version, 3 & 0xffff);
  EXPECT_EQ(g.variant, 0);
  EXPECT_EQ(g.fileName, "");

  // A text area without any zero (and bytes behind it) stays inside its 1024 bytes.
  auto full = IdxFile(1, 1, 0, std::string(kIdxTextArea, 'A') + "BEYOND");
  // The name takes the whole area, which leaves no room for a title; BEYOND must show up in
  // neither.
  g = ParseGameIndex(full.data(), full.size());
  EXPECT_EQ(g.fileName.size(), std::size_t(kIdxTextArea));
  EXPECT_EQ(g.title, "");
  // The name's zero as the last byte of the area: an empty title.
  auto last = IdxFile(1, 1, 0, std::string(kIdxTextArea - 1, 'B') + std::string("\0CC", 3));
  // The two C's lie just past the area. A parser that looked for the title right behind the name's
  // zero without checking the limit would return them.
  g = ParseGameIndex(last.data(), last.size());
  EXPECT_EQ(g.fileName.size(), std::size_t(kIdxTextArea - 1));
  EXPECT_EQ(g.title, "");
}

TEST(GameIndex, NamesSortByteWise) {
  std::vector<std::string> names{"010.idx", "alpha.idx", "002.idx", "Zeta.idx", "001.idx"};
  SortGameNames(names);
  // Upper case sorts before lower case ('Z' is 0x5a, 'a' is 0x61), so the order does not depend on
  // the locale.
  EXPECT_EQ(names, (std::vector<std::string>{"001.idx", "002.idx", "010.idx", "Zeta.idx", "alpha.idx"}));
}

TEST(GameList, ButtonGrid) {
  // n is the number of games and i the index of the button. Up to 24 games fill two columns, 25 to
  // 36 fill three, and rows are 39 apart: button 23 of 24 is in row 11, at 55 + 11 * 39 = 484. An
  // incomplete last row is centred: with 25 games the last button stands alone at x 442, with 26
  // the last two stand at 372 and 511.
  struct Case { int n, i, x, y; };
  const Case cases[] = {
      {1, 0, 428, 55},   {5, 0, 353, 55},   {5, 1, 504, 55},   {5, 2, 353, 94},  {5, 3, 504, 94},
      {5, 4, 428, 133},  {24, 23, 504, 484}, {25, 24, 442, 367}, {26, 24, 372, 367}, {26, 25, 511, 367},
      {26, 23, 581, 328}, {28, 27, 442, 406}, {36, 35, 581, 484},
  };
  for (const Case& c : cases) {
    POINT p{};
    ASSERT_TRUE(GameButtonPosition(c.i, c.n, &p)) << c.n << "/" << c.i;
    EXPECT_EQ(p.x, c.x) << c.n << "/" << c.i;
    EXPECT_EQ(p.y, c.y) << c.n << "/" << c.i;
  }
  POINT p{};
  // 36 games fill twelve rows of three; one more has no place and the function reports that by
  // returning false.
  EXPECT_FALSE(GameButtonPosition(0, 37, &p));
  // The frames run forward and back again, so step 3 shows frame 1 and step 4 is at the start once
  // more.
  EXPECT_EQ((std::vector<int>{AnimationFrame(0), AnimationFrame(1), AnimationFrame(2), AnimationFrame(3),
                              AnimationFrame(4)}),
            (std::vector<int>{0, 1, 2, 1, 0}));
}

TEST(TextStyles, ByLanguage) {
  struct Case { const char* code; int charSet; bool dbcs, centred; };
  for (const Case& c : {Case{"CHT", 136, true, false}, Case{"KOR", 129, true, false}, Case{"JAP", 128, true, false},
                        Case{"FRE", 0, false, true}, Case{"", 0, false, true}}) {
    // In these cases a language with a double-byte character set is not centred in style 1, and
    // one with character set 0 is.
    StyleValues v = StylesForLanguage(c.code);
    EXPECT_EQ(v.charSet, c.charSet) << c.code;
    EXPECT_EQ(v.dbcs, c.dbcs) << c.code;
    EXPECT_EQ(v.style1Centred, c.centred) << c.code;
  }
}

TEST(Launcher, NamesFromTheGameFile) {
  // The base name goes into the id twice, without its extension; the extension's case makes no
  // difference, as Slots.OCX shows below.
  EXPECT_EQ(GameProgId("Roulette.ocx"), "Roulette.RouletteCtrlZelq.1");
  EXPECT_EQ(PackageDownloadName("Roulette.ocx", "FRE"), "p_Roulette_FRE");
  EXPECT_EQ(GameProgId("Slots.OCX"), "Slots.SlotsCtrlZelq.1");
  EXPECT_FALSE(IsExeName("Slots.OCX"));
  EXPECT_TRUE(IsExeName("Game.EXE"));
  // The base name ends at the first dot, the package name at the last one. The two agree for names
  // with a single dot only.
  EXPECT_EQ(GameBaseName("a.b.ocx"), "a");
  EXPECT_EQ(GamePackageName("a.b.ocx"), "a.b");
  EXPECT_EQ(ExternalGameArgs("Game.exe", 12, 0), (std::vector<std::string>{"Game.exe", "12", "0"}));
  // Refused here are separators of both kinds, a drive colon, a space, a leading dot, a double dot
  // and a name without an extension. Single inner dots and hyphens are allowed.
  for (const char* bad : {"", "..\\x.exe", "../x.exe", "a\\b.ocx", "a/b.ocx", ".hidden.ocx", "x y.exe", "noext",
                          "C:x.ocx", "a..b.ocx"})
    EXPECT_FALSE(IsSafeGameFileName(bad)) << bad;
  for (const char* good : {"Roulette.ocx", "Slots.OCX", "Chuck-2.exe", "a.b.ocx"})
    EXPECT_TRUE(IsSafeGameFileName(good)) << good;
}

// A description names a game control or an external game, never another file of the
// installation: a description naming the identity, a pack, the chat, patch or package program,
// the registry store or the new button's download file is never opened, run or deleted.
TEST(Launcher, DescriptionsNameOnlyGameControls) {
  for (const char* good : {"Roulette.ocx", "Slots.OCX", "Extern.exe", "Chuck-2.EXE"})
    EXPECT_TRUE(IsGameControlName(good)) << good;
  // An .exe ending alone is not enough: patch, comp and chat are refused by name, and PATCH.EXE
  // shows that case does not matter. The ending must also be the last one, so x.ocx.bak fails.
  for (const char* bad : {"identity.dat", "Halrix.dll", "Ombrix.dll", "libTavrin.so", "libplatform.so", "patch.exe",
                          "PATCH.EXE", "comp.exe", "chat.exe", "registry.db", "newbtn.bmp", "Halvane.ini",
                          "Halvane.hlp", "Halvane", "casino-install", "..\\x.ocx", ".ocx", "x.ocx.bak"})
    EXPECT_FALSE(IsGameControlName(bad)) << bad;
  EXPECT_TRUE(IsGameDescriptionPath("Bitmaps\\Halvane\\Games\\005.idx"));
  // The path must name an .idx file directly in the Games folder; climbing out with .. or going
  // down into a subfolder is refused.
  for (const char* bad : {"identity.dat", "Bitmaps\\Halvane\\Games\\..\\..\\identity.dat",
                          "Bitmaps\\Halvane\\Games\\x.bmp", "Bitmaps\\Halvane\\Splash.bmp",
                          "Bitmaps\\Halvane\\Games\\a\\b.idx"})
    EXPECT_FALSE(IsGameDescriptionPath(bad)) << bad;
}

TEST(Launcher, RegisteredFromTheInstallationOnly) {
  // The comparison ignores case and accepts the directory with or without its closing backslash. A
  // bare file name does not count as being in the directory.
  EXPECT_TRUE(ServerIsInDirectory("\\home\\p\\casino\\Roulette.ocx", "\\home\\p\\casino"));
  EXPECT_TRUE(ServerIsInDirectory("\\HOME\\P\\Casino\\Roulette.ocx", "\\home\\p\\casino\\"));
  EXPECT_FALSE(ServerIsInDirectory("\\home\\p\\other\\Roulette.ocx", "\\home\\p\\casino"));
  EXPECT_FALSE(ServerIsInDirectory("Roulette.ocx", "\\home\\p\\casino"));
  EXPECT_FALSE(ServerIsInDirectory("", "\\home\\p\\casino"));
}

TEST(Launcher, PackageWaitGivesUpAfterTwentyTwoSeconds) {
  int calls = 0;
  // The callback is given the time to wait in milliseconds and returns true once the package is
  // finished, which ends the loop at once.
  EXPECT_FALSE(WaitForPackage([&](int ms) { EXPECT_EQ(ms, 200); ++calls; return false; }));
  // 111 waits of 200 ms make 22.2 seconds.
  EXPECT_EQ(calls, 111);
  calls = 0;
  EXPECT_TRUE(WaitForPackage([&](int) { return ++calls == 5; }));
  EXPECT_EQ(calls, 5);
}

namespace {

// Records what WalkPatches asks for. installed maps a patch number to its version, and the two
// flags decide whether downloads and starts succeed.
struct PatchRun {
  std::map<int, int> installed;
  bool downloadOk = true, startOk = true;
  std::vector<std::string> downloads;
  std::vector<bool> starts;  // the wait flag of each start
  int Run(const std::string& p, const std::string& v, const std::string& dir = "http://h/files/") {
    PatchActions a;
    // A patch that is not in the map has version 0. The count check avoids operator[] adding an
    // entry for it.
    a.installed = [&](int n) { return installed.count(n) ? installed[n] : 0; };
    a.download = [&](const std::string& url) { downloads.push_back(url); return downloadOk; };
    a.start = [&](bool wait) { starts.push_back(wait); return startOk; };
    return WalkPatches(p, v, dir, a);
  }
};

}  // namespace

TEST(Patches, Walk) {
  PatchRun r1;
  r1.installed = {{3, 2}};
  // The last digit of a version entry is a flag, the digits before it the version. 21 is version 2
  // of patch 3, which is installed and skipped; 40 is version 4 of patch 7, fetched as patch7_4.
  // Flag 0 starts the patch with wait set and the walk goes on.
  EXPECT_EQ(r1.Run("3 7", "21 40"), 0);
  EXPECT_EQ(r1.downloads, (std::vector<std::string>{"http://h/files/patch7_4"}));
  EXPECT_EQ(r1.starts, (std::vector<bool>{true}));

  PatchRun r2;
  r2.installed = {{1, 1}};
  // 31 is version 3 with flag 1: the patch is started without waiting and the walk returns 5.
  EXPECT_EQ(r2.Run("1 2", "31 20"), 5);  // the floor ends at once: patch 2 is not looked at
  EXPECT_EQ(r2.downloads, (std::vector<std::string>{"http://h/files/patch1_3"}));
  EXPECT_EQ(r2.starts, (std::vector<bool>{false}));

  PatchRun r3;
  // Only spaces separate entries. "1,2" counts as the single patch 1, and the second version has
  // no partner.
  EXPECT_EQ(r3.Run("1,2", "10 20"), 0);
  EXPECT_EQ(r3.downloads, (std::vector<std::string>{"http://h/files/patch1_1"}));

  // Version entry 5 is version 0, which is no newer than a patch that was never installed. A patch
  // without a matching version ends the walk, and an oversized patch number neither stops it nor
  // repeats the download.
  struct Case { const char* p; const char* v; const char* dir; int result; std::size_t downloads; };
  for (const Case& c : {Case{"", "10", "d/", 0, 0}, Case{"1", "", "d/", 0, 0}, Case{"1", "10", "", 0, 0},
                        Case{"0", "10", "d/", 0, 0}, Case{"1", "5", "d/", 0, 0}, Case{"1 2", "10", "d/", 0, 1},
                        Case{"1 ", "10 ", "d/", 0, 1}, Case{"x", "10", "d/", 0, 0},
                        Case{"99999999999999999", "10", "d/", 0, 1}}) {
    PatchRun r;
    EXPECT_EQ(r.Run(c.p, c.v, c.dir), c.result) << c.p << "/" << c.v;
    EXPECT_EQ(r.downloads.size(), c.downloads) << c.p << "/" << c.v;
  }

  PatchRun failedDownload;
  failedDownload.downloadOk = false;
  // A failed download gives 1, and the program is not started.
  EXPECT_EQ(failedDownload.Run("1", "10"), 1);
  EXPECT_TRUE(failedDownload.starts.empty());
  PatchRun failedStart;
  failedStart.startOk = false;
  // The flag asks for the floor to end, but a failed start takes precedence: the result is 1, not
  // 5.
  EXPECT_EQ(failedStart.Run("1", "11"), 1);
}

namespace {

// Plays the installation for WalkNewButtons: offers are the server's buttons, listed the games
// already present, existing the description files on disk. installs holds attempts, including
// those that fail because their URL is in badUrls.
struct ButtonRun {
  std::vector<OfferedButton> offers;
  std::vector<ListedGame> listed;
  std::set<std::string> existing;
  std::set<std::string> badUrls;
  std::vector<std::pair<std::string, std::string>> installs;
  std::vector<std::string> deleted;
  int Run() {
    ButtonActions a;
    a.offered = [&](int i, OfferedButton* out) {
      // Offers are numbered from 1, as in the establish reply; false tells the walk that there are
      // no more.
      if (i < 1 || std::size_t(i) > offers.size()) return false;
      *out = offers[i - 1];
      return true;
    };
    // Returns a pointer into listed, which stays valid because nothing changes that vector during
    // a run. Case is ignored, so ROULETTE.OCX finds Roulette.ocx.
    a.find = [&](const std::string& file) -> const ListedGame* {
      for (const ListedGame& g : listed)
        if (strcasecmp(g.fileName.c_str(), file.c_str()) == 0) return &g;
      return nullptr;
    };
    a.exists = [&](const std::string& p) { return existing.count(p) > 0; };
    a.install = [&](const std::string& url, const std::string& target) {
      installs.emplace_back(url, target);
      return badUrls.count(url) == 0;
    };
    a.deleteGameFile = [&](const std::string& f) { deleted.push_back(f); };
    return WalkNewButtons(a);
  }
};

}  // namespace

TEST(NewButtons, ReplaceAddSkipAndRefuse) {
  ButtonRun r;
  r.listed = {{"Roulette.ocx", 1, "Bitmaps\\Halvane\\Games\\005.idx"}, {"Keno.ocx", 3, "Bitmaps\\Halvane\\Games\\002.idx"}};
  r.existing = {"Bitmaps\\Halvane\\Games\\000.idx", "Bitmaps\\Halvane\\Games\\001.idx",
                "Bitmaps\\Halvane\\Games\\002.idx", "Bitmaps\\Halvane\\Games\\003.idx"};
  r.offers = {{"http://h/r.bmp", "2", "ROULETTE.OCX"},
              {"http://h/k.bmp", "3", "Keno.ocx"},         // same version: skipped
              {"http://h/evil.bmp", "9", "..\\..\\x.exe"},  // never a path
              {"http://h/n.bmp", "1", "Chuck.ocx"},
              {"http://h/b.bmp", "4294967297", "Big.ocx"},  // no int holds the version: a bad offer
              {"", "1", "Gone.ocx"},                        // incomplete: the walk ends here
              {"http://h/z.bmp", "1", "Late.ocx"}};
  // The result is 1 when at least one description was stored, and 0 when none was.
  EXPECT_EQ(r.Run(), 1);
  ASSERT_EQ(r.installs.size(), 2u);
  // A newer version of a listed game overwrites that game's own description.
  EXPECT_EQ(r.installs[0].second, "Bitmaps\\Halvane\\Games\\005.idx");
  // A new game takes the first free number: 000 to 003 exist, so it gets 004.
  EXPECT_EQ(r.installs[1].second, "Bitmaps\\Halvane\\Games\\004.idx");
  // The name deleted is the one in the list, not the server's spelling.
  EXPECT_EQ(r.deleted, (std::vector<std::string>{"Roulette.ocx"}));

  // A later failure does not hide an earlier stored description; a failed replacement keeps
  // the old game file.
  ButtonRun f;
  f.listed = {{"Roulette.ocx", 1, "Bitmaps\\Halvane\\Games\\005.idx"}};
  f.offers = {{"http://h/n.bmp", "1", "Chuck.ocx"}, {"http://h/r.bmp", "2", "Roulette.ocx"}};
  f.badUrls = {"http://h/r.bmp"};
  EXPECT_EQ(f.Run(), 1);
  EXPECT_TRUE(f.deleted.empty());

  ButtonRun none;
  EXPECT_EQ(none.Run(), 0);
}

// Two hostile replies: the first adds a description naming the identity, the second offers
// its new version. Nothing is installed for a file that is no game control, and nothing the
// installation owns is deleted; one reply adds a bounded number of buttons.
TEST(NewButtons, NeverTouchTheInstallationsOwnFiles) {
  for (const char* owned : {"identity.dat", "Halrix.dll", "patch.exe", "chat.exe", "registry.db", "newbtn.bmp"}) {
    ButtonRun first;
    first.offers = {{"http://h/a.bmp", "1", owned}};
    EXPECT_EQ(first.Run(), 0) << owned;
    EXPECT_TRUE(first.installs.empty()) << owned;
    // Here the file is already listed with a lower version, so the replacing branch is reached,
    // the one that deletes the old game file.
    ButtonRun second;
    second.listed = {{owned, 1, "Bitmaps\\Halvane\\Games\\011.idx"}};
    second.offers = {{"http://h/b.bmp", "2", owned}};
    EXPECT_EQ(second.Run(), 0) << owned;
    EXPECT_TRUE(second.installs.empty()) << owned;
    EXPECT_TRUE(second.deleted.empty()) << owned;
  }
  // A listed game whose description lies elsewhere is not replaced there.
  ButtonRun odd;
  odd.listed = {{"Keno.ocx", 1, "identity.dat"}};
  odd.offers = {{"http://h/k.bmp", "2", "Keno.ocx"}};
  EXPECT_EQ(odd.Run(), 0);
  EXPECT_TRUE(odd.installs.empty() && odd.deleted.empty());

  ButtonRun many;
  // The install callback does not add to existing, so only the walk's own limit can stop these 500
  // valid offers.
  for (int i = 0; i < 500; ++i) many.offers.push_back({"http://h/" + std::to_string(i), "1", "G" + std::to_string(i) + ".ocx"});
  EXPECT_EQ(many.Run(), 1);
  EXPECT_EQ(many.installs.size(), std::size_t(kMaxNewButtons));
}

TEST(Application, FrameworkSetUpGivesDialogsTheirGreenAndYellow) {
  CWinApp app;
  // A plain CWinApp has no dialog brush, so the one found afterwards comes from SetUpFramework.
  EXPECT_EQ(app.DialogBrush(), nullptr);
  halvane::SetUpFramework(app);
  EXPECT_NE(app.DialogBrush(), nullptr);
  EXPECT_EQ(app.DialogBkColor(), RGB(0, 128, 0));
  EXPECT_EQ(app.DialogTextColor(), RGB(255, 255, 0));
}

TEST(StartupDialog, MessageByResult) {
  EXPECT_EQ(StartupMessageId(0), 203);
  EXPECT_EQ(StartupMessageId(1), 202);
  EXPECT_EQ(StartupMessageId(2), 202);
  EXPECT_EQ(StartupMessageId(3), 202);
  EXPECT_EQ(StartupMessageId(4), 10052);
  // 0 means there is no message to show.
  EXPECT_EQ(StartupMessageId(5), 0);
}

TEST(DownloadDialog, SizeReplyAndProgress) {
  long size = 0;
  std::string text;
  // The number up to the first space is the size in bytes, the rest is the text to show. The text
  // may be missing.
  ASSERT_TRUE(ParseSizeReply("250000 Roulette update", &size, &text));
  EXPECT_EQ(size, 250000);
  EXPECT_EQ(text, "Roulette update");
  ASSERT_TRUE(ParseSizeReply("123", &size, &text));
  EXPECT_EQ(text, "");
  // The size must be positive and within range. The last value would fit a 64-bit long, so the
  // limit lies below that.
  for (const char* bad : {"0 x", "abc", "", "-5 x", "99999999999999 big"})
    EXPECT_FALSE(ParseSizeReply(bad, &size, &text)) << bad;
  EXPECT_EQ(ProgressText(125000), "122 KB");
  // Half the bytes give 49, which agrees with counting whole KB: 122 KB are 124928 bytes, or 49.97
  // percent, rounded down.
  EXPECT_EQ(ProgressPercent(125000, 250000), 49);
  EXPECT_EQ(ProgressPercent(500000, 250000), 100);  // a stated size too small
  EXPECT_EQ(ProgressPercent(0, 10), 0);
  // 40 MB of 50 MB: no 32-bit overflow.
  EXPECT_EQ(ProgressPercent(40ull << 20, 50l << 20), 80);
}

TEST(Frame, PlayAreaAndScrollTimer) {
  struct Case { int w, h, left, top; bool timer; };
  // The 800 by 600 area is centred, so a smaller window gives negative offsets: (640 - 800) / 2 =
  // -80. At 799 the offset rounds to 0, yet the timer is needed because one column is hidden.
  for (const Case& c : {Case{800, 600, 0, 0, false}, Case{1024, 768, 112, 84, false}, Case{640, 480, -80, -60, true},
                        Case{801, 600, 0, 0, false}, Case{799, 600, 0, 0, true}}) {
    RECT r = PlayRect(c.w, c.h);
    EXPECT_EQ(r.left, c.left) << c.w;
    EXPECT_EQ(r.top, c.top) << c.w;
    EXPECT_EQ(r.right - r.left, 800);
    EXPECT_EQ(r.bottom - r.top, 600);
    EXPECT_EQ(NeedsScrollTimer(c.w, c.h), c.timer) << c.w;
  }
}

TEST(Frame, EdgeDirections) {
  RECT client{0, 0, 640, 480};
  struct Case { int x, y, dir; };
  // The edge zone is three pixels wide: x 2 and 637 are inside, 3 and 636 are not. Directions 0 to
  // 3 are right, left, bottom and top, 4 to 7 the corners, and -1 is none.
  for (const Case& c : {Case{320, 240, -1}, Case{3, 3, -1}, Case{636, 476, -1}, Case{637, 240, 0}, Case{2, 240, 1},
                        Case{320, 477, 2}, Case{320, 0, 3}, Case{639, 479, 4}, Case{639, 0, 5}, Case{0, 479, 6},
                        Case{0, 0, 7}})
    EXPECT_EQ(EdgeDirection(POINT{c.x, c.y}, client), c.dir) << c.x << "," << c.y;
}

TEST(Frame, EdgeScrollingStopsAtTheScreen) {
  RECT client{0, 0, 640, 480};
  // The area starts at -80, -60 and ends at 720, 540, so it sticks out on all four sides.
  RECT child = PlayRect(640, 480);
  int steps = 0;
  while (ScrollStep(&child, client, 0)) ++steps;
  EXPECT_EQ(child.right, 640);
  EXPECT_EQ(child.left, -160);
  EXPECT_EQ(steps, 27);  // 720 -> ... -> 642, then 639 clamped to 640
  // Ends because ScrollStep returns false once nothing moves; without that result the loop would
  // not finish.
  while (ScrollStep(&child, client, 1)) {}
  EXPECT_EQ(child.left, 0);
  // A corner moves both ways in one step.
  child = PlayRect(640, 480);
  // A step is 3 pixels across and 2 down: -80 becomes -83 and -60 becomes -62.
  ASSERT_TRUE(ScrollStep(&child, client, 4));
  EXPECT_EQ(child.left, -83);
  EXPECT_EQ(child.top, -62);
  // Already at the edge: nothing moves.
  child = RECT{0, 0, 800, 600};
  EXPECT_FALSE(ScrollStep(&child, client, 7));
}

TEST(Frame, DissolveVisitsEveryCellOnce) {
  // A generator with a fixed seed makes the order the same in every run, which the last check
  // relies on. It yields 0 to 32767.
  unsigned state = 1;
  auto order = DissolveOrder([&] { state = state * 1103515245 + 12345; return int((state >> 16) & 0x7fff); });
  std::vector<int> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  // After sorting, value i at place i shows that no cell is missing or doubled among the 7500.
  for (int i = 0; i < 7500; ++i) ASSERT_EQ(sorted[i], i);
  EXPECT_NE(order[0], 0);
}

TEST(Help, TopicByContext) {
  const std::string file = "# comment\ntopic 131182 The floor\nline one\r\nline two\n\nnext\n\ntopic 7 Rules\nrules\n";
  std::string title, body;
  // 0x2006E is 131182, the number in the topic line.
  ASSERT_TRUE(ReadHelpTopic(file, 0x2006E, &title, &body));
  EXPECT_EQ(title, "The floor");
  // Single line ends become spaces, a blank line becomes a paragraph break, and blank lines at the
  // end are dropped.
  EXPECT_EQ(body, "line one line two\r\n\r\nnext");
  ASSERT_TRUE(ReadHelpTopic(file, 7, &title, &body));
  EXPECT_EQ(body, "rules");
  EXPECT_FALSE(ReadHelpTopic(file, 8, &title, &body));
  EXPECT_FALSE(ReadHelpTopic("", 7, &title, &body));
}

TEST(Help, EveryTopicFitsTheViewer) {
  std::ifstream in(HALVANE_HLP);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string file = ss.str();
  platform::gfx::Dc dc;
  int topics = 0;
  // The search includes the line end before the word, so "topic" inside a line is not taken for a
  // heading.
  for (std::size_t at = file.find("\ntopic "); at != std::string::npos; at = file.find("\ntopic ", at + 1)) {
    ++topics;
    // 7 skips the line end and "topic "; strtoul stops at the space before the title.
    const unsigned long context = std::strtoul(file.c_str() + at + 7, nullptr, 10);
    std::string title, body;
    ASSERT_TRUE(ReadHelpTopic(file, context, &title, &body));
    RECT r{0, 0, kHelpTextWidth, 0};
    // DT_CALCRECT only measures: the width stays fixed, the text wraps in it and the height needed
    // is returned.
    const int h = dc.DrawText(body.c_str(), r, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    EXPECT_LE(h, kHelpTextHeight) << title;
  }
  // Without this the test would pass with no topic checked if the help file could not be opened.
  EXPECT_GT(topics, 1);
}
