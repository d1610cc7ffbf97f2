/*
 * Shows a message in a dialog fitted to its text. DoModal stores the text, caption and flags,
 * because the base call runs OnInitDialog, which needs them. There the pane is created at a
 * provisional size, formatted, filled and measured, and only then are pane, dialog and buttons put
 * in their final places. OnOK and OnCancel turn the buttons into the result the flags call for.
 */
#include "services/MsgBox.h"

#include <algorithm>
#include <cstring>

#include "platform/res/Resources.h"
#include "platform/ui/Window.h"
#include "services/IdentityStyle.h"
#include "services/WidgetLogic.h"

CMsgBox::CMsgBox(CWnd* parent) : CCustomDlg(9003, parent, IDOK) {
  LOGFONT lf{};
  widgets::StyleFormat style;
  // Without style 2 or its font both sizes stay 0 and the layout works with that. A negative
  // lfHeight gives the character height, so -13 is kept as 13.
  if (widgets::GetIdentityStyle(2, &style) && style.font && ::GetObject(style.font, sizeof lf, &lf)) {
    m_nFontWidth = lf.lfWidth;
    m_nFontHeight = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
  }
}

CMsgBox::~CMsgBox() {
  if (m_Pane.m_hWnd) m_Pane.DestroyWindow();
}

void CMsgBox::DoDataExchange(CDataExchange* dx) { CCustomDlg::DoDataExchange(dx); }

INT_PTR CMsgBox::DoModal(CString text, CString caption, UINT flags) {
  m_strText = text;
  m_strCaption = caption;
  m_nFlags = flags;
  return CCustomDlg::DoModal();
}

void CMsgBox::OnPaint() {
  CPaintDC dc(this);
  CCustomDlg::OnPaint(&dc);
}

BOOL CMsgBox::OnInitDialog() {
  const int fw = m_nFontWidth, fh = m_nFontHeight;
  SetWindowText(m_strCaption);
  CWnd* ok = GetDlgItem(IDOK);
  CWnd* cancel = GetDlgItem(IDCANCEL);
  RECT b{};
  if (ok) ok->GetWindowRect(&b);
  const int bw = b.right - b.left, bh = b.bottom - b.top;

  // A provisional rectangle: the text is measured at this width before the final layout is known.
  m_Pane.Create(0x50B00004, CRect(fw + 3, fh + 5, 550, 440), this, 0);
  widgets::StyleFormat style;
  const bool haveStyle = widgets::GetIdentityStyle(2, &style);
  if (haveStyle && style.font) m_Pane.SendMessage(WM_SETFONT, WPARAM(style.font), TRUE);
  if (haveStyle) {
    PARAFORMAT pf;
    pf.dwMask = style.paraMask;
    pf.wAlignment = style.alignment;
    m_Pane.SetParaFormat(pf);
  }
  m_Pane.SetBackgroundColor(FALSE, 0x008000);
  m_Pane.SetReadOnly(TRUE);
  // The shared style keeps this colour until the next box sets its own.
  const COLORREF colour = widgets::MsgBoxTextColour(m_nFlags);
  widgets::SetIdentityStyleColour(2, colour);
  CHARFORMAT cf;
  if (haveStyle) {
    cf.dwMask = style.charMask;
    cf.dwEffects = style.effects;
    cf.yHeight = style.height;
    cf.yOffset = style.offset;
    cf.bCharSet = style.charSet;
    cf.bPitchAndFamily = style.pitchAndFamily;
    std::memcpy(cf.szFaceName, style.face, sizeof cf.szFaceName);
  }
  cf.crTextColor = colour;
  // The colour counts only with its mask bit set and the automatic colour off, whatever the style
  // brought along. The format is set before the text so that the text takes it.
  cf.dwMask |= CFM_COLOR;
  cf.dwEffects &= ~DWORD(CFE_AUTOCOLOR);
  m_Pane.SetDefaultCharFormat(cf);
  m_Pane.SetWindowText(m_strText);

  const int lines = m_Pane.GetLineCount();
  // The y of the last line's first character tells the layout how far down the text reaches; the
  // index is held at 0 if no line is reported.
  const int lastY = m_Pane.GetCharPos(m_Pane.LineIndex(std::max(lines - 1, 0))).y;
  const long length = m_Pane.GetWindowTextLength();
  int widest = 0;
  // The loop includes the position after the last character, because a character's position is its
  // left edge and the last one's width would be missed.
  for (long i = 0; i <= length; ++i) widest = std::max(widest, int(m_Pane.GetCharPos(i).x));
  widgets::MsgBoxMetrics m;
  m.cxBorder = ::GetSystemMetrics(SM_CXBORDER);
  m.cyBorder = ::GetSystemMetrics(SM_CYBORDER);
  m.cxVScroll = ::GetSystemMetrics(SM_CXVSCROLL);
  m.cxDlgFrame = ::GetSystemMetrics(SM_CXDLGFRAME);
  m.cyDlgFrame = ::GetSystemMetrics(SM_CYDLGFRAME);
  m.cyCaption = ::GetSystemMetrics(SM_CYCAPTION);
  widgets::MsgBoxLayout l = widgets::LayOutMsgBox(fw, fh, bw, bh, lastY, widest, m_nFlags, m);

  SetWindowPos(nullptr, 0, 0, l.dialog.cx, l.dialog.cy, SWP_NOMOVE | SWP_NOZORDER);
  CenterWindow();
  m_Pane.SetWindowPos(nullptr, l.pane.left, l.pane.top, l.pane.right - l.pane.left, l.pane.bottom - l.pane.top,
                      SWP_NOZORDER);
  // The base set-up runs after the resize, so it meets the dialog at its final size.
  CCustomDlg::OnInitDialog();

  const widgets::MsgBoxButtons set = widgets::ButtonsFor(m_nFlags);
  std::string t1, t2;
  // A button set that is not placed gets the two default captions, and its buttons are not moved
  // or hidden here.
  platform::res::LoadText(set.placed ? set.caption1 : 10063, t1);
  platform::res::LoadText(set.placed ? set.caption2 : 10064, t2);
  if (ok) ok->SetWindowText(t1.c_str());
  if (cancel) cancel->SetWindowText(t2.c_str());
  if (set.placed) {
    RECT client;
    GetClientRect(&client);
    // A second pass with the real client width, known only after the resize; just the button
    // positions are taken from it.
    const widgets::MsgBoxLayout placed = widgets::LayOutMsgBox(fw, fh, bw, bh, lastY, widest, m_nFlags, m, client.right);
    if (!set.two) {
      if (cancel) cancel->ShowWindow(SW_HIDE);
      if (ok) ok->SetWindowPos(nullptr, placed.button1X, placed.buttonY, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    } else {
      if (cancel) {
        cancel->ShowWindow(SW_SHOW);
        cancel->SetWindowPos(nullptr, placed.button2X, placed.buttonY, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
      }
      if (ok) ok->SetWindowPos(nullptr, placed.button1X, placed.buttonY, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
  }
  return TRUE;
}

// The low four bits of the flags choose the button set, and 4 is yes/no. Flags of 0x24, yes/no
// with the question icon, give 4 after the mask, so the box ends with IDYES; other sets take the
// base's way.
void CMsgBox::OnOK() {
  if ((m_nFlags & 0x0F) == 4) EndDialog(IDYES);
  else CCustomDlg::OnOK();
}

void CMsgBox::OnCancel() {
  if ((m_nFlags & 0x0F) == 4) EndDialog(IDNO);
  else CCustomDlg::OnCancel();
}
