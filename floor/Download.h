#pragma once
// The download dialog for sources that also use the identity (its header and the dialog's
// both declare the rich edit's formats): one dialog object serves one download after another.
#include <memory>

#include "platform/base/String.h"

class CWnd;
class CDownloadDlg;

struct DownloadDialogDeleter {
  void operator()(CDownloadDlg* dialog) const;
};
using DownloadDialog = std::unique_ptr<CDownloadDlg, DownloadDialogDeleter>;

DownloadDialog MakeDownloadDialog(CWnd* parent);
// 1 when the file was downloaded and its signature verified, else 0.
int RunDownload(CDownloadDlg* dialog, const CString& url, const CString& target);
