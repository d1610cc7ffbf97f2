/*
 * Shows a modal CMsgBox over the parent and returns its result.
 */
#include "floor/FloorMessageBox.h"

#include "services/MsgBox.h"

int FloorMessageBox(CWnd* parent, const char* text, const char* caption, UINT flags) {
  CMsgBox box(parent);
  return int(box.DoModal(text, caption, flags));
}
