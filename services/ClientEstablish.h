#pragma once
// Connects to the casino when the floor could not: Connect tries again, Cancel or Quit leave.
#include "services/CustomDlg.h"
#include "services/Export.h"

class TAVRIN_API CClientEstablish : public CCustomDlg {
 public:
  explicit CClientEstablish(CWnd* parent);
  ~CClientEstablish() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  void OnPaint() override;
};
