/*
 * Gives the cashier's decisions their screen side: BoxUi answers the Ui interface with a modal
 * message box and texts loaded by id, and the free functions place and style the message pane. A
 * dialog typically measures its placeholder with ItemArea and hands that rectangle to MakePane.
 */
#include "services/CashierUi.h"

#include <cstring>
#include <string>

#include "platform/base/Time.h"
#include "platform/res/Resources.h"
#include "services/IdentityStyle.h"
#include "services/MsgBox.h"

namespace cashier {

int BoxUi::Box(const CString& text, const CString& caption, UINT flags) {
  CMsgBox box(nullptr);
  return int(box.DoModal(text, caption, flags));
}

CString BoxUi::Text(UINT id) {
  std::string s;
  platform::res::LoadText(id, s);
  return CString(std::move(s));
}

void BoxUi::Beep() { ::MessageBeep(0xFFFFFFFF); }

// A missing item gives an empty rectangle at the origin, not a failure.
CRect ItemArea(CWnd* dialog, int id) {
  CRect r(0, 0, 0, 0);
  if (CWnd* item = dialog->GetDlgItem(id)) {
    item->GetWindowRect(&r);
    dialog->ScreenToClient(&r);
  }
  return r;
}

void MakePane(CWnd* dialog, CRichEditCtrl* pane, const CRect& area, const CString& text) {
  // The two styles differ only in the lowest bit, ES_CENTER.
  pane->Create(SiteNumber() == 2 ? 0x50B00004 : 0x50B00005, area, dialog, 0);
  pane->SetReadOnly(TRUE);
  // FALSE selects the given colour over the system one. Colours are 0x00BBGGRR, so 0x008000 is
  // green and 0x00FFFF is yellow.
  pane->SetBackgroundColor(FALSE, 0x008000);
  widgets::StyleFormat style;
  // The shared style keeps the yellow for every pane that follows.
  widgets::SetIdentityStyleColour(1, 0x00FFFF);
  if (widgets::GetIdentityStyle(1, &style)) {
    if (style.font) pane->SendMessage(WM_SETFONT, WPARAM(style.font), TRUE);
    PARAFORMAT pf;
    pf.dwMask = style.paraMask;
    pf.wAlignment = style.alignment;
    pane->SetParaFormat(pf);
    CHARFORMAT cf;
    cf.dwMask = style.charMask | CFM_COLOR;
    // With CFE_AUTOCOLOR left set, the control would use the system text colour and ignore
    // crTextColor.
    cf.dwEffects = style.effects & ~DWORD(CFE_AUTOCOLOR);
    cf.yHeight = style.height;
    cf.yOffset = style.offset;
    cf.crTextColor = 0x00FFFF;
    cf.bCharSet = style.charSet;
    cf.bPitchAndFamily = style.pitchAndFamily;
    std::memcpy(cf.szFaceName, style.face, sizeof cf.szFaceName);
    pane->SetDefaultCharFormat(cf);
  } else {
    CHARFORMAT cf;
    cf.dwMask = CFM_COLOR;
    cf.dwEffects = 0;
    cf.crTextColor = 0x00FFFF;
    pane->SetDefaultCharFormat(cf);
  }
  pane->SetWindowText(text);
}

void ShowItems(CWnd* dialog, std::initializer_list<int> ids, bool show) {
  for (int id : ids)
    if (CWnd* item = dialog->GetDlgItem(id)) item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

}  // namespace cashier
