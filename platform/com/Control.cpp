// The control base and the container's creation of a control by ProgID.
#include "platform/com/Control.h"

#include <cstdio>

#include "platform/res/Resources.h"
#include "platform/ui/Window.h"

// The control's interfaces, one object inside it, counting on the control's behalf.
class COleControl::Interfaces final : public platform::com::IControlWindow {
 public:
  explicit Interfaces(COleControl* control) : control_(control) {}

  HRESULT QueryInterface(REFIID iid, void** out) override { return control_->ExternalQueryInterface(&iid, out); }
  ULONG AddRef() override { return control_->ExternalAddRef(); }
  ULONG Release() override { return control_->ExternalRelease(); }

  HRESULT CreateControlWindow(HWND parent, LPCSTR windowName, DWORD style, const RECT& rect, UINT id,
                              HWND* out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!parent || !::IsWindow(parent)) return E_INVALIDARG;
    if (control_->m_hWnd || control_->windowMade_) return E_UNEXPECTED;  // one window per object
    // The window belongs to the control's library: its procedures run with it current.
    platform::res::ModuleScope scope(control_->module_);
    if (!control_->CreateEx(0, nullptr, windowName, (style | WS_CHILD) & ~DWORD(WS_POPUP), rect.left, rect.top,
                            rect.right - rect.left, rect.bottom - rect.top, parent,
                            reinterpret_cast<HMENU>(std::uintptr_t(id)))) {
      return E_FAIL;
    }
    control_->windowMade_ = true;
    *out = control_->m_hWnd;
    return S_OK;
  }

 private:
  COleControl* control_;
};

COleControl::COleControl()
    : interfaces_(new Interfaces(this)), module_(platform::res::CurrentModule()) {
  platform::com::CountObject(module_, +1);
}

COleControl::~COleControl() {
  // Leaves no frame disabled by a modal bracket that never closed.
  if (modalDepth_ > 0 && disabledFrame_ && ::IsWindow(disabledFrame_)) ::EnableWindow(disabledFrame_, TRUE);
  delete interfaces_;
  platform::com::CountObject(module_, -1);
}

void COleControl::InitializeIIDs(const IID* dispatch, const IID* events) {
  dispatchIid_ = dispatch ? *dispatch : GUID_NULL;
  eventsIid_ = events ? *events : GUID_NULL;
}

HWND COleControl::PreModalDialog(HWND owner) {
  HWND frame = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
  while (frame && ::GetParent(frame) && (GetWindowLongPtr(frame, GWL_STYLE) & WS_CHILD)) frame = ::GetParent(frame);
  if (modalDepth_++ == 0) {
    disabledFrame_ = nullptr;
    if (frame && ::IsWindowEnabled(frame)) {
      ::EnableWindow(frame, FALSE);
      disabledFrame_ = frame;
    }
  }
  return owner ? owner : frame;
}

void COleControl::PostModalDialog(HWND) {
  if (modalDepth_ == 0) return;
  if (--modalDepth_ == 0 && disabledFrame_) {
    if (::IsWindow(disabledFrame_)) ::EnableWindow(disabledFrame_, TRUE);
    disabledFrame_ = nullptr;
  }
}

void COleControl::OnDraw(CDC*, const CRect&, const CRect&) {}

void COleControl::OnPaint() {
  CPaintDC dc(this);
  CRect bounds;
  GetClientRect(&bounds);
  OnDraw(&dc, bounds, CRect(dc.m_ps.rcPaint));
}

ULONG COleControl::ExternalAddRef() { return ++refs_; }

ULONG COleControl::ExternalRelease() {
  ULONG left = --refs_;
  if (left == 0 && CanDelete()) delete this;
  return left;
}

HRESULT COleControl::ExternalQueryInterface(const IID* iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!iid) return E_INVALIDARG;
  if (*iid == IID_IUnknown || *iid == platform::com::IID_IControlWindow) {
    *out = static_cast<platform::com::IControlWindow*>(interfaces_);
    ExternalAddRef();
    return S_OK;
  }
  return E_NOINTERFACE;
}

IUnknown* COleControl::GetControllingUnknown() { return interfaces_; }

bool COleControl::CanDelete() const { return refs_ == 0 && (!windowMade_ || windowGone_); }

void COleControl::PostNcDestroy() {
  windowGone_ = true;
  // Only an object whose window a container asked for is the window's to delete.
  if (windowMade_ && CanDelete()) delete this;
}

namespace platform::com {

BOOL CreateControl(CWnd& site, std::string_view progId, LPCSTR windowName, DWORD style, const RECT& rect,
                   CWnd* parent, UINT id, std::string* why) {
  std::string reason;
  auto fail = [&](std::string text) {
    std::fprintf(stderr, "com: control %.*s not created: %s\n", int(progId.size()), progId.data(), text.c_str());
    if (why) *why = std::move(text);
    return FALSE;
  };
  if (site.m_hWnd) return fail("the window object has a window already");
  if (!parent || !::IsWindow(parent->m_hWnd)) return fail("no parent window");
  IControlWindow* control = nullptr;
  HRESULT hr = CreateInstance(progId, IID_IControlWindow, reinterpret_cast<void**>(&control), &reason);
  if (FAILED(hr)) return fail(reason);
  HWND hwnd = nullptr;
  hr = control->CreateControlWindow(parent->m_hWnd, windowName, style, rect, id, &hwnd);
  control->Release();  // from here the window keeps the control
  if (FAILED(hr) || !hwnd) return fail("the control made no window");
  if (!site.Attach(hwnd)) {
    ::DestroyWindow(hwnd);
    return fail("the control's window could not be attached");
  }
  return TRUE;
}

}  // namespace platform::com
