/*
 * Makes one connection attempt per press of Connect and closes when accounts::EstablishOutcome
 * says the result ends the dialog. The attempt runs inside OnOK, and the window is enabled again
 * before the message box appears.
 */
#include "services/ClientEstablish.h"

#include "services/AccountBox.h"
#include "services/ClientNetwork.h"
#include "services/Globals.h"

CClientEstablish::CClientEstablish(CWnd* parent) : CCustomDlg(316, parent, 1) {}
CClientEstablish::~CClientEstablish() = default;

void CClientEstablish::OnPaint() {
  CPaintDC dc(this);
  CCustomDlg::OnPaint(&dc);
}

BOOL CClientEstablish::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == 203 && HIWORD(wParam) == BN_CLICKED) {
    OnCancel();
    return TRUE;
  }
  return CCustomDlg::OnCommand(wParam, lParam);
}

void CClientEstablish::OnOK() {
  // Nothing can be pressed twice while the connection is being made.
  const int ids[] = {1, 2, 203};
  EnableWindow(FALSE);
  for (int id : ids)
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(FALSE);
  // Without a network object the attempt counts as result 3 and takes the same path as the others.
  const int result = g_pNetwork ? g_pNetwork->EstablishConnection() : 3;
  EnableWindow(TRUE);
  for (int id : ids)
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(TRUE);
  const accounts::Outcome o = accounts::EstablishOutcome(result);
  accounts::ShowBox(this, o.box);
  if (o.end) EndDialog(o.result);
}
