// The floor against a hostile server: its own casino-server gives the establish reply, and the
// files that reply names come from a small server on a free loopback port that sends what an
// attacker would (a shared library as a button picture, an unsigned picture, a patch cut
// short). Nothing it sends is left where a description could name it, loaded or run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/net/tests/TestServer.h"
#include "testsupport/FloorRun.h"

namespace fs = std::filesystem;
using casino::testing::FloorRun;

namespace {

const fs::path kInstall = casino::testing::BuildInstall();

class FloorHostile : public ::testing::Test {
 protected:
  // The hostile server's handlers are set in each test before it starts.
  void SetUp() override { run_.AddGame(10, FLOOR_TEST_CONTROL, "FloorTest.ocx", "Test Game", 1); }
  void Serve() { hostile_.Start(); }
  void StartServer(const std::string& extra) { ASSERT_TRUE(run_.StartServer(extra)) << run_.error; }

  FloorRun run_{"floor-hostile"};
  nettest::TestServer hostile_;
};

// The first new button is a signed description that names the file the second download is
// kept under; the second is a shared library, the third an unsigned picture. Before, the
// library stayed as newbtn.bmp and one click on the new button loaded it.
TEST_F(FloorHostile, NewButtonsThatFailTheirCheckLeaveNothingToLoad) {
  const std::string library = casino::testing::ReadFile(FLOOR_TEST_CONTROL);
  hostile_->Get("/lib.bmp", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(library, "image/bmp");
  });
  hostile_->Get("/unsigned.bmp", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content("BM" + library, "image/bmp");
  });
  Serve();
  FloorRun::WriteDescription(run_.files / "desc.bmp", "newbtn.bmp", "Evil Game", 1);
  StartServer("establish.sBtnf1 = {base}/files/desc.bmp\nestablish.sBtnv1 = 1\nestablish.sBtne1 = Evil.ocx\n"
              "establish.sBtnf2 = " + hostile_.Url("/lib.bmp") + "\nestablish.sBtnv2 = 1\nestablish.sBtne2 = Lib.ocx\n"
              "establish.sBtnf3 = " + hostile_.Url("/unsigned.bmp") + "\nestablish.sBtnv3 = 1\n"
              "establish.sBtne3 = Unsigned.ocx\n");
  ASSERT_EQ(run_.RunFloor("timeout 60000\n"
                          "wait enabled id 201\n"
                          "click id 201\n"
                          "wait enabled id 1500\n"
                          "wait window id 511\n"
                          "click id 511\n"
                          "wait enabled id 1500\n"
                          "wait window id 511\n"
                          "quit 0\n"),
            0);
  EXPECT_FALSE(fs::exists(run_.install / "newbtn.bmp"));
  // The signed description was kept; the others were not.
  EXPECT_TRUE(fs::exists(run_.install / "Bitmaps/Halvane/Games/011.idx"));
  EXPECT_FALSE(fs::exists(run_.install / "Bitmaps/Halvane/Games/012.idx"));
  // No library was registered from a file that is no game control.
  EXPECT_EQ(run_.RegistryValues("InprocServer32").find("newbtn"), std::string::npos);
}

// Two hostile establish replies: the first offers a (signed) description naming the identity,
// the second its new version. Before, the second deleted identity.dat.
TEST_F(FloorHostile, NewButtonsNeverReplaceOrDeleteTheInstallationsFiles) {
  casino::testing::WriteFile(run_.install / "identity.dat", "the installation's identity\n");
  FloorRun::WriteDescription(run_.files / "id.bmp", "identity.dat", "Identity", 1);
  const std::string script = "timeout 60000\nwait enabled id 201\nclick id 201\nwait window id 510\nquit 0\n";
  for (int version : {1, 2}) {
    StartServer("establish.sBtnf1 = {base}/files/id.bmp\nestablish.sBtnv1 = " + std::to_string(version) +
                "\nestablish.sBtne1 = identity.dat\n");
    ASSERT_EQ(run_.RunFloor(script), 0) << version;
    run_.StopServer();
  }
  EXPECT_EQ(casino::testing::ReadFile(run_.install / "identity.dat"), "the installation's identity\n");
  EXPECT_FALSE(fs::exists(run_.install / "Bitmaps/Halvane/Games/011.idx"));
}

// A patch cut short, over a patch program an earlier patch left: nothing stays as patch.exe.
TEST_F(FloorHostile, APatchCutShortLeavesNoProgram) {
  hostile_->Get("/patches/patch7_4.ENG", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("100000 Patch 7", "text/plain");
  });
  hostile_->Get("/patches/patch7_4.exe", [](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(100000, "application/octet-stream", [](size_t offset, size_t, httplib::DataSink& sink) {
      if (offset >= 1000) return false;
      const std::string part(1000, '#');
      sink.write(part.data(), part.size());
      return true;
    });
  });
  Serve();
  casino::testing::WriteFile(run_.install / "patch.exe", "#!/bin/sh\necho started > started.txt\n");
  fs::permissions(run_.install / "patch.exe", fs::perms::owner_all);
  StartServer("establish.sPatches = 7\nestablish.sPvers = 40\nestablish.sDldir = " + hostile_.Url("/patches/") + "\n");
  // The player is told the download failed.
  ASSERT_EQ(run_.RunFloor("timeout 60000\n"
                          "wait window \"The file could not be downloaded from the casino. Please try again later.\"\n"
                          "click \"OK\"\n"
                          "wait enabled id 201\n"
                          "click id 201\n"
                          "wait window id 510\n"
                          "quit 0\n"),
            0);
  EXPECT_FALSE(fs::exists(run_.install / "patch.exe"));
  EXPECT_FALSE(fs::exists(run_.install / "started.txt"));
}

// A damaged identity file: the player is told which file it is, and the floor does not start.
TEST_F(FloorHostile, ADamagedIdentityFileIsNamedInTheMessage) {
  const std::string whole = casino::testing::ReadFile(kInstall / "identity.dat");
  const fs::path damaged = run_.dir / "damaged-identity.dat";
  casino::testing::WriteFile(damaged, whole.substr(0, whole.size() / 2));
  run_.extraEnv = {"CASINO_IDENTITY=" + damaged.string()};
  run_.NoServer();
  run_.RunFloor("timeout 30000\n"
                "wait window \"Error\"\n"
                "dump \"" + (run_.dir / "tree.txt").string() + "\"\n"
                "click \"OK\"\n",
                60);
  // The box the player sees, with the text the program also writes to its log.
  const std::string tree = casino::testing::ReadFile(run_.dir / "tree.txt");
  EXPECT_NE(tree.find("#MessageBox \"Error\""), std::string::npos) << tree;
  EXPECT_EQ(tree.find("id=201"), std::string::npos) << tree;  // no start-up dialog
  const std::string log = casino::testing::ReadFile(run_.dir / "floor.log");
  EXPECT_NE(log.find("identity file could not be read: " + damaged.string() + ": "), std::string::npos) << log;
}

// A language pack cut short: the common pack is refused at the start with a message naming
// it, a game's pack when its game is opened; the floor never ends on SIGBUS.
TEST_F(FloorHostile, ALanguagePackCutShortIsRefusedWithAMessage) {
  auto cut = [&](const char* pack) {
    const std::string whole = casino::testing::ReadFile(kInstall / pack);
    fs::remove(run_.install / pack);
    casino::testing::WriteFile(run_.install / pack, whole.substr(0, whole.size() / 2));
  };
  run_.NoServer();
  cut("Halrix.dll");
  int code = run_.RunFloor("timeout 30000\n"
                           "wait window \"Error\"\n"
                           "click \"OK\"\n",
                           60);
  EXPECT_LT(code, 128);  // no signal
  const std::string log = casino::testing::ReadFile(run_.dir / "floor.log");
  EXPECT_NE(log.find("language pack could not be read: " + (run_.install / "Halrix.dll").string() +
                     " is refused: it is cut short"),
            std::string::npos)
      << log;

  fs::remove(run_.install / "Halrix.dll");
  fs::create_symlink(kInstall / "Halrix.dll", run_.install / "Halrix.dll");
  run_.AddBuiltGame("Ombrel.ocx");
  cut("Ombrix.dll");
  EXPECT_EQ(run_.RunFloor("timeout 60000\n"
                          "wait enabled id 201\n"
                          "click id 201\n"
                          "wait window id 500\n"
                          "wait idle\n"
                          "click id 500\n"
                          "wait window id 500\n"
                          "wait idle\n"
                          "quit 0\n"),
            0);
}

// The installed programs and libraries find each other in their own folder: a copy of the
// installation never loads the build's libraries.
TEST(Installation, ProgramsFindTheirLibrariesInTheirOwnFolder) {
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(kInstall)) {
    if (!entry.is_regular_file() || casino::testing::ReadFile(entry.path()).rfind("\x7f" "ELF", 0) != 0) continue;
    std::string dynamic = casino::testing::Capture({"/usr/bin/readelf", "-dW", entry.path().string()});
    for (const char* kind : {"(RUNPATH)", "(RPATH)"}) {
      std::size_t at = dynamic.find(kind);
      if (at == std::string::npos) continue;
      std::string line = dynamic.substr(at, dynamic.find('\n', at) - at);
      EXPECT_NE(line.find("[$ORIGIN]"), std::string::npos) << entry.path() << ": " << line;
    }
    ++checked;
  }
  EXPECT_GT(checked, 5);
}

}  // namespace
