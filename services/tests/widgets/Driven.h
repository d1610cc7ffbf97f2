#pragma once
// A dialog driven by a test: `act` runs once the dialog has been shown and painted, inside its
// own modal loop, and presses, types and reads its items as a player would.
#include <functional>

#include "platform/base/Time.h"
#include "platform/ui/Wnd.h"

namespace wtest {

template <class Base>
class Driven : public Base {
 public:
  using Base::Base;
  std::function<void(Driven&)> act;
  BOOL OnInitDialog() override {
    Base::OnInitDialog();
    this->SetTimer(9, 20);
    return TRUE;
  }
  void OnTimer(UINT_PTR id) override {
    if (id != 9) return Base::OnTimer(id);
    this->KillTimer(9);
    this->CWnd::UpdateWindow();
    ::Sleep(1);
    if (act) act(*this);
  }
  void Type(int item, const char* text) { this->SetDlgItemText(item, text); }
  void Press(int item) { this->SendMessage(WM_COMMAND, MAKEWPARAM(item, BN_CLICKED), 0); }
  CString Item(int id) {
    CString t;
    this->GetDlgItemText(id, t);
    return t;
  }
  bool Visible(int id) {
    CWnd* w = this->GetDlgItem(id);
    return w && (w->GetStyle() & WS_VISIBLE);
  }
  bool Enabled(int id) {
    CWnd* w = this->GetDlgItem(id);
    return w && w->IsWindowEnabled();
  }
};

}  // namespace wtest
