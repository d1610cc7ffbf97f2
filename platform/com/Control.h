#pragma once
// Controls: the control base (COleControl), its class declaration, and creation by
// ProgID as a child window of a container (CreateControl).
//
// A control object is a window object of the control's library. The container gets it
// from the library's class factory (through the registry), asks it for its window as a
// child of the container with an id, and from then on talks to it by window messages
// only: its own CWnd wraps the control's window (Attach) without owning it. The control
// object lives while its window does or anybody holds a reference, whichever is
// longer; it deletes itself after both are gone.
#include <atomic>
#include <string>
#include <string_view>

#include "platform/Export.h"
#include "platform/base/Geometry.h"
#include "platform/com/Com.h"
#include "platform/com/Server.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Wnd.h"

namespace platform::com {

// What a container asks of a control object: its window, made as a child of parent
// with the library's module current.
struct IControlWindow : IUnknown {
  virtual HRESULT CreateControlWindow(HWND parent, LPCSTR windowName, DWORD style, const RECT& rect, UINT id,
                                      HWND* out) = 0;

 protected:
  ~IControlWindow() = default;
};
inline constexpr IID IID_IControlWindow = Guid("{6B1E3C2A-5F7D-4E21-9A0C-3D4B8E1F2A57}");

}  // namespace platform::com

class PLATFORM_API COleControl : public CWnd {
 public:
  COleControl();
  ~COleControl() override;

  // The ids of the control's dispatch and event interfaces: kept for the registration
  // tools, used by nothing here.
  void InitializeIIDs(const IID* dispatch, const IID* events);

  // A modal dialog of the control runs between these two: the container's top-level
  // window is disabled from the first PreModalDialog until the matching last
  // PostModalDialog (they nest), and enabled again only if it was enabled before.
  // Returns the window the dialog should be owned by: owner, or the container's
  // top-level window when owner is null.
  HWND PreModalDialog(HWND owner = nullptr);
  void PostModalDialog(HWND owner = nullptr);

  // Paints the control; bounds is the client rectangle, invalid the part to paint.
  virtual void OnDraw(CDC* dc, const CRect& bounds, const CRect& invalid);
  void OnPaint() override;

  // Reference counting of the control object, as its interfaces see it.
  ULONG ExternalAddRef();
  ULONG ExternalRelease();
  HRESULT ExternalQueryInterface(const IID* iid, void** out);
  IUnknown* GetControllingUnknown();

  // The library the control belongs to (current when the object was made).
  platform::res::Module* ControlModule() const { return module_; }

 protected:
  void PostNcDestroy() override;

 private:
  class Interfaces;
  friend class Interfaces;
  bool CanDelete() const;

  Interfaces* interfaces_;
  platform::res::Module* module_;
  std::atomic<ULONG> refs_{0};
  bool windowMade_ = false;
  bool windowGone_ = false;
  int modalDepth_ = 0;
  HWND disabledFrame_ = nullptr;
  IID dispatchIid_{};
  IID eventsIid_{};
};

namespace platform::com {

// Makes an object of control class T (new T) and gives interface iid.
template <class T>
HRESULT CreateControlObject(REFIID iid, void** out) {
  // Compiled into the control's library: its constructor's exceptions stop here.
  T* control = nullptr;
  try {
    control = new T;
  } catch (...) {
    *out = nullptr;
    return E_OUTOFMEMORY;
  }
  HRESULT hr = control->ExternalQueryInterface(&iid, out);
  if (FAILED(hr)) {
    control->ExternalAddRef();  // an object nobody took: the last release deletes it
    control->ExternalRelease();
  }
  return hr;
}

// The container's side: creates the control named by progId and its window as a
// child of parent with id, and attaches site (an empty CWnd) to that window. FALSE on
// any failure (why, when given, says which), with site left empty.
PLATFORM_API BOOL CreateControl(CWnd& site, std::string_view progId, LPCSTR windowName, DWORD style,
                                const RECT& rect, CWnd* parent, UINT id, std::string* why = nullptr);

}  // namespace platform::com

// CASINO_CONTROL_CLASS(CRouletteCtrl, "Roulette.RouletteCtrlZelq.1", "{clsid}", "Name"):
// the library's control class, created by ProgID.
#define CASINO_CONTROL_CLASS(cls, progId, clsidText, displayName) \
  CASINO_SERVER_CLASS(&::platform::com::CreateControlObject<cls>, progId, clsidText, displayName)
