// The test control opened by the floor itself: the program on the headless
// screen against its own casino-server, the control installed as the eleventh
// game, opened from the lobby, a player logged in through the real log-in
// dialog, the purchase dialog opened and cancelled, and closed again with its
// Exit button (the control asks, the floor destroys it).
#include <gtest/gtest.h>

#include <string>

#include "testsupport/FloorRun.h"

using casino::testing::FloorRun;
using casino::testing::ReadFile;

TEST(FwFloor, TheFloorOpensTheTestControlAndClosesItAgain) {
  FloorRun run("fw-floor");
  run.AddGame(10, FRAMEWORK_TEST_CONTROL, "FrameTest.ocx", "Frame Test");
  ASSERT_TRUE(run.StartServer()) << run.error;
  // A player with money, made through the server's administration program.
  ASSERT_TRUE(run.CreatePlayer("ann", "secret1", 2345));

  // The control opens the library's log-in dialog: name and password typed, Log
  // In pressed; Buy opens the purchase dialog, Esc closes it again.
  const auto open = run.dir / "open.txt", login = run.dir / "login.txt",
             closed = run.dir / "closed.txt";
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
  // Opening and cancelling the purchase moved none of the player's money.
  EXPECT_EQ(run.Balance("ann"), "23.45");
  // The control left with the player's split of the 23 dollars logged in: 2 x
  // $10 and 3 x $1.
  EXPECT_EQ(run.RegistryValues("User_ann"), "Chip10=2\nChip1=3\nChip5=0\n");
  EXPECT_FALSE(after.empty());
  EXPECT_EQ(after.find("module=FrameTest.ocx"), std::string::npos) << after;
}
