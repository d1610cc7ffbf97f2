// The walk-through as a player uses it, through the real floor on the headless screen: from
// the lobby into the hall, the help button walking to the help desk, the blackjack button
// walking to the table where the game opens, the game closed and the player back at the
// table; the next start finds the player there again, and the exit button leads back to the
// lobby.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testsupport/FloorRun.h"

using casino::testing::FloorRun;

namespace {

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// The start-up dialog closed, the walk-through entered through the lobby's animation.
std::string EnterHall() {
  return "timeout 30000\nwait enabled id 201\nclick id 201\nwait gone id 201\nwait window id 500\nwait idle\n"
         "click 110 500\nwait window \"VR Window\"\nwait idle\n";
}

// The blackjack button walks to the table's south station (45, 17).
constexpr int kBlackjackX = 45 * 64 + 32, kBlackjackY = 17 * 64 + 32;

TEST(WalkThrough, WalksToHelpAndToBlackjackPlaysAndComesBackToTheTable) {
  FloorRun run("walk-through");
  run.AddBuiltGame("Ombrel.ocx");
  run.NoServer();
  std::string s = EnterHall();
  s += "screenshot " + Quote(run.Shot("walk-hall-lobby.png").string()) + "\n";
  // Help: the walk to the desk opens the help; the player stays there.
  s += "click id 600\nwait enabled \"OK\"\nwait idle\nclick \"OK\"\nwait gone \"OK\"\nwait idle\n";
  // Blackjack: the walk to the table opens the game, here without a server.
  s += "click id 500\nwait window id 1193\nwait enabled \"Connect\"\nclick \"Cancel\"\nwait gone \"Connect\"\nwait idle\n";
  s += "screenshot " + Quote(run.Shot("walk-blackjack-open.png").string()) + "\n";
  s += "click id 1037\nwait gone id 1037\nwait window \"VR Window\"\nwait idle\n";
  s += "screenshot " + Quote(run.Shot("walk-back-at-blackjack.png").string()) + "\n";
  // The arrow keys turn the player on the spot toward the table.
  for (int i = 0; i < 12; ++i) s += "key LEFT\n";
  s += "wait idle\nscreenshot " + Quote(run.Shot("walk-turned-to-the-table.png").string()) + "\n";
  s += "quit 0\n";
  ASSERT_EQ(run.RunFloor(s, 150), 0);
  // Where the table's arrival left the player: the centre of the station's cell.
  const std::string misc = run.RegistryValues("Misc");
  EXPECT_NE(misc.find("xPlayer=" + std::to_string(kBlackjackX) + "\n"), std::string::npos) << misc;
  EXPECT_NE(misc.find("yPlayer=" + std::to_string(kBlackjackY) + "\n"), std::string::npos) << misc;

  // The next start: the engine loads anew and the view puts the player where they were; a
  // right click opens the game where the player stands; the exit button returns to the
  // lobby, and leaving keeps the place.
  std::string again = EnterHall();
  again += "screenshot " + Quote(run.Shot("walk-restored.png").string()) + "\n";
  // A right click opens the game at once, without a step.
  again += "rclick id 500\nwait window id 1193\nwait enabled \"Connect\"\nclick \"Cancel\"\nwait gone \"Connect\"\n"
           "wait idle\nclick id 1037\nwait gone id 1037\nwait window \"VR Window\"\nwait idle\n";
  again += "click id 601\nwait window id 1500\nwait gone \"VR Window\"\nwait idle\nquit 0\n";
  ASSERT_EQ(run.RunFloor(again, 100), 0);
  const std::string after = run.RegistryValues("Misc");
  EXPECT_NE(after.find("xPlayer=" + std::to_string(kBlackjackX) + "\n"), std::string::npos) << after;
  EXPECT_NE(after.find("yPlayer=" + std::to_string(kBlackjackY) + "\n"), std::string::npos) << after;
}

// Without the engine library a box (caption "Casino Hall") says so and the lobby stays.
TEST(WalkThrough, WithoutTheEngineTheLobbyStaysAndSaysWhy) {
  FloorRun run("walk-no-engine");
  run.NoServer();
  std::filesystem::remove(run.install / "Norrow1.dll");
  std::string s = EnterHall().substr(0, EnterHall().find("wait window \"VR Window\""));
  s += "wait window \"Casino Hall\"\nclick \"OK\"\nwait gone \"Casino Hall\"\nwait enabled id 500\nquit 0\n";
  ASSERT_EQ(run.RunFloor(s, 60), 0);
}

// Without the fast-blit library the chooser says so and stays, with no view and its exit
// button, which leads back to the lobby; a game button walks nowhere.
TEST(WalkThrough, WithoutTheBlitLibraryTheChooserStaysWithItsExitButton) {
  FloorRun run("walk-no-wing");
  run.NoServer();
  std::filesystem::remove(run.install / "wing32.dll");
  std::string s = EnterHall().substr(0, EnterHall().find("wait window \"VR Window\""));
  s += "wait window \"Casino Hall\"\nclick \"OK\"\nwait gone \"Casino Hall\"\n"
       "wait window \"Casino 3D Game Chooser Window\"\nwait idle\n";
  const std::string dump = (run.dir / "no-view.txt").string();
  s += "click id 506\nwait idle\ndump " + Quote(dump) + "\n";
  s += "click id 601\nwait window id 1500\nwait idle\nquit 0\n";
  ASSERT_EQ(run.RunFloor(s, 60), 0);
  const std::string tree = casino::testing::ReadFile(dump);
  EXPECT_EQ(tree.find("VR Window"), std::string::npos) << tree;
  EXPECT_NE(tree.find("id=601"), std::string::npos) << tree;
}

}  // namespace
