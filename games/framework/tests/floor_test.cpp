// The test control opened by the floor itself: the program on the headless
// screen against its own casino-server, the control installed as the eleventh
// game, opened from the lobby, a player logged in through the real log-in
// dialog, the purchase dialog opened and cancelled, chips dragged from the rack
// to the spot, a round of the server's test game played with the game button
// through the round worker, and closed again with its Exit button (the control
// asks, the floor destroys it). The ledger, the player's saved chips and the
// rack agree afterwards.
#include <gtest/gtest.h>

#include <string>
#include <regex>

#include "testsupport/FloorRun.h"

using casino::testing::FloorRun;
using casino::testing::ReadFile;

TEST(FwFloor, TheFloorOpensTheTestControlAndClosesItAgain) {
  FloorRun run("fw-floor");
  run.AddGame(10, FRAMEWORK_TEST_CONTROL, "FrameTest.ocx", "Frame Test");
  ASSERT_TRUE(run.StartServer("", {"--test-game"})) << run.error;
  // A player with money, made through the server's administration program.
  ASSERT_TRUE(run.CreatePlayer("ann", "secret1", 2345));

  // The control opens the library's log-in dialog: name and password typed, Log
  // In pressed; Buy opens the purchase dialog, Esc closes it again.
  const auto open = run.dir / "open.txt", login = run.dir / "login.txt",
             closed = run.dir / "closed.txt", bet = run.dir / "bet.txt";
  // The rack (572, 234 on the table) holds 2 x $10 and 3 x $1: the top chip of
  // each is dragged onto the spot (368, 228, 58 x 72), $11 in all.
  ASSERT_EQ(run.RunFloor(
                "timeout 30000\n"
                "wait enabled id 201\n"
                "click id 201\n"
                "wait window id 510\n"
                "click id 510\n"
                "wait enabled id 205\n"
                "dump \"" +
                login.string() +
                "\"\n"
                "screenshot \"" +
                run.Shot("framework-login.png").string() +
                "\"\n"
                "click id 204\n"
                "key ctrl+A BACK\n"
                "type \"ann\"\n"
                "click id 205\n"
                "type \"secret1\"\n"
                "click id 201\n"
                "wait gone id 205\n"
                "wait window \"Welcome, ann.\"\n" // the server's greeting in
                                                  // the skinned box
                "screenshot \"" +
                run.Shot("framework-welcome.png").string() +
                "\"\n"
                "click \"OK\"\n"
                "wait enabled id 1035\n"
                "screenshot \"" +
                run.Shot("framework-logged-in.png").string() +
                "\"\n"
                "click id 1035\n"
                "wait enabled id 217\n"
                "screenshot \"" +
                run.Shot("framework-buy.png").string() +
                "\"\n"
                "key ESCAPE\n"
                "wait gone id 217\n"
                "wait enabled id 1036\n" // a balance logged in enables Cash-out
                "drag 652 394 397 264\n"
                "drag 737 313 397 264\n"
                "wait enabled id 1043\n" // chips on the spot enable Play
                "dump \"" +
                bet.string() +
                "\"\n"
                "screenshot \"" +
                run.Shot("framework-bet.png").string() +
                "\"\n"
                "click id 1043\n"
                "wait idle\n" // the round's thread has ended, its result shown
                "screenshot \"" +
                run.Shot("framework-round.png").string() +
                "\"\n"
                "wait enabled id 1037\n"
                "dump \"" +
                open.string() +
                "\"\n"
                "click id 1037\n"
                "wait gone id 1037\n"
                "wait enabled id 510\n"
                "dump \"" +
                closed.string() +
                "\"\n"
                "quit 0\n"),
            0);

  // Open: the control's own windows, its toolbar among them; closed: none of
  // them is left.
  const std::string opened = ReadFile(open), after = ReadFile(closed);
  EXPECT_NE(opened.find("module=FrameTest.ocx"), std::string::npos) << opened;
  EXPECT_NE(opened.find("id=1037 "), std::string::npos) << opened;
  EXPECT_NE(ReadFile(login).find("id=204 "), std::string::npos)
      << ReadFile(login); // the real log-in dialog
  // During the round the spot held the chips and the game button was enabled;
  // afterwards it is disabled until the next bet.
  const std::regex play("\"Play\" id=1043 rect=\\S+ visible=1 enabled=([01])");
  std::smatch p;
  const std::string bets = ReadFile(bet);
  ASSERT_TRUE(std::regex_search(bets, p, play)) << bets;
  EXPECT_EQ(p[1], "1");
  ASSERT_TRUE(std::regex_search(opened, p, play)) << opened;
  EXPECT_EQ(p[1], "0");
  // The server booked one round of $11: lost, or won back twice.
  const std::string ledger = run.Admin({"ledger", "ann"});
  EXPECT_NE(ledger.find("flip"), std::string::npos) << ledger;
  const std::string balance = run.Balance("ann");
  EXPECT_TRUE(balance == "12.45" || balance == "34.45") << balance;
  // The control left with the rack it ended the round with, which is the
  // ledger's balance in chips (the cents only in the money display).
  std::smatch m;
  const std::string chips = run.RegistryValues("User_ann");
  ASSERT_TRUE(std::regex_match(chips, m, std::regex("Chip10=(\\d+)\nChip1=(\\d+)\nChip5=(\\d+)\n"))) << chips;
  const int dollars = 10 * std::stoi(m[1]) + std::stoi(m[2]) + 5 * std::stoi(m[3]);
  EXPECT_EQ(std::to_string(dollars) + ".45", balance) << chips;
  EXPECT_FALSE(after.empty());
  EXPECT_EQ(after.find("module=FrameTest.ocx"), std::string::npos) << after;
}
