// The installation's completeness: every game the floor lists (its description files) has
// its control, pack, server module, table picture and help topic once it is built; a game
// not built yet is named and passes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "floor/FloorLogic.h"
#include "games/framework/ReplyReader.h"
#include "games/framework/testing/TestKit.h"
#include "games/tests/GameCheck.h"

namespace fs = std::filesystem;
using namespace gamecheck;

namespace {

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace

// The check itself: a whole game passes, each piece it lacks is named, a game whose control
// is not there is not built yet.
TEST(GamesCheck, ABuiltGameLackingAPieceIsNamed) {
  const std::vector<Registration> regs =
      ReadRegistrations("Ombrel.ocx Ombrix.dll black Bitmaps/Games/Ombrel/Ombrel.bmp 131179\n");
  ASSERT_EQ(regs.size(), 1u);
  struct {
    const char* absent;  // the file the installation lacks
    long help;
    bool serverAnswers;
    bool built;
    std::vector<std::string> missing;
  } cases[] = {
      {"", 131179, true, true, {}},
      {"Ombrel.ocx", 131179, true, false, {}},
      {"Ombrix.dll", 131179, true, true, {"its pack Ombrix.dll"}},
      {"Bitmaps/Games/Ombrel/Ombrel.bmp", 131179, true, true, {"its table picture Bitmaps/Games/Ombrel/Ombrel.bmp"}},
      {"", 131182, true, true, {"its help topic 131179"}},
      {"", 131179, false, true, {"its server module for \"black\""}},
  };
  for (const auto& c : cases) {
    Installation inst;
    const std::string absent = c.absent;
    inst.exists = [absent](const std::string& p) { return p != absent; };
    inst.helpTopics = {c.help};
    inst.serverAnswers = [&c](const std::string&) { return c.serverAnswers; };
    Verdict v = CheckGame("Ombrel.ocx", regs, inst);
    EXPECT_EQ(v.built, c.built) << c.absent;
    EXPECT_EQ(v.missing, c.missing) << c.absent;
  }
  Installation all;
  all.exists = [](const std::string&) { return true; };
  all.serverAnswers = [](const std::string&) { return true; };
  Verdict unregistered = CheckGame("Ride.ocx", regs, all);
  EXPECT_TRUE(unregistered.built);
  ASSERT_EQ(unregistered.missing.size(), 1u);
  EXPECT_EQ(HelpTopics("# note\ntopic 131182 Welcome\ntext topic 5\ntopic 131179 Blackjack rules\n"),
            (std::set<long>{131182, 131179}));
}

TEST(GamesCheck, EveryGameTheInstallationListsHasItsPieces) {
  const char* dir = std::getenv("CASINO_DIR");
  ASSERT_NE(dir, nullptr);
  const fs::path install = fs::canonical(dir);
  const std::vector<Registration> regs = ReadRegistrations(ReadAll(GAMES_LIST));
  ASSERT_FALSE(regs.empty());

  fwtest::GameServer server;
  ASSERT_EQ(server.Start({}), "");
  ASSERT_EQ(::chdir(install.c_str()), 0);
  fwtest::ClientProcess process;
  ASSERT_EQ(process.network->EstablishConnection(), 0);

  Installation inst;
  inst.exists = [&install](const std::string& p) { return fs::exists(install / p); };
  inst.helpTopics = HelpTopics(ReadAll(install / "Halvane.hlp"));
  inst.serverAnswers = [&process](const std::string& request) {
    // Any answer but the refusal of a request no module takes: a module's refusal of the
    // made-up session still shows that it is there.
    if (process.network->DoQuery(CString((request + "&sConn=none").c_str()), 0) != 1) return false;
    auto message = casino::framework::ReplyReader(process.network->GetResponse().str()).Text("sMsg");
    return !message || *message != "Unknown request.";
  };

  std::set<std::string> listed;
  for (const auto& e : fs::directory_iterator(install / "Bitmaps" / "Halvane" / "Games")) {
    if (e.path().extension() != ".idx") continue;
    const std::string data = ReadAll(e.path());
    halvane::GameIndex index =
        halvane::ParseGameIndex(reinterpret_cast<const unsigned char*>(data.data()), data.size());
    if (!index.fileName.empty()) listed.insert(index.fileName);
  }
  ASSERT_FALSE(listed.empty());
  for (const std::string& control : listed) {
    Verdict v = CheckGame(control, regs, inst);
    if (!v.built) {
      std::cout << "not built yet: " << control << "\n";
      continue;
    }
    for (const std::string& piece : v.missing) ADD_FAILURE() << control << " is built but lacks " << piece;
  }
  EXPECT_TRUE(listed.count("Ombrel.ocx"));
}
