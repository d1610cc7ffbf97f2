#pragma once
// What the cashier dialogs share on the screen: the skinned message box and the pack's
// texts for the decisions, the read-only message pane, and the site number.
#include "platform/controls/Afx.h"
#include "services/CashierLogic.h"
#include "services/Export.h"

namespace cashier {

class TAVRIN_API BoxUi : public Ui {
 public:
  int Box(const CString& text, const CString& caption, UINT flags) override;
  CString Text(UINT id) override;
  void Beep() override;
};

// The installation's site number (CCIDObj::GetID); 0 without an identity.
TAVRIN_API int SiteNumber();
// The rectangle of a dialog item in the dialog's client coordinates.
TAVRIN_API CRect ItemArea(CWnd* dialog, int id);
// The read-only message pane laid over the placeholder item: centred unless the site is 2,
// green, in the identity's first text style with yellow text.
TAVRIN_API void MakePane(CWnd* dialog, CRichEditCtrl* pane, const CRect& area, const CString& text);
// The cashier dialogs' own buttons: a click on 201 runs ok, on 203 quit; true when it was one.
template <class OnOk, class OnQuit>
bool RouteOkQuit(WPARAM wParam, OnOk ok, OnQuit quit) {
  if (HIWORD(wParam) != BN_CLICKED) return false;
  if (LOWORD(wParam) == 201) ok();
  else if (LOWORD(wParam) == 203) quit();
  else return false;
  return true;
}
// Shows or hides the listed items that exist.
TAVRIN_API void ShowItems(CWnd* dialog, std::initializer_list<int> ids, bool show);

}  // namespace cashier
