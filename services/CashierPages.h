#pragma once
// The second page both payment dialogs share: its groups, each shown when the current
// reply asks for it.
#include "platform/ui/Wnd.h"
#include "services/CashierLogic.h"

namespace cashier {

inline void ShowPage2(CWnd* dialog, Net& net, bool show) {
  static const std::initializer_list<int> kGroups[5] = {
      {220, 221, 222, 238, 223, 210, 246, 211, 212, 213, 214}, {202, 215}, {204, 216}, {208, 225}, {209, 226}};
  bool want[5] = {true, true, true, true, true};
  if (show) Page2Groups(net, want);
  for (int g = 0; g < 5; ++g)
    if (!show || want[g])
      for (int id : kGroups[g])
        if (CWnd* item = dialog->GetDlgItem(id)) item->ShowWindow(show ? SW_SHOW : SW_HIDE);
  if (show)
    if (CWnd* quit = dialog->GetDlgItem(203)) quit->EnableWindow(FALSE);
}

}  // namespace cashier
