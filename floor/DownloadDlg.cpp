#include "floor/DownloadDlg.h"

#include <string>

#include "floor/FloorLogic.h"
#include "floor/FloorMessageBox.h"
#include "floor/FloorSystem.h"
#include "floor/Signature.h"
#include "outside/identity/CIDObj.h"
#include "platform/base/Files.h"
#include "platform/base/Paths.h"
#include "platform/base/Thread.h"
#include "platform/ui/Paint.h"
#include "services/ClientNetwork.h"
#include "services/Globals.h"

// The worker's own end: posted after DownloadFile returned, so the dialog ends even when
// the download failed before the library posted anything.
#define WM_DOWNLOAD_WORKER_END (WM_USER + 301)

class FloorProgress : public CWnd {
 public:
  int m_nPos = 0;
  void OnPaint() override {
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, RGB(0, 0, 0));
    CRect done = r;
    done.right = r.left + r.Width() * m_nPos / 100;
    dc.FillSolidRect(&done, RGB(0, 200, 0));
    CBrush edge;
    edge.CreateSolidBrush(RGB(0, 255, 0));
    dc.FrameRect(&r, &edge);
  }
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
};

CDownloadDlg::CDownloadDlg(CWnd* parent) : FloorDialog(parent, 480, 220) { m_strCaption = "Downloading"; }

CDownloadDlg::~CDownloadDlg() { delete m_pBar; }

int CDownloadDlg::Download(const CString& url, const CString& target) {
  m_strURL = url;
  m_strTarget = target;
  m_strProgress = "0 KB";
  m_nSize = 0;
  int result = DoModal();
  if (m_hWorker) {
    // The worker has posted its end; it never outlives the dialog object.
    WaitForSingleObject(m_hWorker, INFINITE);
    CloseHandle(m_hWorker);
    m_hWorker = nullptr;
  }
  return result == 1 ? 1 : 0;
}

// A program is kept only when it carries the casino's signature; the player is told about
// one that does not, over this dialog, and it is deleted.
int CDownloadDlg::Verify() {
  std::string signature;
  if (g_pNetwork->DoRequest(m_strURL + ".exe.sig")) signature = g_pNetwork->GetResponse().str();
  std::string native = platform::base::NativePath(m_strTarget.str());
  std::string key = g_pIdentity ? g_pIdentity->GetDownloadKey() : std::string();
  if (!signature.empty() && halvane::VerifyFileSignature(native, signature, key))
    return halvane::MakeExecutable(native) ? 1 : 0;
  DeleteFile(m_strTarget);
  CString text;
  if (!text.LoadString(211) || text.IsEmpty())
    text = "The downloaded file did not pass the casino's signature check. It was deleted and not started.";
  CString caption;
  if (!caption.LoadString(10016)) caption = "Error";
  FloorMessageBox(this, text, caption, MB_OK | MB_ICONEXCLAMATION);
  return 0;
}

void CDownloadDlg::Finish(int ok) {
  if (m_bEnded || m_bFinishing) return;
  m_bFinishing = true;
  int result = ok ? Verify() : 0;
  m_bFinishing = false;
  EndDialog(result);
}

BOOL CDownloadDlg::OnInitDialog() {
  m_Description.m_crText = RGB(255, 255, 0);
  m_Description.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(24, 36, 456, 96), this, 240);
  if (!m_pBar) m_pBar = new FloorProgress;
  m_pBar->m_nPos = 0;
  m_pBar->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(120, 116, 456, 140), this, 1014);
  m_ProgressText.Create(nullptr, m_strProgress, WS_CHILD | WS_VISIBLE, CRect(120, 148, 456, 172), this, 1018);
  Invalidate();
  ShowWindow(SW_SHOW);
  UpdateWindow();

  CString lang;
  lang.LoadString(11000);
  if (!g_pNetwork || !g_pNetwork->DoRequest(m_strURL + "." + lang)) {
    DeleteFile(m_strTarget);
    EndDialog(0);
    return TRUE;
  }
  std::string description;
  if (!halvane::ParseSizeReply(g_pNetwork->GetResponse().str(), &m_nSize, &description)) {
    EndDialog(0);
    return TRUE;
  }
  m_Description.SetWindowText(description.c_str());
  m_Description.Invalidate();
  m_Description.UpdateWindow();

  HWND self = m_hWnd;
  CString url = m_strURL + ".exe", target = m_strTarget;
  m_hWorker = platform::base::StartThread([self, url, target]() -> DWORD {
    int ok = g_pNetwork->DownloadFile(url, target, self);
    ::PostMessage(self, WM_DOWNLOAD_WORKER_END, WPARAM(ok), 0);
    return 0;
  });
  if (!m_hWorker) {
    int ok = g_pNetwork->DownloadFile(url, target, m_hWnd);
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
      if (m_pBar) {
        m_pBar->m_nPos = halvane::ProgressPercent(bytes, m_nSize);
        m_pBar->Invalidate(FALSE);
      }
      m_ProgressText.SetWindowText(m_strProgress);
      m_ProgressText.Invalidate(TRUE);
      m_ProgressText.UpdateWindow();
      return 0;
    }
    case WM_DOWNLOAD_DONE:
    case WM_DOWNLOAD_WORKER_END:
      Finish(int(wParam));
      return 0;
    default:
      return FloorDialog::WindowProc(message, wParam, lParam);
  }
}
