/*
 * Implements the ownership rules behind the drawing objects: a wrapper holds a handle, Attach and
 * the create calls put it in, Detach or deletion takes it out, and the destructor deletes what is
 * still held. FromHandle instead looks up a cached, non-owning wrapper in process-wide maps. A
 * delete hook, installed before the first wrapper is cached, empties and drops those wrappers when
 * their handle goes. CDC's select calls return the previously selected object through the same
 * cache.
 */
#include "platform/gfx/GdiClasses.h"

#include <map>
#include <memory>
#include <utility>

namespace platform::gfx {

namespace {

// The FromHandle methods below pass these as the literals 0 to 5, so the order must not change;
// kGeneric must stay lowest because Forget starts its scan there.
enum TempKind { kGeneric, kBitmap, kPen, kBrush, kFont, kPalette };

// Wrappers handed out by FromHandle, dropped when their handle is deleted.
struct Temporaries {
  // The kind is part of the key, so one handle can have a generic and a typed wrapper at once.
  std::map<std::pair<HGDIOBJ, int>, std::unique_ptr<CGdiObject>> objects;
  std::map<HDC, std::unique_ptr<CDC>> dcs;
};

Temporaries& Temps() {
  static Temporaries* t = new Temporaries();  // process lifetime: handles may go at exit
  return *t;
}

void Forget(HGDIOBJ object) {
  Temporaries& t = Temps();
  // With keys (h, 0) and (h, 2) present, the scan starts at the first and stops at the next
  // handle, so both wrappers go.
  for (auto it = t.objects.lower_bound({object, kGeneric}); it != t.objects.end() && it->first.first == object;) {
    it->second->m_hObject = nullptr;  // not owned: never deleted through the wrapper
    it = t.objects.erase(it);
  }
  if (auto it = t.dcs.find(static_cast<HDC>(object)); it != t.dcs.end()) {
    it->second->m_hDC = nullptr;
    t.dcs.erase(it);
  }
}

void InstallHook() {
  static const bool installed = [] {
    AddDeleteHook(&Forget);
    return true;
  }();
  (void)installed;
}

}  // namespace

CGdiObject* TemporaryObject(HGDIOBJ object, int kind) {
  if (!object) return nullptr;
  InstallHook();
  auto& slot = Temps().objects[{object, kind}];
  if (!slot) {
    // The kind decides the class created, which is what makes the static_casts in the FromHandle
    // methods valid.
    switch (kind) {
      case kBitmap: slot = std::make_unique<CBitmap>(); break;
      case kPen: slot = std::make_unique<CPen>(); break;
      case kBrush: slot = std::make_unique<CBrush>(); break;
      case kFont: slot = std::make_unique<CFont>(); break;
      case kPalette: slot = std::make_unique<CPalette>(); break;
      default: slot = std::make_unique<CGdiObject>(); break;
    }
    slot->m_hObject = object;
  }
  return slot.get();
}

}  // namespace platform::gfx

using platform::gfx::TemporaryObject;

CGdiObject::~CGdiObject() {
  // Temporary wrappers have their handle cleared before they go.
  DeleteObject();
}

BOOL CGdiObject::Attach(HGDIOBJ object) {
  // A failed create call arrives here as null and leaves the held object in place.
  if (!object) return FALSE;
  DeleteObject();
  m_hObject = object;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ h = m_hObject;
  m_hObject = nullptr;
  return h;
}

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  // Cleared before the call because the delete hook may destroy this very object when it is a
  // cached wrapper; from here on the local h is used.
  HGDIOBJ h = Detach();
  return ::DeleteObject(h);
}

BOOL CGdiObject::CreateStockObject(int which) {
  HGDIOBJ h = ::GetStockObject(which);
  if (!h) return FALSE;
  DeleteObject();
  m_hObject = h;  // deleting a stock object is a no-op
  return TRUE;
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ object) { return TemporaryObject(object, 0); }

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
  return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}
CBitmap* CBitmap::FromHandle(HBITMAP b) { return static_cast<CBitmap*>(TemporaryObject(b, 1)); }
CPen* CPen::FromHandle(HPEN p) { return static_cast<CPen*>(TemporaryObject(p, 2)); }
CBrush* CBrush::FromHandle(HBRUSH b) { return static_cast<CBrush*>(TemporaryObject(b, 3)); }
CFont* CFont::FromHandle(HFONT f) { return static_cast<CFont*>(TemporaryObject(f, 4)); }
CPalette* CPalette::FromHandle(HPALETTE p) { return static_cast<CPalette*>(TemporaryObject(p, 5)); }

int CPalette::GetEntryCount() const {
  // For a palette, GetObject writes a WORD with the entry count; n stays 0 if nothing is written.
  WORD n = 0;
  ::GetObject(m_hObject, sizeof(n), &n);
  return n;
}

CDC::~CDC() {
  if (m_hDC) ::DeleteDC(Detach());
}

BOOL CDC::Attach(HDC hdc) {
  if (!hdc) return FALSE;
  m_hDC = m_hAttribDC = hdc;
  return TRUE;
}

HDC CDC::Detach() {
  HDC h = m_hDC;
  m_hDC = m_hAttribDC = nullptr;
  return h;
}

BOOL CDC::CreateCompatibleDC(CDC* dc) { return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr)); }

BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  return ::DeleteDC(Detach());
}

CDC* CDC::FromHandle(HDC hdc) {
  // Handles the platform does not know get no wrapper, so no entry is cached for them.
  if (!hdc || !platform::gfx::DcFromHandle(hdc)) return nullptr;
  platform::gfx::InstallHook();
  auto& slot = platform::gfx::Temps().dcs[hdc];
  if (!slot) {
    slot = std::make_unique<CDC>();
    slot->m_hDC = slot->m_hAttribDC = hdc;
  }
  return slot.get();
}

CGdiObject* CDC::SelectObject(CGdiObject* object) {
  if (!object) return nullptr;
  // The previous object comes back as a wrapper the caller does not own; a null result from the
  // call gives a null pointer.
  return CGdiObject::FromHandle(::SelectObject(m_hDC, object->m_hObject));
}
CBitmap* CDC::SelectObject(CBitmap* b) {
  return b ? CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, b->m_hObject))) : nullptr;
}
CPen* CDC::SelectObject(CPen* p) {
  return p ? CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, p->m_hObject))) : nullptr;
}
CBrush* CDC::SelectObject(CBrush* b) {
  return b ? CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, b->m_hObject))) : nullptr;
}
CFont* CDC::SelectObject(CFont* f) {
  return f ? CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, f->m_hObject))) : nullptr;
}
CGdiObject* CDC::SelectStockObject(int which) {
  return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(which)));
}
CPalette* CDC::SelectPalette(CPalette* palette, BOOL forceBackground) {
  if (!palette) return nullptr;
  return CPalette::FromHandle(::SelectPalette(m_hDC, static_cast<HPALETTE>(palette->m_hObject), forceBackground));
}

CPoint CDC::MoveTo(int x, int y) {
  POINT old{};
  ::MoveToEx(m_hDC, x, y, &old);
  return CPoint(old);
}

void CDC::FillSolidRect(LPCRECT r, COLORREF c) {
  platform::gfx::Dc* dc = platform::gfx::DcFromHandle(m_hDC);
  if (dc && r) {
    // The brush takes the low 24 bits of c, while the background colour below gets c whole and
    // stays changed afterwards.
    dc->FillRect(*r, platform::gfx::Brush{BS_SOLID, c & 0xFFFFFF});
    dc->SetBkColour(c);  // as the class library does: it paints with the background colour
  }
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF c) {
  // x = 10 and cx = 5 give right = 15.
  RECT r{x, y, x + cx, y + cy};
  FillSolidRect(&r, c);
}

CSize CDC::GetTextExtent(LPCSTR text, int length) const {
  SIZE s{};
  ::GetTextExtentPoint32(m_hDC, text, length, &s);
  return CSize(s);
}
