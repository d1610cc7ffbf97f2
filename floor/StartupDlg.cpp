#include "floor/StartupDlg.h"

#include <string>

#include "floor/Download.h"
#include "floor/FloorLogic.h"
#include "floor/GameList.h"
#include "outside/identity/CIDObj.h"
#include "platform/base/Files.h"
#include "platform/base/IniFile.h"
#include "platform/base/Paths.h"
#include "platform/base/Process.h"
#include "platform/base/Thread.h"
#include "platform/res/Resources.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"
#include "services/ChatInterface.h"
#include "services/ClientNetwork.h"
#include "services/Globals.h"
#include "services/Reply.h"

namespace {
constexpr int kWidth = 742, kHeight = 540;
}

CStartupDlg::CStartupDlg(CWnd* parent) : FloorDialog(parent, kWidth, kHeight) {}

int CStartupDlg::DoModal() {
  m_bButtonsChanged = 0;
  FloorDialog::DoModal();
  return m_nResult;
}

CString CStartupDlg::SavedVariable(const char* name) {
  CString value;
  if (!g_pNetwork || !g_pNetwork->GetVariable(name, &value, g_pNetwork->GetSavedResponse())) return CString();
  return value;
}

BOOL CStartupDlg::OnInitDialog() {
  CString format;
  if (format.LoadString(210) && g_pIdentity) m_strCaption.Format(format, g_pIdentity->GetFullName());
  SetWindowText(m_strCaption);
  Invalidate();

  m_rcSplash = RECT{14, 36, 728, 336};
  m_bSplash = m_Splash.LoadBitmapA("Bitmaps\\Halvane\\Splash.bmp") != FALSE;
  CString text;
  m_Message.m_crText = RGB(255, 255, 0);
  m_Info.m_crText = RGB(255, 255, 0);
  if (g_pIdentity) g_pIdentity->m_TextStyle1.cf.crTextColor = RGB(255, 255, 0);
  text.LoadString(200);
  m_Message.Create(nullptr, text, WS_CHILD | WS_VISIBLE, CRect(22, 346, 720, 424), this, 241);
  text.LoadString(201);
  m_Info.Create(nullptr, text, WS_CHILD | WS_VISIBLE, CRect(22, 436, 560, 524), this, 251);
  m_OK.Create(nullptr, "OK", WS_CHILD | WS_VISIBLE | WS_DISABLED, CRect(580, 486, 720, 520), this, 201);
  ShowWindow(SW_SHOW);
  UpdateWindow();

  if (g_pChat) g_pChat->Initialize();
  m_nResult = g_pNetwork ? g_pNetwork->EstablishConnection() : 2;
  if (m_nResult == 0) {
    // The establish reply is kept before any download can replace it; patches and new
    // buttons are read from the kept copy.
    g_pNetwork->SaveResponse();
    m_nResult = ApplyPatches();
    m_bButtonsChanged = UpdateGameButtons();
  }
  m_OK.EnableWindow(TRUE);
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));

  if (m_nResult == 5) {
    EndDialog(5);
    return TRUE;
  }
  CString message = SavedVariable("sMsg");
  if (m_nResult != 0) {
    message.Empty();
    if (g_pNetwork) g_pNetwork->GetVariable("sMsg", &message);
  }
  if (message.IsEmpty()) message.LoadString(halvane::StartupMessageId(m_nResult));
  m_Message.SetWindowText(message);
  m_Message.Invalidate();
  return TRUE;
}

BOOL CStartupDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == 201 && m_OK.IsWindowEnabled()) {
    EndDialog(m_nResult);
    return TRUE;
  }
  return FloorDialog::OnCommand(wParam, lParam);
}

void CStartupDlg::PaintBody(CDC* dc) {
  CRect pane;
  m_Message.GetWindowRect(&pane);
  ScreenToClient(&pane);
  dc->FillSolidRect(pane.left - 2, pane.top - 2, pane.Width() + 4, 2, RGB(0, 128, 0));
  dc->FillSolidRect(pane.left - 2, pane.top - 2, 2, pane.Height() + 4, RGB(0, 128, 0));
  dc->FillSolidRect(pane.left - 2, pane.bottom, pane.Width() + 4, 2, RGB(0, 255, 0));
  dc->FillSolidRect(pane.right, pane.top - 2, 2, pane.Height() + 4, RGB(0, 255, 0));
  if (m_bSplash) {
    m_Splash.UsePalette(dc, 0);
    int w = std::min<int>(m_Splash.Width(), m_rcSplash.right - m_rcSplash.left);
    int h = std::min<int>(m_Splash.Height(), m_rcSplash.bottom - m_rcSplash.top);
    int x = m_rcSplash.left + ((m_rcSplash.right - m_rcSplash.left) - w) / 2;
    m_Splash.StretchBitmap(dc, x, m_rcSplash.top, w, h, 0, 0, w, h);
  }
}

int CStartupDlg::ApplyPatches() {
  CString patches = SavedVariable("sPatches"), versions = SavedVariable("sPvers"), dldir = SavedVariable("sDldir");
  if (!dldir.IsEmpty() && !tavrin::IsWebUrl(dldir.view())) return 0;
  DownloadDialog download = MakeDownloadDialog(nullptr);
  std::string section = std::string("Patches") + (g_pIdentity ? g_pIdentity->GetAbbr() : "");
  halvane::PatchActions actions;
  actions.installed = [&](int n) {
    std::string key = "Patch" + std::to_string(n);
    return int(GetPrivateProfileInt(section.c_str(), key.c_str(), 0, "Halvane.ini"));
  };
  actions.download = [&](const std::string& url) { return RunDownload(download.get(), url.c_str(), "patch.exe") != 0; };
  actions.start = [&](bool wait) {
    std::string program = platform::base::NativePath(platform::base::CurrentDirectory() + "\\patch.exe");
    HANDLE process = platform::base::StartProcess(program, {});
    if (!process) return false;
    // Only painting goes on while the patch runs.
    while (wait && WaitForSingleObject(process, 200) == WAIT_TIMEOUT) {
      MSG msg;
      while (::PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) ::DispatchMessage(&msg);
    }
    CloseHandle(process);
    return true;
  };
  return halvane::WalkPatches(patches.str(), versions.str(), dldir.str(), actions);
}

int CStartupDlg::UpdateGameButtons() {
  std::vector<halvane::ListedGame> listed;
  for (GameRecord* r : GameList) listed.push_back({r->strFileName.str(), r->nVersion, r->strPath.str()});
  halvane::ButtonActions actions;
  actions.offered = [&](int i, halvane::OfferedButton* out) {
    std::string n = std::to_string(i);
    out->url = SavedVariable(("sBtnf" + n).c_str()).str();
    out->version = SavedVariable(("sBtnv" + n).c_str()).str();
    out->file = SavedVariable(("sBtne" + n).c_str()).str();
    return !out->url.empty() && !out->version.empty() && !out->file.empty();
  };
  actions.find = [&](const std::string& file) -> const halvane::ListedGame* {
    for (const auto& g : listed)
      if (CString(g.fileName.c_str()).CompareNoCase(file.c_str()) == 0) return &g;
    return nullptr;
  };
  actions.exists = [](const std::string& path) { return platform::base::FileExists(path); };
  actions.install = [](const std::string& url, const std::string& target) {
    if (!tavrin::IsWebUrl(url)) return false;
    if (!g_pNetwork->DownloadFile(url.c_str(), "newbtn.bmp", nullptr)) return false;
    std::FILE* f = platform::base::OpenFile("newbtn.bmp", "rb");
    if (!f) return false;
    char head[2] = {};
    bool bitmap = std::fread(head, 1, 2, f) == 2 && head[0] == 'B' && head[1] == 'M';
    std::fclose(f);
    if (!bitmap) return false;
    DeleteFile(target.c_str());
    return MoveFile("newbtn.bmp", target.c_str()) != FALSE;
  };
  actions.deleteGameFile = [](const std::string& file) { DeleteFile(file.c_str()); };
  return halvane::WalkNewButtons(actions);
}
