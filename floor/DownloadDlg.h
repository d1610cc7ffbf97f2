#pragma once
// The download of one program file (a patch or a game package): the size query, the
// description, the progress, and the check of the file against the identity's key.
#include "floor/FloorWidgets.h"
#include "platform/base/Types.h"

class FloorProgress;

class CDownloadDlg : public FloorDialog {
 public:
  explicit CDownloadDlg(CWnd* parent);
  ~CDownloadDlg() override;
  // 1 when the file was downloaded and its signature verified, else 0.
  int Download(const CString& url, const CString& target);

  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  long Size() const { return m_nSize; }

 private:
  int Verify();
  void Finish(int ok);
  bool m_bFinishing = false;
  CString m_strURL;
  CString m_strTarget;
  long m_nSize = 0;
  CString m_strProgress;
  FloorText m_Description;
  FloorText m_ProgressText;
  FloorProgress* m_pBar = nullptr;
  HANDLE m_hWorker = nullptr;
};
