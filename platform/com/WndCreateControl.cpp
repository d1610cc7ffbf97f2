// CWnd::CreateControl: the class library's name for creating a control by ProgID.
#include "platform/com/Control.h"

BOOL CWnd::CreateControl(LPCSTR progId, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return platform::com::CreateControl(*this, progId ? progId : "", windowName, style, rect, parent, id);
}
