#pragma once
// A ticket of forty numbers on the keno table: the player marks and unmarks numbers with the
// mouse (a check drawn into the cell, in two halves), each change told to the control; during
// a draw the drawn numbers change colour. What it holds is the control's KenoTickets.
#include <string>

#include "games/framework/TableWnd.h"
#include "games/keno/KenoTicket.h"

class CKenoTicketWnd : public casino::framework::CTableWnd {
 public:
  // `tickets` holds this ticket's marks (the one whose first index is `firstIndex`) and the
  // other's, so a change reports the marks on both. The check picture's load result.
  BOOL Create(CWnd* control, int left, int top, int width, int height, int firstIndex, CDibBitmap* background,
              casino::keno::KenoTickets* tickets);

  int HitTest(int x, int y) const;
  // Marks or unmarks a number of this ticket (index 0 to 79); with animate, the mark sound
  // and the check drawn row by row. 1 when the number already had that state.
  int SetMark(int index, int mark, int animate);
  bool IsMarked(int index) const { return Ticket().IsMarked(index); }
  bool IsDrawn(int index) const { return Ticket().IsDrawn(index); }
  void Clear();
  void ClearCell(int index);
  // The number's printed digits in dark red when marked, dark blue when not; once per draw.
  void ShowDrawn(int index);
  std::string GetQueryPart() const { return Ticket().GetQueryPart(); }
  int GetMarkCount() const { return Ticket().GetMarkCount(); }
  int GetDrawnCount() const { return Ticket().GetDrawnCount(); }
  int GetCatchCount() const { return Ticket().GetCatchCount(); }
  int FirstIndex() const { return m_nFirst; }
  RECT CellRect(int index) const;  // window coordinates of a number of this ticket

 protected:
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;

 private:
  const casino::keno::KenoTicket& Ticket() const { return m_pTickets->ticket[m_nFirst ? 1 : 0]; }
  void Show(const RECT& r);
  void Report(int marks);
  void DrawCheck(const RECT& cell, bool animate);

  casino::keno::KenoTickets* m_pTickets = nullptr;
  int m_nFirst = 0;
  int m_nCellW = 0, m_nCellH = 0;
  CDibBitmap m_Check;
  POINT m_ptCheck{};
};
