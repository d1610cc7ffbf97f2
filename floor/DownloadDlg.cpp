#include "floor/DownloadDlg.h"


#include <string>

#include "floor/FloorLogic.h"
#include "floor/FloorSystem.h"
#include "floor/Signature.h"
#include "platform/base/Files.h"
#include "platform/base/Paths.h"
#include "platform/base/Thread.h"
#include "services/ClientNetwork.h"
#include "services/Globals.h"
#include "services/MsgBox.h"

// The worker's own end: posted after DownloadFile returned, so the dialog ends even when
// the download failed before the library posted anything.
#define WM_DOWNLOAD_WORKER_END (WM_USER + 301)

CDownloadDlg::CDownloadDlg(CWnd* parent) : CCustomDlg(212, parent, 0) {}

CDownloadDlg::~CDownloadDlg() = default;

void CDownloadDlg::DoDataExchange(CDataExchange* dx) {
  CCustomDlg::DoDataExchange(dx);
  DDX_Text(dx, 1018, m_strProgress);
  DDX_Control(dx, 1014, m_Progress);
  DDX_Control(dx, 1013, m_Animation);
}

int CDownloadDlg::Download(const CString& url, const CString& target) {
  m_strURL = url;
  m_strTarget = target;
  m_strProgress = "0 KB";
  m_nSize = 0;
  m_bEnded = false;
  int result = int(DoModal());
  if (m_hWorker) {
    // The worker has posted its end; it never outlives the dialog object.
    WaitForSingleObject(m_hWorker, INFINITE);
    CloseHandle(m_hWorker);
    m_hWorker = nullptr;
  }
  return result == 1 ? 1 : 0;
}

namespace {
constexpr std::size_t kMaxSignatureBytes = 1024;  // 128 hex digits and a line end, with room
}

bool DownloadIsSigned(const CString& signatureUrl, const std::string& nativePath) {
  std::string signature;
  if (g_pNetwork && g_pNetwork->DoRequest(signatureUrl, kMaxSignatureBytes)) signature = g_pNetwork->GetResponse().str();
  return !signature.empty() && halvane::VerifyFileSignature(nativePath, signature, halvane::DownloadKey());
}

// A program is kept only when it carries the casino's signature; the player is told about
// one that does not, over this dialog, and it is deleted.
int CDownloadDlg::Verify() {
  if (DownloadIsSigned(m_strURL + ".exe.sig", platform::base::NativePath(m_strTarget.str()))) {
    if (platform::base::MakeExecutable(m_strTarget.str())) return 1;
    DeleteFile(m_strTarget);
    return 0;
  }
  DeleteFile(m_strTarget);
  Tell(211, "The downloaded file did not pass the casino's signature check. It was deleted and not started.");
  return 0;
}

// A failure is told over this dialog, never left to silence.
void CDownloadDlg::Tell(int textId, const char* fallback) {
  CString text;
  if (!text.LoadString(UINT(textId)) || text.IsEmpty()) text = fallback;
  CString caption;
  if (!caption.LoadString(10016)) caption = "Error";
  CMsgBox box(this);
  box.DoModal(text, caption, MB_OK | MB_ICONEXCLAMATION);
}

void CDownloadDlg::TellNotDownloaded() {
  Tell(213, "The file could not be downloaded from the casino. Please try again later.");
}

void CDownloadDlg::Finish(int ok) {
  if (m_bEnded || m_bFinishing) return;
  m_bFinishing = true;
  int result = ok ? Verify() : 0;
  // A download cut short or refused is never left under the program's name.
  if (!result) DeleteFile(m_strTarget);
  if (!ok) TellNotDownloaded();
  m_bFinishing = false;
  m_bEnded = true;
  EndDialog(result);
}

BOOL CDownloadDlg::OnInitDialog() {
  CCustomDlg::OnInitDialog();
  CenterWindow();
  EnableQuit(0);
  m_Progress.SetRange(0, 100);
  m_Progress.SetPos(0);
  Invalidate();
  ShowWindow(SW_SHOW);
  UpdateWindow();

  CString lang;
  lang.LoadString(11000);
  if (!g_pNetwork || !g_pNetwork->DoRequest(m_strURL + "." + lang)) {
    DeleteFile(m_strTarget);
    TellNotDownloaded();
    m_bEnded = true;
    EndDialog(0);
    return TRUE;
  }
  std::string description;
  if (!halvane::ParseSizeReply(g_pNetwork->GetResponse().str(), &m_nSize, &description)) {
    DeleteFile(m_strTarget);
    TellNotDownloaded();
    m_bEnded = true;
    EndDialog(0);
    return TRUE;
  }
  SetDlgItemText(240, description.c_str());
  if (CWnd* text = GetDlgItem(240)) {
    text->Invalidate();
    text->UpdateWindow();
  }

  // The file may not be longer than the size the server announced for it.
  HWND self = m_hWnd;
  CString url = m_strURL + ".exe", target = m_strTarget;
  std::uint64_t announced = std::uint64_t(m_nSize);
  m_hWorker = platform::base::StartThread([self, url, target, announced]() -> DWORD {
    int ok = g_pNetwork->DownloadFile(url, target, self, announced);
    ::PostMessage(self, WM_DOWNLOAD_WORKER_END, WPARAM(ok), 0);
    return 0;
  });
  if (!m_hWorker) {
    int ok = g_pNetwork->DownloadFile(url, target, m_hWnd, announced);
    PostMessage(WM_DOWNLOAD_WORKER_END, WPARAM(ok), 0);  // ends the dialog once its loop runs
  }
  SetCapture();
  ReleaseCapture();
  return TRUE;
}

LRESULT CDownloadDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      return 1;  // nothing ends the download but its end
    case WM_DOWNLOAD_PROGRESS: {
      uint64_t bytes = uint64_t(wParam);
      m_strProgress = halvane::ProgressText(bytes).c_str();
      m_Progress.SetPos(halvane::ProgressPercent(bytes, m_nSize));
      UpdateData(FALSE);
      // The text is transparent over the skin: the skin under it is painted again first.
      if (CWnd* text = GetDlgItem(1018)) {
        CRect r;
        text->GetWindowRect(&r);
        ScreenToClient(&r);
        InvalidateRect(&r, TRUE);
        text->Invalidate(TRUE);
        UpdateWindow();
      }
      return 0;
    }
    case WM_DOWNLOAD_DONE:
    case WM_DOWNLOAD_WORKER_END:
      Finish(int(wParam));
      return 0;
    default:
      return CCustomDlg::WindowProc(message, wParam, lParam);
  }
}
