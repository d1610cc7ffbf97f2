/*
 * Connects the floor to its server behind a splash dialog, then brings the installation up to
 * date. All of this happens in OnInitDialog: the panes are built and shown, the connection is
 * made, its reply is saved, and patches and new game buttons are taken from that saved reply. OK
 * stays disabled until the work is over. The dialog's result is kept in m_nResult, which the frame
 * gets from DoModal; 5 closes the dialog without waiting for the player.
 */
#include "floor/StartupDlg.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "floor/DownloadDlg.h"
#include "floor/FloorLogic.h"
#include "floor/FloorSystem.h"
#include "floor/GameList.h"
#include "platform/base/Files.h"
#include "platform/base/IniFile.h"
#include "platform/base/Paths.h"
#include "platform/base/Process.h"
#include "platform/base/Thread.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"
#include "services/ChatInterface.h"
#include "services/ClientNetwork.h"
#include "services/Globals.h"
#include "services/Reply.h"

namespace {
constexpr int kPaneStyle = ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_HSCROLL | WS_CHILD | WS_VISIBLE;

constexpr const char* kNewButtonFile = "newbtn.bmp";
constexpr std::uint64_t kMaxNewButtonBytes = 1u << 20;  // a button picture and its record

// A new button is kept when it is a bitmap carrying the casino's signature.
bool InstallNewButton(const std::string& url, const std::string& target) {
  // g_pNetwork is not tested here, because buttons are updated only after a connection made
  // through it. The size limit, 1,048,576 bytes, is handed to the download.
  if (!g_pNetwork->DownloadFile(url.c_str(), kNewButtonFile, nullptr, kMaxNewButtonBytes)) return false;
  std::FILE* f = platform::base::OpenFile(kNewButtonFile, "rb");
  if (!f) return false;
  char head[2] = {};
  // A bitmap file starts with the letters BM. This cheap test, which a file shorter than two bytes
  // fails too, comes before the signature is fetched.
  bool bitmap = std::fread(head, 1, 2, f) == 2 && head[0] == 'B' && head[1] == 'M';
  std::fclose(f);
  if (!bitmap) return false;
  std::string native = platform::base::NativePath(platform::base::CurrentDirectory() + "\\" + kNewButtonFile);
  if (!DownloadIsSigned((url + ".sig").c_str(), native)) return false;
  // MoveFile does not replace an existing file, so the old button has to go first, and it goes
  // only once the new one has passed both checks.
  DeleteFile(target.c_str());
  return MoveFile(kNewButtonFile, target.c_str()) != FALSE;
}

}  // namespace

CStartupDlg::CStartupDlg(CWnd* parent) : CCustomDlg(237, parent, 201) {}

INT_PTR CStartupDlg::DoModal() {
  m_bButtonsChanged = 0;
  CCustomDlg::DoModal();
  // The result is that of the connection and the patches, whatever value the dialog itself ended
  // with.
  return m_nResult;
}

void CStartupDlg::DoDataExchange(CDataExchange* dx) {
  CCustomDlg::DoDataExchange(dx);
  DDX_Control(dx, 1003, m_Animation);
}

// Reads from the reply saved after connecting, not from the latest one, which a download may have
// replaced. No network object or no such variable gives an empty string.
CString CStartupDlg::SavedVariable(const char* name) {
  CString value;
  if (!g_pNetwork || !g_pNetwork->GetVariable(name, &value, g_pNetwork->GetSavedResponse())) return CString();
  return value;
}

// The template's 361 x 270 units become 742 x 540 pixels, the splash picture's frame; the
// dialog and each of its controls grow by the same factors.
void CStartupDlg::ScaleToSplashSize() {
  CRect units(0, 0, 361, 270);
  MapDialogRect(&units);
  if (units.Width() <= 0 || units.Height() <= 0) return;
  // If 361 units map to 722 pixels, fx is 742 / 722, about 1.028, and a control 100 pixels wide
  // becomes 102, since the fraction is cut off.
  double fx = 742.0 / units.Width(), fy = 540.0 / units.Height();
  CRect window;
  GetWindowRect(&window);
  MoveWindow(window.left, window.top, int(window.Width() * fx), int(window.Height() * fy), FALSE);
  for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetNextWindow(GW_HWNDNEXT)) {
    CRect r;
    child->GetWindowRect(&r);
    ScreenToClient(&r);
    child->MoveWindow(int(r.left * fx), int(r.top * fy), int(r.Width() * fx), int(r.Height() * fy), FALSE);
  }
  CenterWindow();
}

void CStartupDlg::SetPaneText(CRichEditCtrl& pane, const CString& text) {
  pane.SetWindowText(text);
  pane.Invalidate();
}

BOOL CStartupDlg::OnInitDialog() {
  CString format, caption;
  if (format.LoadString(210)) caption.Format(format, halvane::IdentityFullName().c_str());
  SetWindowText(caption);
  ScaleToSplashSize();
  CCustomDlg::OnInitDialog();

  m_bSplash = m_Splash.LoadBitmapA("Bitmaps\\Halvane\\Splash.bmp") != FALSE;
  // Control 239 only marks where the splash goes. Its rectangle is read here, in client
  // coordinates, and the control is hidden further down; 241 does the same for the message pane.
  if (CWnd* splash = GetDlgItem(239)) {
    splash->GetWindowRect(&m_rcSplash);
    ScreenToClient(&m_rcSplash);
  }
  CRect messageRect, infoRect;
  if (CWnd* w = GetDlgItem(241)) {
    w->GetWindowRect(&messageRect);
    ScreenToClient(&messageRect);
  }
  if (CWnd* w = GetDlgItem(251)) {
    w->GetWindowRect(&infoRect);
    ScreenToClient(&infoRect);
  }
  m_Message.Create(kPaneStyle, messageRect, this, 2241);
  m_Info.Create(kPaneStyle, infoRect, this, 2251);
  halvane::SetStyle1Colour(RGB(255, 255, 0));
  halvane::StyleValuesOf style1 = halvane::IdentityStyle(1), style2 = halvane::IdentityStyle(2),
                         style3 = halvane::IdentityStyle(3);
  CHARFORMAT cf;
  cf.dwMask = style1.charMask;
  cf.crTextColor = style1.colour;
  cf.bCharSet = BYTE(style1.charSet);
  PARAFORMAT pf;
  pf.dwMask = style2.paraMask;
  pf.wAlignment = WORD(style2.alignment);
  struct Pane { CRichEditCtrl* pane; HFONT font; UINT text; };
  for (const Pane& p : {Pane{&m_Message, style3.font, 200}, Pane{&m_Info, style1.font, 201}}) {
    // A pane whose window could not be created is left out, and the dialog goes on without it.
    if (!p.pane->m_hWnd) continue;
    if (p.font) p.pane->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(p.font), FALSE);
    p.pane->SetBackgroundColor(FALSE, RGB(0, 0, 0));
    p.pane->SetParaFormat(pf);
    p.pane->SetDefaultCharFormat(cf);
    CString text;
    text.LoadString(p.text);
    SetPaneText(*p.pane, text);
  }
  for (int id : {239, 241}) {
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
  }
  m_pOK = GetDlgItem(201);
  // The button beside the panes, below the animation, whatever size the skin gave it.
  if (m_pOK) {
    CRect inner, ok;
    GetCustomClientRect(&inner);
    m_pOK->GetWindowRect(&ok);
    m_pOK->MoveWindow(inner.right - ok.Width() - 20, inner.bottom - ok.Height() - 14, ok.Width(), ok.Height(), TRUE);
  }
  if (m_pOK) m_pOK->EnableWindow(FALSE);
  // The dialog is shown and painted now, because the connection below holds up this method and
  // Windows would show the dialog only after it returns.
  ShowWindow(SW_SHOW);
  UpdateWindow();

  if (g_pChat) g_pChat->Initialize();
  EnableQuit(0);
  // Without a network object the result is 2, the same value the frame starts with.
  m_nResult = g_pNetwork ? g_pNetwork->EstablishConnection() : 2;
  EnableQuit(1);
  if (m_nResult == 0) {
    // The establish reply is kept before any download can replace it; patches and new
    // buttons are read from the kept copy.
    g_pNetwork->SaveResponse();
    // The patches' result takes the place of the connection's 0, so a patch run can still end the
    // floor with 5.
    m_nResult = ApplyPatches();
    m_bButtonsChanged = UpdateGameButtons();
  }
  if (m_pOK) {
    m_pOK->EnableWindow(TRUE);
    m_pOK->Invalidate();
  }
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));

  if (m_nResult == 5) {
    EndDialog(5);
    return TRUE;
  }
  // After success the message comes from the saved reply, as downloads may have followed. After a
  // failure the latest reply is asked instead, and if neither has a text, a built-in one is chosen
  // by the result.
  CString message = SavedVariable("sMsg");
  if (m_nResult != 0) {
    message.Empty();
    if (g_pNetwork) g_pNetwork->GetVariable("sMsg", &message);
  }
  if (message.IsEmpty()) message.LoadString(halvane::StartupMessageId(m_nResult));
  SetPaneText(m_Message, message);
  if (m_Message.m_hWnd) {
    CRect r;
    m_Message.GetRect(&r);
    // Insets the text by 6 pixels at the sides and 4 at the top.
    r.left += 6;
    r.right -= 6;
    r.top += 4;
    m_Message.SetRect(&r);
  }
  return TRUE;
}

void CStartupDlg::OnOK() {
  // Enter or the default button: the dialog ends with its result once OK is offered.
  if (m_pOK && m_pOK->IsWindowEnabled()) EndDialog(m_nResult);
}

BOOL CStartupDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The OK button has the id 201, not IDOK, so its click is led to OnOK by hand.
  if (LOWORD(wParam) == 201) {
    OnOK();
    return TRUE;
  }
  return CCustomDlg::OnCommand(wParam, lParam);
}

void CStartupDlg::OnPaint() {
  CPaintDC dc(this);
  CCustomDlg::OnPaint(&dc);
  if (!m_Message.m_hWnd) return;
  CRect pane, inner;
  m_Message.GetWindowRect(&pane);
  ScreenToClient(&pane);
  GetCustomClientRect(&inner);
  // The black area ends 5 pixels above the pane, 2 short of the frame line that starts 3 above it.
  CRect above(inner.left, inner.top, inner.right, pane.top - 5);
  if (above.bottom > above.top) dc.FillSolidRect(&above, RGB(0, 0, 0));
  // Four strips, 2 pixels thick, frame the message pane with a gap of one pixel: dark green at the
  // top and left, bright green at the bottom and right. For a pane starting at x = 100 the left
  // strip covers 97 and 98.
  dc.FillSolidRect(pane.left - 3, pane.top - 3, pane.Width() + 6, 2, RGB(0, 128, 0));
  dc.FillSolidRect(pane.left - 3, pane.top - 3, 2, pane.Height() + 6, RGB(0, 128, 0));
  dc.FillSolidRect(pane.left - 3, pane.bottom + 1, pane.Width() + 6, 2, RGB(0, 255, 0));
  dc.FillSolidRect(pane.right + 1, pane.top - 3, 2, pane.Height() + 6, RGB(0, 255, 0));
  if (m_bSplash) {
    m_Splash.UsePalette(&dc, 0);
    // The picture is drawn at its own size, centred and cut to the frame where it is larger. A
    // picture 700 wide in a frame of 742 starts 21 pixels in.
    int w = std::min<int>(m_Splash.Width(), m_rcSplash.Width());
    int h = std::min<int>(m_Splash.Height(), m_rcSplash.Height());
    int x = m_rcSplash.left + (m_rcSplash.Width() - w) / 2, y = m_rcSplash.top + (m_rcSplash.Height() - h) / 2;
    m_Splash.StretchBitmap(&dc, x, y, w, h, 0, 0, w, h);
  }
}

// Supplies WalkPatches with the three things it needs from outside: the installed version, the
// download and the start of a patch. Its return becomes the startup result.
int CStartupDlg::ApplyPatches() {
  CString patches = SavedVariable("sPatches"), versions = SavedVariable("sPvers"), dldir = SavedVariable("sDldir");
  // A download directory that is given but is no web address means that no patch is tried, and
  // startup goes on as connected.
  if (!dldir.IsEmpty() && !tavrin::IsWebUrl(dldir.view())) return 0;
  CDownloadDlg download(nullptr);  // one dialog object serves one patch after another
  std::string section = "Patches" + halvane::IdentityAbbr();
  halvane::PatchActions actions;
  actions.installed = [&](int n) {
    std::string key = "Patch" + std::to_string(n);
    // The installed version of patch 3 is the entry Patch3 in Halvane.ini; a missing entry reads
    // as 0.
    return int(GetPrivateProfileInt(section.c_str(), key.c_str(), 0, "Halvane.ini"));
  };
  actions.download = [&](const std::string& url) { return download.Download(url.c_str(), "patch.exe") != 0; };
  actions.start = [&](bool wait) {
    std::string program = platform::base::NativePath(platform::base::CurrentDirectory() + "\\patch.exe");
    // A patch that ends the floor must run on after it.
    platform::base::ProcessOptions options;
    options.endsWithParent = wait;
    HANDLE process = platform::base::StartProcess(program, {}, options);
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

// Offers the games in the list to WalkNewButtons with the actions it needs to compare, fetch and
// store button pictures; its result becomes m_bButtonsChanged, on which the frame reloads the
// list.
int CStartupDlg::UpdateGameButtons() {
  std::vector<halvane::ListedGame> listed;
  // find returns pointers into this copy, so it must not grow or change after this loop.
  for (GameRecord* r : GameList) listed.push_back({r->strFileName.str(), r->nVersion, r->strPath.str()});
  halvane::ButtonActions actions;
  // Button 3 is described by sBtnf3 (address), sBtnv3 (version) and sBtne3 (file). If one of them
  // is missing or empty, the button counts as not offered.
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
    // After success the file has already been moved to its target, so the deletion below finds
    // nothing to remove.
    bool kept = InstallNewButton(url, target);
    // What did not pass is deleted, never left for a description to name.
    DeleteFile(kNewButtonFile);
    return kept;
  };
  actions.deleteGameFile = [](const std::string& file) { DeleteFile(file.c_str()); };
  return halvane::WalkNewButtons(actions);
}
