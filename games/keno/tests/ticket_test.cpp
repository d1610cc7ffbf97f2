// The keno tickets' cells, marks, drawn numbers and request part.
#include <gtest/gtest.h>

#include "games/keno/KenoTicket.h"

using namespace casino::keno;

TEST(KenoTicket, HitTestOverTheCells) {
  // A 430 × 151 ticket: cells of 43 × 37.
  struct { int x, y, first, index; } cases[] = {
      {1, 1, 0, 0},       {1, 1, 40, 40},     {43, 1, 0, 0},     {44, 1, 0, 1},    {428, 1, 0, 9},
      {1, 38, 0, 10},     {428, 148, 40, 79}, {0, 10, 0, -1},    {10, 0, 0, -1},   {429, 10, 0, -1},
      {10, 150, 0, -1},   // the last pixel row
      {10, 149, 0, -1},   // below the fourth row of cells
      {-5, -5, 0, -1},
  };
  for (auto c : cases) EXPECT_EQ(KenoTicket::HitTest(c.x, c.y, 430, 151, 43, 37, c.first), c.index) << c.x << "," << c.y;
  EXPECT_EQ(KenoTicket::HitTest(5, 5, 430, 151, 0, 0, 0), -1);
}

TEST(KenoTicket, MarksCountOverBothTickets) {
  KenoTickets t;
  EXPECT_EQ(t.SetMark(2, true), 1);
  EXPECT_EQ(t.SetMark(2, true), std::nullopt);  // already marked: nothing posted
  EXPECT_EQ(t.SetMark(45, true), 2);
  EXPECT_EQ(t.SetMark(16, true), 3);
  EXPECT_EQ(t.SetMark(2, false), 2);
  EXPECT_EQ(t.SetMark(2, false), std::nullopt);
  EXPECT_EQ(t.SetMark(80, true), std::nullopt);  // no such number
  EXPECT_EQ(t.SetMark(-1, true), std::nullopt);
  EXPECT_EQ(t.ticket[0].GetMarkCount(), 1);
  EXPECT_EQ(t.Clear(0), 0);  // reports 0 while ticket 2 still holds a mark
  EXPECT_EQ(t.Marks(), 1);
  for (int i = 0; i < 17; ++i) t.SetMark(i, true);  // no upper limit on marks
  EXPECT_EQ(t.Marks(), 18);
}

TEST(KenoTicket, QueryParts) {
  KenoTickets t;
  EXPECT_EQ(t.ticket[0].GetQueryPart(), "");
  EXPECT_EQ(t.QueryPart(), "");  // Top/Bottom: nothing follows the bet type
  t.SetMark(16, true);
  t.SetMark(2, true);
  EXPECT_EQ(t.ticket[0].GetQueryPart(), "iX3=1&iX17=1");
  EXPECT_EQ(t.QueryPart(), "&iX3=1&iX17=1");
  t.SetMark(79, true);
  t.SetMark(40, true);
  EXPECT_EQ(t.ticket[1].GetQueryPart(), "iX41=1&iX80=1");
  EXPECT_EQ(t.QueryPart(), "&iX3=1&iX17=1&iX41=1&iX80=1");
  t.Clear(0);
  EXPECT_EQ(t.QueryPart(), "&iX41=1&iX80=1");
}

TEST(KenoTicket, DrawnNumbersCatchesAndHalves) {
  KenoTickets t;
  for (int i : {0, 5, 41, 70}) t.SetMark(i, true);
  for (int i : {0, 1, 2, 41, 50, 51, 52, 53}) EXPECT_TRUE(t.ShowDrawn(i));
  EXPECT_FALSE(t.ShowDrawn(0));  // recoloured once per draw
  EXPECT_EQ(t.Spots(), 4);
  EXPECT_EQ(t.Catches(), 2);
  EXPECT_EQ(t.Top(), 3);
  EXPECT_EQ(t.Bottom(), 5);
  EXPECT_TRUE(t.ticket[0].IsDrawn(1));
  EXPECT_FALSE(t.ticket[0].IsMarked(1));
  EXPECT_FALSE(t.ticket[1].IsDrawn(1));  // not its number
  t.SetMark(41, false);  // the cell restored: neither marked nor drawn
  EXPECT_FALSE(t.ticket[1].IsDrawn(41));
  EXPECT_EQ(t.Catches(), 1);
  t.Clear(1);
  EXPECT_EQ(t.Bottom(), 0);
  EXPECT_EQ(t.Top(), 3);
}
