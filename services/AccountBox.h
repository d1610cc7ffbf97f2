#pragma once
// Shows what an account dialog's decision asks for in the system's message box.
#include "services/AccountLogic.h"
#include "services/MsgBox.h"

namespace accounts {

inline void ShowBox(CWnd* parent, const Box& b) {
  if (!b.show) return;
  CMsgBox box(parent);
  box.DoModal(b.text, PackText(b.caption), b.flags);
}

}  // namespace accounts
