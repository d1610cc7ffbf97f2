/*
 * Moves a payment dialog between its two pages. ApplyOutcome carries out the step PaymentOk
 * decided, by page switches, pane text and field updates or by ending the dialog. ShowPage2 asks
 * Page2Groups which optional controls the current reply wants before it shows them.
 */
#pragma once
// The second page both payment dialogs share: its groups, each shown when the current
// reply asks for it.
#include "platform/base/Time.h"
#include "platform/controls/Afx.h"
#include "platform/ui/Window.h"
#include "services/CashierLogic.h"

namespace cashier {

inline void ShowPage2(CWnd* dialog, Net& net, bool show) {
  // The order must match Page2Groups, since want[g] decides over kGroups[g]: address, e-mail,
  // phone, birth, mother.
  static const std::initializer_list<int> kGroups[5] = {
      {220, 221, 222, 238, 223, 210, 246, 211, 212, 213, 214}, {202, 215}, {204, 216}, {208, 225}, {209, 226}};
  bool want[5] = {true, true, true, true, true};
  if (show) Page2Groups(net, want);
  // Hiding ignores `want`, so groups shown for an earlier reply disappear as well.
  for (int g = 0; g < 5; ++g)
    if (!show || want[g])
      for (int id : kGroups[g])
        if (CWnd* item = dialog->GetDlgItem(id)) item->ShowWindow(show ? SW_SHOW : SW_HIDE);
  if (show)
    if (CWnd* quit = dialog->GetDlgItem(203)) quit->EnableWindow(FALSE);
}

// What a payment dialog does after its OK was decided.
template <class Dialog>
void ApplyOutcome(Dialog& d, CRichEditCtrl& pane, const Payment& p, const Outcome& o) {
  // RDW_UPDATENOW paints before the call returns; the pause below handles no messages, so a
  // repaint left in the queue would come too late.
  constexpr UINT kNow = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN;
  switch (o.step) {
    case Step::Stay: d.UpdateData(FALSE); break;
    case Step::ToPage2:
      d.UpdateData(FALSE);
      d.ShowWindow(SW_HIDE);
      d.RedrawWindow(nullptr, nullptr, kNow);
      if (HWND parent = ::GetParent(d.m_hWnd)) ::RedrawWindow(parent, nullptr, nullptr, kNow);
      ::Sleep(300);
      d.ShowFirstDialog(FALSE);
      d.ShowSecondDialog(TRUE);
      pane.SetWindowText(p.pane);
      d.ShowWindow(SW_SHOW);
      break;
    case Step::Page1:
      pane.SetWindowText(p.pane);
      d.ShowSecondDialog(FALSE);
      d.ShowFirstDialog(TRUE);
      d.UpdateData(FALSE);
      break;
    case Step::Page2:
      pane.SetWindowText(p.pane);
      d.ShowFirstDialog(FALSE);
      d.ShowSecondDialog(TRUE);
      d.UpdateData(FALSE);
      break;
    case Step::End: d.EndDialog(o.result); break;
  }
}

}  // namespace cashier
