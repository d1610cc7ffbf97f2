/*
 * Keeps the marked and drawn flags of two forty-number tickets and turns them into counts and
 * request text. Callers pass table-wide indexes; a ticket subtracts its first index only after
 * Holds has ruled out the other ticket's numbers. KenoTickets hands a number to the ticket that
 * holds it and joins what both report.
 */
#include "games/keno/KenoTicket.h"

namespace casino::keno {

int KenoTicket::HitTest(int x, int y, int clientWidth, int clientHeight, int cellWidth, int cellHeight,
                        int firstIndex) {
  if (cellWidth <= 0 || cellHeight <= 0) return -1;
  if (x < 1 || y < 1 || x >= clientWidth - 1 || y >= clientHeight - 1) return -1;
  // Taking off the margin first makes pixel 1 the start of column 0. With 43 by 37 cells the point
  // (65, 56) gives column 64 / 43 = 1 and row 55 / 37 = 1: index 11 on the first ticket, 51 on the
  // second.
  int column = (x - 1) / cellWidth, row = (y - 1) / cellHeight;
  if (row >= 4 || column >= 10) return -1;
  return column + row * 10 + firstIndex;
}

bool KenoTicket::SetMark(int index, bool mark) {
  if (!Holds(index) || marked_[index - first_] == mark) return false;
  if (mark) marked_[index - first_] = true;
  else ClearCell(index);
  return true;
}

void KenoTicket::ClearCell(int index) {
  if (!Holds(index)) return;
  marked_[index - first_] = drawn_[index - first_] = false;
}

void KenoTicket::Clear() {
  for (int i = 0; i < kCount; ++i) marked_[i] = drawn_[i] = false;
}

bool KenoTicket::ShowDrawn(int index) {
  if (!Holds(index) || drawn_[index - first_]) return false;
  drawn_[index - first_] = true;
  return true;
}

std::string KenoTicket::GetQueryPart() const {
  std::string part;
  for (int i = 0; i < kCount; ++i)
    if (marked_[i]) part += "iX" + std::to_string(first_ + i + 1) + "=1&";
  // Each number leaves a trailing "&", so one is dropped here; pop_back on an empty string would
  // be undefined.
  if (!part.empty()) part.pop_back();
  return part;
}

int KenoTicket::GetMarkCount() const {
  int n = 0;
  for (bool m : marked_) n += m;
  return n;
}

int KenoTicket::GetDrawnCount() const {
  int n = 0;
  for (bool d : drawn_) n += d;
  return n;
}

int KenoTicket::GetCatchCount() const {
  int n = 0;
  for (int i = 0; i < kCount; ++i) n += marked_[i] && drawn_[i];
  return n;
}

std::optional<int> KenoTickets::SetMark(int index, bool mark) {
  for (auto& t : ticket)
    if (t.Holds(index)) {
      if (!t.SetMark(index, mark)) return std::nullopt;
      return Marks();
    }
  return std::nullopt;
}

int KenoTickets::Clear(int which) {
  if (which == 0 || which == 1) ticket[which].Clear();
  return 0;
}

bool KenoTickets::ShowDrawn(int index) {
  for (auto& t : ticket)
    if (t.Holds(index)) return t.ShowDrawn(index);
  return false;
}

std::string KenoTickets::QueryPart() const {
  std::string a = ticket[0].GetQueryPart(), b = ticket[1].GetQueryPart();
  std::string joined = !a.empty() && !b.empty() ? a + "&" + b : a + b;
  return joined.empty() ? joined : "&" + joined;
}

}  // namespace casino::keno
