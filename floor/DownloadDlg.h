#pragma once
// The download of one program file (a patch or a game package): the size query, the
// description, the progress, and the check of the file against the identity's key.
#include <string>

#include "platform/base/Types.h"
#include "services/CustomDlg.h"

// The signature served at `signatureUrl` (a short reply) holds for the file (native path).
bool DownloadIsSigned(const CString& signatureUrl, const std::string& nativePath);

class CDownloadDlg : public CCustomDlg {
 public:
  explicit CDownloadDlg(CWnd* parent);
  ~CDownloadDlg() override;
  // 1 when the file was downloaded and its signature verified, else 0.
  int Download(const CString& url, const CString& target);

  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  long Size() const { return m_nSize; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  int Verify();
  void Finish(int ok);
  void Tell(int textId, const char* fallback);
  void TellNotDownloaded();

  CString m_strURL;
  CString m_strTarget;
  long m_nSize = 0;
  CString m_strProgress;
  CProgressCtrl m_Progress;
  CAnimateCtrl m_Animation;
  HANDLE m_hWorker = nullptr;
  bool m_bEnded = false;
  bool m_bFinishing = false;
};
