// The floor end to end: the program on the headless screen against its own casino-server,
// registry file and installation folder, driven by an automation script.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/FloorRun.h"

namespace fs = std::filesystem;
using casino::testing::FloorRun;

namespace {

// Read as a source of files only; what a test changes goes into the run's own folders.
const fs::path kInstall = casino::testing::BuildInstall();  // the build's installation folder

std::string Read(const fs::path& p) { return casino::testing::ReadFile(p); }
void Write(const fs::path& p, const std::string& text) { casino::testing::WriteFile(p, text); }
void WriteDescription(const fs::path& target, const std::string& file, const std::string& title, int version) {
  FloorRun::WriteDescription(target, file, title, version);
}

// Each test gets a new fixture object and with it a new FloorRun, so a patch, download or setting
// made by one test is not carried to the next through it.
class Floor : public ::testing::Test {
 protected:
  FloorRun run_{"floor-e2e"};
  // These refer into run_ and so have to be declared after it, since members are initialised in
  // the order of declaration.
  fs::path &dir_ = run_.dir, &install_ = run_.install, &files_ = run_.files;
  std::string& url_ = run_.url;

  // Game 10 is the test control, which the scripts open as button 510: a game's button id is 500
  // plus its number.
  void SetUp() override { run_.AddGame(10, FLOOR_TEST_CONTROL, "FloorTest.ocx", "Test Game", 1); }

  // Starts the server with the default configuration plus `extra` lines.
  void StartServer(const std::string& extra = "", const std::string& key = casino::testing::SigningKey()) {
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(run_.StartServer(extra, {}, key)) << run_.error;
  }

  // Runs the floor with the script; its exit code.
  int RunFloor(const std::string& script, int seconds = 90) { return run_.RunFloor(script, seconds); }

  // Makes the folder on demand, because the scripts name the picture file before anything else has
  // created it.
  std::string Shot(const char* name) const {
    fs::create_directories(FLOOR_SHOTS);
    return (fs::path(FLOOR_SHOTS) / name).string();
  }
  // Holds what the script last dumped to tree.txt, so it is useful only after a run with such a
  // dump step.
  std::string Tree() const { return Read(dir_ / "tree.txt"); }
};

// Looks for the text anywhere in the dump, not for a whole line, so the part has to be distinctive
// enough by itself.
bool HasLine(const std::string& tree, const std::string& part) { return tree.find(part) != std::string::npos; }

}  // namespace

// Goes once round the lobby: the game, the help, the account statement and the sound settings,
// each closed before the next is opened. The waits between clicks matter, since a click has to
// find its window already there.
TEST_F(Floor, ConnectsShowsTheLobbyAndOpensAnUnregisteredControl) {
  StartServer();
  // Asserted, not merely expected: if the script stops early there may be no dump, and the checks
  // below would say nothing useful.
  ASSERT_EQ(RunFloor("timeout 30000\n"
                     "wait enabled id 201\n"
                     "screenshot \"" + Shot("startup.png") + "\"\n"
                     "click id 201\n"
                     "wait enabled id 1500\n"
                     "wait window id 510\n"
                     "screenshot \"" + Shot("lobby.png") + "\"\n"
                     "dump \"" + (dir_ / "tree.txt").string() + "\"\n"
                     "click id 510\n"
                     "wait window \"Test game 1\"\n"
                     "click \"Test game 1\"\n"
                     "wait enabled id 1500\n"
                     "wait window id 510\n"
                     "click id 1501\n"
                     "wait window \"Welcome to the casino floor\"\n"
                     "screenshot \"" + Shot("help.png") + "\"\n"
                     "click \"OK\"\n"
                     "wait gone \"Welcome to the casino floor\"\n"
                     "click id 1500\n"
                     "wait window \"Account Statement\"\n"
                     "click \"Quit\"\n"
                     "wait gone \"Account Statement\"\n"
                     "click id 1503\n"
                     "wait window \"Sound and Music\"\n"
                     "click \"Cancel\"\n"
                     "wait gone \"Sound and Music\"\n"
                     "wait enabled id 1500\n"
                     "quit 0\n"),
            0);
  std::string tree = Tree();
  // The space after the number keeps a longer id from matching: "id=500 " is not found in "id=5001
  // ".
  for (int id = 500; id <= 510; ++id) EXPECT_TRUE(HasLine(tree, "id=" + std::to_string(id) + " ")) << id;
  EXPECT_TRUE(HasLine(tree, "id=510 rect=428,250,"));  // eleven games: the last one alone in the middle
}

// No server is started, yet the lobby and the test control must work. The control shows \"Test
// game 0\" here, where it shows \"Test game 1\" with a server. Leaving is tried twice: No returns
// to the lobby and Yes ends the floor with code 0.
TEST_F(Floor, WithoutAServerTheGamesAreStillOffered) {
  url_ = "http://127.0.0.1:9";  // nothing listens there
  // Waits for button 510 instead of an enabled 1500, which stays disabled without a server. The
  // first dump is taken before the click on 201, while the connection message is still on the
  // screen.
  ASSERT_EQ(RunFloor("timeout 60000\n"
                     "wait enabled id 201\n"
                     "dump \"" + (dir_ / "startup.txt").string() + "\"\n"
                     "click id 201\n"
                     "wait window id 510\n"
                     "wait idle\n"
                     "dump \"" + (dir_ / "tree.txt").string() + "\"\n"
                     "click id 510\n"
                     "wait window \"Test game 0\"\n"
                     "click \"Test game 0\"\n"
                     "wait window id 510\n"
                     "click id 1502\n"
                     "wait window \"No\"\n"
                     "click \"No\"\n"
                     "wait gone \"No\"\n"
                     "click id 1502\n"
                     "wait window \"Yes\"\n"
                     "click \"Yes\"\n"),  // the floor ends by itself
            0);
  // The position and both states are matched in one piece, so the button must be shown in its
  // place but disabled.
  EXPECT_TRUE(HasLine(Tree(), "id=1500 rect=726,225,798,289 visible=1 enabled=0"));
  EXPECT_TRUE(HasLine(Read(dir_ / "startup.txt"), "We could not connect to the casino server."));
}

// One start has three things to do: apply a patch, add a button from a fetched description, and
// fetch the game behind that button when it is clicked.
TEST_F(Floor, AppliesAPatchAddsAButtonAndFetchesTheMissingGame) {
  fs::create_directories(files_ / "patches");
  fs::copy_file(kInstall / "server/files/patches/patch7_4.exe", files_ / "patches/patch7_4.exe");
  Write(files_ / "patches/patch7_4.txt", "Patch 7, version 4\n");
  // The package's name comes from the control's: PkgGame.ocx in the description below is looked
  // for as p_PkgGame_ENG.exe.
  fs::copy_file(FLOOR_TEST_PACKAGE, files_ / "p_PkgGame_ENG.exe");
  WriteDescription(files_ / "newgame.bmp", "PkgGame.ocx", "Packaged Game", 1);
  // The two lists run in parallel, and the last digit of a version entry is the quit digit: 21 is
  // patch 3 at version 2 with quit, 40 is patch 7 at version 4 without. Patch 7 alone is due here,
  // so the floor stays open.
  StartServer("establish.sPatches = 3 7\nestablish.sPvers = 21 40\nestablish.sDldir = {base}/files/patches/\n"
              "establish.sBtnf1 = {base}/files/newgame.bmp\nestablish.sBtnv1 = 1\nestablish.sBtne1 = PkgGame.ocx\n");
  // Records patch 3 at the version offered, so it must be passed over; were it applied, its quit
  // digit would end the floor before the script is through.
  Write(install_ / "Halvane.ini", "[PatchesSLC]\r\nPatch3=2\r\n");
  ASSERT_EQ(RunFloor("timeout 60000\n"
                     "wait enabled id 201\n"
                     "click id 201\n"
                     "wait enabled id 1500\n"
                     "wait window id 511\n"
                     "click id 511\n"
                     "wait window \"Test game 1\"\n"
                     "quit 0\n"),
            0);
  // The new patch has to be recorded without disturbing the entry that was there.
  std::string ini = Read(install_ / "Halvane.ini");
  EXPECT_NE(ini.find("Patch7=4"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Patch3=2"), std::string::npos) << ini;
  // The fetched newgame.bmp is stored as description 011, which is what gives the lobby its button
  // 511.
  EXPECT_TRUE(fs::exists(install_ / "Bitmaps/Halvane/Games/011.idx"));
  EXPECT_TRUE(fs::exists(install_ / "PkgGame.ocx"));
}

TEST_F(Floor, AQuitDigitEndsTheFloorForThePatch) {
  fs::create_directories(files_ / "patches");
  fs::copy_file(kInstall / "server/files/patches/patch7_4.exe", files_ / "patches/patch7_4.exe");
  // Here 41 is version 4 with the quit digit 1, the counterpart of the 40 in the test before.
  StartServer("establish.sPatches = 7\nestablish.sPvers = 41\nestablish.sDldir = {base}/files/patches/\n");
  // No quit step: the floor ends by itself.
  EXPECT_EQ(RunFloor("timeout 60000\nwait window id 500\n"), 0);
  EXPECT_TRUE(fs::exists(install_ / "patch.exe"));
  // The patch goes on after the floor has ended.
  std::string ini;
  // The patch runs on its own by now, so its entry is polled for. Each try keeps the text it read,
  // and the check that follows shows that text if the wait runs out.
  casino::testing::WaitUntil([&] { return (ini = Read(install_ / "Halvane.ini")).find("Patch7=4") != std::string::npos; });
  EXPECT_NE(ini.find("Patch7=4"), std::string::npos) << ini;
}

// The test installation has no blackjack control: its button fetches the game's package from
// the server's download folder as the build fills it, checks its signature, installs it and
// opens the table. A game the server cannot supply ends in the download dialog's message.
TEST_F(Floor, AGameThatIsNotHereIsDownloadedCheckedInstalledAndOpened) {
  // If the control were already there, the table would open without any download and the test
  // would prove nothing.
  ASSERT_FALSE(fs::exists(install_ / "Ombrel.ocx"));
  // Only this game's package is put on the server; button 501 gets none, which is what makes its
  // download fail in the script.
  for (const char* name : {"p_Ombrel_ENG.exe", "p_Ombrel_ENG.txt"})
    fs::copy_file(kInstall / "server/files" / name, files_ / name);
  fs::remove(install_ / "Ombrix.dll");  // the game's pack comes with it
  StartServer();
  // The failing game comes first, so the run also shows that the lobby recovers from a failed
  // download and can still fetch and open another game.
  ASSERT_EQ(RunFloor("timeout 60000\n"
                     "wait enabled id 201\n"
                     "click id 201\n"
                     "wait enabled id 1500\n"
                     "click id 501\n"
                     "wait window \"The file could not be downloaded from the casino. Please try again later.\"\n"
                     "screenshot \"" + Shot("not-supplied.png") + "\"\n"
                     "click \"OK\"\n"
                     "wait enabled id 1500\n"
                     "click id 500\n"
                     "wait enabled id 205\n"
                     "dump \"" + (dir_ / "tree.txt").string() + "\"\n"
                     "quit 0\n"),
            0);
  EXPECT_TRUE(fs::exists(install_ / "Ombrel.ocx"));
  EXPECT_TRUE(fs::exists(install_ / "Ombrix.dll"));
  // The files alone show the installation; the module in the dump shows that the control was
  // really loaded.
  EXPECT_TRUE(HasLine(Tree(), "module=Ombrel")) << Tree();
}

// The package is the same one that installs in the patch test; only the server's key differs, so
// the signature is the sole reason for the refusal.
TEST_F(Floor, APackageWithABadSignatureIsRefused) {
  fs::copy_file(FLOOR_TEST_PACKAGE, files_ / "p_PkgGame_ENG.exe");
  // Written straight into the installation, so button 511 exists without the server having to
  // offer a new game.
  WriteDescription(install_ / "Bitmaps/Halvane/Games/011.idx", "PkgGame.ocx", "Packaged Game", 1);
  // A server signing with a key other than the identity's.
  fs::path otherKey = dir_ / "other.key";
  Write(otherKey, "1111111111111111111111111111111111111111111111111111111111111111\n");
  // The empty first argument leaves the server's configuration at its defaults and changes the key
  // alone.
  StartServer("", otherKey.string());
  ASSERT_EQ(RunFloor("timeout 60000\n"
                     "wait enabled id 201\n"
                     "click id 201\n"
                     "wait window id 511\n"
                     "click id 511\n"
                     "wait window \"Error\"\n"
                     "dump \"" + (dir_ / "tree.txt").string() + "\"\n"
                     "screenshot \"" + Shot("refused.png") + "\"\n"
                     // The box moved aside by its frame shows the download dialog below it.
                     "drag 400 208 400 470\n"
                     "screenshot \"" + Shot("download.png") + "\"\n"
                     "click \"OK\"\n"
                     "wait window id 511\n"
                     "quit 0\n"),
            0);
  std::string tree = Tree();
  EXPECT_TRUE(HasLine(tree, "\"Error\""));
  // The dump is taken while the error box is up, so finding this title too shows that the download
  // dialog is still open beneath it.
  EXPECT_TRUE(HasLine(tree, "\"Downloading\""));
  EXPECT_TRUE(HasLine(tree, " KB\" id=1018"));
  // A refusal must leave neither the control nor comp.exe in the installation folder.
  EXPECT_FALSE(fs::exists(install_ / "PkgGame.ocx"));
  EXPECT_FALSE(fs::exists(install_ / "comp.exe"));
}

// The same key is pressed twice in different states. With the game open, the control answers by
// changing its caption to \"Test game Escape\"; back in the lobby, the key makes button 510
// disappear from view while the floor keeps running until the quit step.
TEST_F(Floor, EscapeGoesToTheOpenGameAndOtherwiseMinimisesTheLobby) {
  url_ = "http://127.0.0.1:9";
  ASSERT_EQ(RunFloor("timeout 60000\n"
                     "wait enabled id 201\n"
                     "click id 201\n"
                     "wait window id 510\n"
                     "click id 510\n"
                     "wait window \"Test game 0\"\n"
                     "key ESCAPE\n"
                     "wait window \"Test game Escape\"\n"
                     "click \"Test game Escape\"\n"
                     "wait window id 510\n"
                     "key ESCAPE\n"
                     "wait gone id 510\n"
                     "quit 0\n"),
            0);
}

TEST_F(Floor, AnExternalGameProgramGetsItsIdAndVariant) {
  // The program writes its arguments once the floor that started it has ended: it runs on.
  Write(install_ / "Extern.exe",
        "#!/bin/sh\nwhile kill -0 $PPID 2>/dev/null; do sleep 0.05; done\n"
        "echo \"$@\" > \"$(dirname \"$0\")/args.txt\"\n");
  // The file is written as plain text and needs the execute permission before the floor can start
  // it.
  fs::permissions(install_ / "Extern.exe", fs::perms::owner_all);
  // The description names an .exe where other games name an .ocx, so the click on 511 starts a
  // program and opens no table; the lobby must stay usable, as the help step checks.
  WriteDescription(install_ / "Bitmaps/Halvane/Games/011.idx", "Extern.exe", "External", 1);
  url_ = "http://127.0.0.1:9";
  ASSERT_EQ(RunFloor("timeout 60000\n"
                     "wait enabled id 201\n"
                     "click id 201\n"
                     "wait window id 511\n"
                     "click id 511\n"
                     "wait idle\n"
                     "click id 1501\n"  // the lobby stays and answers
                     "wait window \"Welcome to the casino floor\"\n"
                     "click \"OK\"\n"
                     "wait gone \"Welcome to the casino floor\"\n"
                     "quit 0\n"),
            0);
  // The program's line is whole once it ends with its newline.
  std::string args;
  // The shell creates the file before echo fills it, so mere existence is not enough; an empty or
  // unfinished text is read again.
  casino::testing::WaitUntil([&] { return !(args = Read(install_ / "args.txt")).empty() && args.back() == '\n'; });
  EXPECT_EQ(args, "99 0\n");
}
