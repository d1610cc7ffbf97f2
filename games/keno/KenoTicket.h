#pragma once
// What a keno ticket holds, without its window: forty numbers from its first index, each
// marked by the player and shown drawn during a playback, the counts the free payout reads and
// its part of the request. Indexes are of the whole table (0 to 79, number = index + 1).
#include <optional>
#include <string>

namespace casino::keno {

class KenoTicket {
 public:
  static constexpr int kCount = 40;
  explicit KenoTicket(int firstIndex) : first_(firstIndex) {}

  int FirstIndex() const { return first_; }
  bool Holds(int index) const { return index >= first_ && index < first_ + kCount; }
  // The number under a client point: cells of cellWidth × cellHeight from a 1-pixel margin, in
  // the client rectangle shrunk by 1 pixel each side; -1 off the cells (below the fourth row).
  static int HitTest(int x, int y, int clientWidth, int clientHeight, int cellWidth, int cellHeight,
                     int firstIndex);

  // False (nothing changes) when the number already has that state or is not on this ticket.
  // Unmarking also clears the drawn state, as the window restores the cell.
  bool SetMark(int index, bool mark);
  bool IsMarked(int index) const { return Holds(index) && marked_[index - first_]; }
  bool IsDrawn(int index) const { return Holds(index) && drawn_[index - first_]; }
  void ClearCell(int index);
  void Clear();
  // True when the number is newly shown drawn (a number is recoloured once per draw).
  bool ShowDrawn(int index);

  // "iX3=1&iX17=1" for the marked numbers ascending; "" with none.
  std::string GetQueryPart() const;
  int GetMarkCount() const;
  int GetDrawnCount() const;
  int GetCatchCount() const;  // marked and drawn

 private:
  int first_;
  bool marked_[kCount] = {};
  bool drawn_[kCount] = {};
};

// The two tickets of the table (numbers 1 to 40 and 41 to 80) as the control keeps them.
struct KenoTickets {
  KenoTicket ticket[2]{KenoTicket(0), KenoTicket(40)};

  int Marks() const { return ticket[0].GetMarkCount() + ticket[1].GetMarkCount(); }
  // A click's toggle: the count of marks on both tickets that WM_TICKET_CHANGED carries, or
  // nothing when no number changed.
  std::optional<int> SetMark(int index, bool mark);
  // Clearing one ticket reports 0, whatever the other holds.
  int Clear(int which);
  bool ShowDrawn(int index);
  // The request's ticket part: "&" and both tickets' parts joined by one "&"; "" without marks.
  std::string QueryPart() const;

  // What the free payout reads.
  int Spots() const { return Marks(); }
  int Catches() const { return ticket[0].GetCatchCount() + ticket[1].GetCatchCount(); }
  int Top() const { return ticket[0].GetDrawnCount(); }
  int Bottom() const { return ticket[1].GetDrawnCount(); }
};

}  // namespace casino::keno
