/*
 * Width and height come from a stored BITMAP, not from the bitmap object, and copying is deleted
 * so that the raw pointer is not duplicated.
 */
#pragma once
// One bitmap resource with its dimensions.
#include "platform/gfx/Gdi.h"
#include "services/Export.h"

class CDibBitmap;

class TAVRIN_API CClientBackground {
 public:
  explicit CClientBackground(UINT resourceId);
  ~CClientBackground();
  CClientBackground(const CClientBackground&) = delete;
  CClientBackground& operator=(const CClientBackground&) = delete;

  UINT Width() { return UINT(m_Info.bmWidth); }
  UINT Height() { return UINT(m_Info.bmHeight); }
  CDibBitmap* Bitmap() { return m_pBitmap; }

 private:
  BITMAP m_Info;
  CDibBitmap* m_pBitmap;
};
