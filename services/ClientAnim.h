#pragma once
// A child window showing one frame of a horizontal strip of equal frames, stepping through a
// range on its own timer (id 123) or when its owner calls Advance; opaque, or composed over
// the backdrop's area under the window with a colour key.
#include "platform/ui/Wnd.h"
#include "services/DibBitmap.h"
#include "services/Export.h"
#include "services/WidgetLogic.h"

class TAVRIN_API CClientAnim : public CWnd {
 public:
  CClientAnim();
  ~CClientAnim() override;

  int CreateAnimWindow(CRect rect, CWnd* parent, CDibBitmap* backdrop, DWORD key);
  int Load(const char* file, int frameWidth);
  int Load(UINT resourceId, int frameWidth);
  void SizeToContent();
  int SetRange(int first, int last);
  void Advance();
  void Play(int milliseconds);
  void Stop();
  int Seek(int frame);
  void SetBackgroundMode(int flag);

  int CurrentFrame() const { return m_nCurrent; }
  int FrameCount() const { return m_nFrames; }
  bool Playing() const { return m_nTimer != UINT_PTR(-1); }
  CDibBitmap& Work() { return m_Work; }

 protected:
  void ForceUpdate();
  void OnPaint() override;
  void OnTimer(UINT_PTR id) override;

 private:
  int Loaded(BOOL ok, int frameWidth);
  void Show(CDC* dc);

  DWORD m_dwKey = 0;
  CDibBitmap* m_pBackdrop = nullptr;
  CDibBitmap m_Work;
  CWnd* m_pParent = nullptr;
  BOOL m_bBackgroundMode = FALSE;
  int m_nCurrent = 0;
  UINT_PTR m_nTimer = UINT_PTR(-1);
  RECT m_rcWindow{};
  CDibBitmap m_Strip;
  int m_nFrames = 0;
  int m_nFrameWidth = 0;
  int m_nFrameHeight = 0;
  widgets::AnimRange m_Range;
};
