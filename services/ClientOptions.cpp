/*
 * Shows the music and sound switches with a list of music titles, and applies them on OK. m_State
 * holds the working values: OptionsInit fills it, ShowState copies it to the window, and the
 * handlers read the window back into it before calling the accounts functions.
 */
#include "services/ClientOptions.h"

CClientOptions::CClientOptions(CWnd* parent) : CCustomDlg(297, parent, 1) {}
CClientOptions::~CClientOptions() = default;

void CClientOptions::DoDataExchange(CDataExchange* dx) {
  CCustomDlg::DoDataExchange(dx);
  DDX_Control(dx, 245, m_TitleList);
  DDX_Check(dx, 246, m_bMusic);
  DDX_Check(dx, 242, m_bSound);
}

void CClientOptions::OnPaint() {
  CPaintDC dc(this);
  CCustomDlg::OnPaint(&dc);
}

INT_PTR CClientOptions::DoModal() {
  // Looked up before the window is made, because OnInitDialog builds m_State from the module and
  // title.
  m_nModuleID = accounts::OptionsModule(&m_strSection, &m_strSavedTitle);
  return CCustomDlg::DoModal();
}

BOOL CClientOptions::OnInitDialog() {
  CCustomDlg::OnInitDialog();
  m_State = accounts::OptionsInit(m_nModuleID, m_strSavedTitle);
  m_nRemembered = m_State.remembered;
  UpdateData(FALSE);  // binds the list
  for (const CString& t : m_State.titles) m_TitleList.AddString(t);
  ShowState();
  return TRUE;
}

void CClientOptions::ShowState() {
  m_bMusic = m_State.music;
  m_bSound = m_State.sound;
  UpdateData(FALSE);
  // The selection is an index, so the titles must already be in the list.
  m_TitleList.SetCurSel(m_State.selection);
  m_TitleList.EnableWindow(m_State.listEnabled);
}

BOOL CClientOptions::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == 246 && HIWORD(wParam) == BN_CLICKED) {
    OnMusicClicked();
    return TRUE;
  }
  return CCustomDlg::OnCommand(wParam, lParam);
}

void CClientOptions::OnMusicClicked() {
  UpdateData(TRUE);
  // Selection and sound are taken from the window first; otherwise ShowState would undo choices
  // the player has made but not yet applied.
  m_State.selection = m_TitleList.GetCurSel();
  m_State.sound = m_bSound;
  accounts::OptionsMusicClicked(m_State, m_bMusic);
  m_nRemembered = m_State.remembered;
  ShowState();
}

void CClientOptions::OnOK() {
  UpdateData(TRUE);
  m_State.music = m_bMusic;
  m_State.sound = m_bSound;
  m_State.selection = m_TitleList.GetCurSel();
  accounts::OptionsApply(m_State, m_nModuleID, m_strSection);
  EndDialog(IDOK);
}
