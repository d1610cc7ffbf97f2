// Keno as a player plays it: the floor on the headless screen against its own casino-server
// with stacked draws, keno opened from the lobby, a log-in through the real dialog, numbers
// clicked on the tickets, a $5 chip dragged onto the spot, each bet type played to its end,
// the money checked after each draw through the Cash-out dialog; and a reply that repeats a
// number, which closes the table with the error box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/FloorRun.h"

using casino::testing::FloorRun;
using casino::testing::ReadFile;
using casino::testing::WindowText;

namespace {

// The rack's $5 stack on the screen (its place 75, 210 in the rack at 548, 315): a press
// within the top chip of ten or more; the spot's chip point (the field at 632, 256).
constexpr int kFivesX = 643, kFivesTopChip = 460;
constexpr int kSpotX = 688, kSpotY = 287;

std::string Quote(const std::string& s) { return "\"" + s + "\""; }
std::string Numbers(int from, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += (s.empty() ? "" : ",") + std::to_string(from + i);
  return s;
}

class KenoFloor : public ::testing::Test {
 protected:
  void Line(const std::string& l) { script_ += l + "\n"; }
  std::string Dump(const std::string& name) {
    const std::string path = (run_.dir / (name + ".txt")).string();
    Line("dump " + Quote(path));
    return path;
  }
  void OpenAndLogIn() {
    for (const char* l : {"wait enabled id 201", "click id 201", "wait gone id 201", "wait window id 505", "wait idle",
                          "click id 505", "wait enabled id 205", "click id 204", "key ctrl+A BACK", "type \"ann\"",
                          "click id 205", "type \"secret1\"", "click id 201", "wait gone id 205",
                          "wait window \"You are logged in\"", "click \"OK\"", "wait gone \"You are logged in\"",
                          "wait enabled id 1035"})
      Line(l);
  }
  // A click on number n of its ticket (ticket 1 at 47, 34, ticket 2 at 47, 270; cells 43 x 37).
  void Mark(int n) {
    const int i = (n - 1) % 40;
    Line("click " + std::to_string(47 + (i % 10) * 43 + 22) + " " + std::to_string((n <= 40 ? 34 : 270) + (i / 10) * 37 + 19));
    Line("wait idle");
  }
  void BetFive() {
    Line("drag " + std::to_string(kFivesX) + " " + std::to_string(kFivesTopChip) + " " + std::to_string(kSpotX) + " " +
         std::to_string(kSpotY));
    Line("wait idle");
  }
  // The bet type pressed; the draw is over when Buy is enabled again.
  void Draw(int id, const std::string& shot = {}) {
    Line("wait enabled id " + std::to_string(id));
    if (!shot.empty()) Line("screenshot " + Quote(run_.Shot(shot + "-marked.png").string()));
    Line("click id " + std::to_string(id));
    if (!shot.empty()) Line("screenshot " + Quote(run_.Shot(shot + "-drawing.png").string()));
    Line("wait enabled id 1035");
    Line("wait idle");
  }
  // What the Cash-out dialog offers (the chips on the table), read and left.
  void CheckMoney() {
    Line("wait enabled id 1036");
    Line("click id 1036");
    Line("wait enabled \"Cash Out\"");
    Line("click id 1040");
    Line("type \"999999\"");
    Line("click \"OK\"");
    Line("wait idle");
    money_.push_back(Dump("money" + std::to_string(money_.size() + 1)));
    Line("key ESCAPE");
    Line("wait gone \"Cash Out\"");
    Line("wait enabled id 1035");
  }

  FloorRun run_{"keno-floor"};
  std::string script_ = "timeout 60000\n";
  std::vector<std::string> money_;
};

}  // namespace

// $500 from the operator, 100 x $5 chips; $5 on each draw:
//  1 Bet on 1, 2, 3, all drawn: 25 times the bet back;
//  2 High Roller on 41, drawn: 2.80 times;
//  3 Bet Against on 61 to 68, none drawn: 6 times;
//  4 Catch All on 1 and 2, neither drawn: nothing;
//  5 Top/Bottom with 7 balls in 1-40 and 13 in 41-80: the stake back.
TEST_F(KenoFloor, EachBetTypeKeepsTheBooksEqual) {
  run_.AddBuiltGame("Keno.ocx");
  const std::string stack = Numbers(1, 20) + "," + Numbers(41, 20) + "," + Numbers(1, 20) + "," + Numbers(3, 20) + "," +
                            Numbers(1, 7) + "," + Numbers(41, 13);
  ASSERT_TRUE(run_.StartServer("", {"--test-draws", stack})) << run_.error;
  ASSERT_TRUE(run_.CreatePlayer("ann", "secret1", 50000));
  OpenAndLogIn();
  const struct {
    int id;
    std::vector<int> marks;
  } draws[] = {{1043, {1, 2, 3}}, {1046, {41}}, {1044, {61, 62, 63, 64, 65, 66, 67, 68}}, {1045, {1, 2}}, {1047, {}}};
  int n = 0;
  for (const auto& d : draws) {
    for (int m : d.marks) Mark(m);
    BetFive();
    Draw(d.id, n == 0 ? "keno-floor" : "");
    if (n == 0) Line("screenshot " + Quote(run_.Shot("keno-floor-after-draw.png").string()));
    CheckMoney();
    ++n;
  }
  Line("click id 1037");
  Line("wait gone id 1037");
  Line("wait enabled id 505");
  Line("quit 0");
  ASSERT_EQ(run_.RunFloor(script_, 400), 0);

  const char* expect[] = {"620.00", "629.00", "654.00", "649.00", "649.00"};
  ASSERT_EQ(money_.size(), 5u);
  for (size_t i = 0; i < money_.size(); ++i) EXPECT_EQ(WindowText(ReadFile(money_[i]), 1040), expect[i]) << "draw " << i + 1;
  EXPECT_EQ(run_.Balance("ann"), "649.00");
  const std::string books = run_.Admin({"books"});
  EXPECT_NE(books.find("the books balance"), std::string::npos) << books;
}

// The server's reply repeats a drawn number: the error box, and the table closes back to the
// lobby; the server booked the draw, which the next log-in finds.
TEST_F(KenoFloor, AReplyRepeatingANumberClosesTheTable) {
  run_.AddBuiltGame("Keno.ocx");
  ASSERT_TRUE(run_.StartServer("", {"--test-draws", Numbers(1, 20), "--fault", "pair=iX2:1@keno#1"})) << run_.error;
  ASSERT_TRUE(run_.CreatePlayer("ann", "secret1", 50000));
  OpenAndLogIn();
  Mark(5);
  BetFive();
  Line("wait enabled id 1043");
  Line("click id 1043");
  Line("wait window \"Error\"");
  Line("screenshot " + Quote(run_.Shot("keno-floor-bad-reply.png").string()));
  Line("click \"OK\"");
  Line("wait gone id 1043");
  Line("wait enabled id 505");
  Line("quit 0");
  ASSERT_EQ(run_.RunFloor(script_, 200), 0);
  // Bet on 5 with 5 drawn: 2.75 times $5, $13.75 back.
  EXPECT_EQ(run_.Balance("ann"), "508.75");
}
