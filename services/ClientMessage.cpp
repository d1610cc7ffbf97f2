/*
 * Shows one short text at a time by composing it off screen and copying the result to a child
 * window. CreateMsgWindow must come first: it makes the window and a picture of its size, and
 * until then DisplayMessage returns 0. DisplayMessage then redraws background and text into that
 * picture and invalidates the window, and OnPaint copies the part that needs painting. The
 * backdrop is kept as a pointer and read again for each message, so it must outlive its use here.
 */
#include "services/ClientMessage.h"

#include <cstring>

#include "outside/identity/CIDObj.h"
#include "platform/ui/Window.h"
#include "services/Globals.h"

namespace {
// A plain copy with clipping: no COLORREF equals this key.
constexpr DWORD kNoKey = 0xFFFFFFFFu;
}

CClientMessage::CClientMessage(int maxChars, CRect* rect, int) : m_nMaxChars(maxChars) {
  // The third and fourth values are added as a size: 10, 20, 200, 30 gives the edges 10, 20, 210,
  // 50. A null rect leaves the window empty at 0, 0.
  if (rect) m_rcWindow = RECT{rect->left, rect->top, rect->left + rect->right, rect->top + rect->bottom};
  m_bDBCS = g_pIdentity ? g_pIdentity->m_bDBCS : FALSE;
}

CClientMessage::~CClientMessage() {
  if (m_hWnd) DestroyWindow();
}

int CClientMessage::CreateMsgWindow(CWnd* parent, const char* fontFile, CDibBitmap* backdrop) {
  m_pBackdrop = backdrop;
  if (!Create(nullptr, "Client Message Window", WS_CHILD | WS_VISIBLE, m_rcWindow, parent, 1)) return 0;
  const int w = m_rcWindow.right - m_rcWindow.left, h = m_rcWindow.bottom - m_rcWindow.top;
  if (backdrop) {
    m_Work.CreateCompatibleBitmap(w, h, backdrop);
  } else {
    CClientDC screen(nullptr);
    // Made from the screen DC, because a fresh memory DC holds a monochrome bitmap and would yield
    // a monochrome picture.
    m_Plain.CreateCompatibleBitmap(&screen, w, h);
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    CBitmap* old = mem.SelectObject(&m_Plain);
    mem.FillSolidRect(0, 0, w, h, RGB(0, 0, 0));
    // A bitmap can be selected into only one DC at a time, so it is released here for
    // DisplayMessage and OnPaint.
    mem.SelectObject(old);
  }
  GetClientRect(&m_rcText);
  m_rcText.left = 4;
  m_rcText.right -= 4;
  if (!m_bDBCS) m_Font.LoadFontBitmap(nullptr, fontFile ? fontFile : "Bitmaps\\Shared\\Fonts\\MsgFont.bmp");
  return 1;
}

int CClientMessage::DisplayMessage(char* text, DWORD colour) {
  if (!m_hWnd) return 0;
  const int w = m_rcWindow.right - m_rcWindow.left, h = m_rcWindow.bottom - m_rcWindow.top;
  CClientDC screen(this);
  CDC mem;
  mem.CreateCompatibleDC(&screen);
  HGDIOBJ old = nullptr;
  if (m_pBackdrop) {
    m_Work.DirectMaskBlt(0, 0, w, h, m_pBackdrop, m_rcWindow.left, m_rcWindow.top, kNoKey);
    old = ::SelectObject(mem.GetSafeHdc(), m_Work.Section());
  } else {
    old = ::SelectObject(mem.GetSafeHdc(), m_Plain.GetSafeHandle());
    mem.FillSolidRect(0, 0, w, h, RGB(0, 0, 0));
  }
  if (text) {
    if (m_bDBCS && g_pIdentity) {
      HGDIOBJ oldFont = ::SelectObject(mem.GetSafeHdc(), g_pIdentity->m_TextStyle3.hFont);
      mem.SetTextAlign(TA_CENTER);
      mem.SetBkMode(TRANSPARENT);
      mem.SetTextColor(colour);
      mem.TextOut((m_rcText.right - m_rcText.left) / 2, 4, text, int(std::strlen(text)));
      if (oldFont) ::SelectObject(mem.GetSafeHdc(), oldFont);
    } else {
      CRect r(m_rcText);
      m_Font.TextOutA(&mem, &r, reinterpret_cast<BYTE*>(text), colour);
    }
  }
  ::SelectObject(mem.GetSafeHdc(), old);
  InvalidateRect(&m_rcText, FALSE);
  // A text over the limit is still drawn; only the result tells the caller. A null text clears the
  // line and also gives 0.
  return text && int(std::strlen(text)) <= m_nMaxChars ? 1 : 0;
}

// Each call takes a new id, 101 first, so the owner of the timer can tell the latest message from
// earlier ones. The id is returned even when no timer was set, and a null text leaves the line as
// it is.
UINT CClientMessage::DisplayMessage(char* text, DWORD colour, int milliseconds, CWnd* timerWnd) {
  ++m_nTimerID;
  if (timerWnd && timerWnd->m_hWnd) ::SetTimer(timerWnd->m_hWnd, m_nTimerID, UINT(milliseconds), nullptr);
  if (text) DisplayMessage(text, colour);
  return m_nTimerID;
}

void CClientMessage::SetBackgroundMode(int flag) {
  m_bBackgroundMode = flag;
  if (m_hWnd) InvalidateRect(nullptr, FALSE);
}

void CClientMessage::OnPaint() {
  CPaintDC dc(this);
  const RECT& r = dc.m_ps.rcPaint;
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  HGDIOBJ old;
  if (m_pBackdrop) {
    old = ::SelectObject(mem.GetSafeHdc(), m_Work.Section());
    m_Work.UsePalette(&dc, m_bBackgroundMode);
  } else {
    old = ::SelectObject(mem.GetSafeHdc(), m_Plain.GetSafeHandle());
  }
  dc.BitBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, &mem, r.left, r.top, SRCCOPY);
  ::SelectObject(mem.GetSafeHdc(), old);
}
