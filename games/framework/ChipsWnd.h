#pragma once
// The player's chip rack: three money stacks and the free stack over the table, from which
// chips are dragged onto the betting field and back.
#include <functional>
#include <memory>
#include <optional>

#include "games/framework/FieldWnd.h"
#include "games/framework/TableModel.h"
#include "games/framework/TableWnd.h"
#include "platform/ui/ImageList.h"

class CClientStack;

class CChipsWnd : public casino::framework::CTableWnd {
 public:
  explicit CChipsWnd(const casino::framework::ChipsBuild& build);
  ~CChipsWnd() override;

  BOOL Create(CWnd* control, int left, int top, int right, int bottom, CDibBitmap* background);
  void SetField(CFieldWnd* field) { m_pField = field; }

  void AddChips(int amount);
  void TakeChips(int amount);
  void GetChipCounts(int* ones, int* fives, int* tens, int* free);
  void SetChipCounts(int ones, int fives, int tens, int free, int add);
  int GetValue(int mode) const { return m_Rack.GetValue(mode); }
  const casino::framework::ChipValues& Values() const { return m_Rack.Values(); }
  // The value of one free chip (keno 25 cents; video poker and slots their current coin).
  void SetCoinValue(int cents) { m_Rack.SetFreeValue(cents); }
  void SetPlayMode(int mode);
  int GetPlayMode() const { return m_nPlayMode; }
  // 1 hides the drag image while the floor scrolls, 0 shows it again at the cursor.
  void SuspendDrag(int suspend);
  bool IsDragging() const { return m_Rack.Dragging(); }
  bool IsDragImageShown() const { return m_pDrag && !m_bSuspended; }
  // The count drawn while the pointer is over a stack: where (-1, -1 none) and how many.
  POINT HoverAt() const { return m_ptHover; }
  int HoverCount() const { return m_nHoverCount; }
  // The drag cursor (resource 180 of the module), null when the chain has none.
  HCURSOR DragCursor();
  // A new one-image list with the chip showing amount (the caller owns it), in cents with the
  // quarter glyphs when cents; null on failure or when the label is empty.
  static CImageList* MakeChipImage(int amount, bool cents = false);
  CClientStack* Stack(int s) { return m_Stacks[s].get(); }

  // The money display, the control's cents account it adds to the chips, and the control's
  // skinned box (the control fills these in).
  std::function<void(double dollars)> m_fnMoney;
  const int* m_pCentsAccount = nullptr;
  std::function<void(UINT text, UINT caption)> m_fnInform;
  // A coin machine's drop target on the control itself (no field): given the point in the
  // control's coordinates and the dragged amount (negative from the free stack), the cents it
  // took (same sign), or nothing when the point is not its own. What it did not take goes
  // back to the stack the coins came from.
  std::function<std::optional<int>(POINT inControl, int amount)> m_fnDropOnControl;

 protected:
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void Sync();
  void UpdateMoneyDisplay();
  int StackUnder(CPoint p, bool moneyOnly, int* chips);
  void BeginDrag(CPoint inThis);
  CPoint ToControl(CPoint inThis);
  void ShowHoverCount(int stack, int chips);
  void EraseHoverCount();
  void ShowDragCursor();
  void RestoreCursor();

  casino::framework::ChipsBuild m_build;
  casino::framework::ChipRack m_Rack;
  std::unique_ptr<CClientStack> m_Stacks[4];
  CFieldWnd* m_pField = nullptr;
  std::unique_ptr<CImageList> m_pDrag;
  int m_nPlayMode = 0;
  bool m_bSuspended = false;
  HCURSOR m_hDragCursor = nullptr;
  HCURSOR m_hPrevCursor = nullptr;
  bool m_bCursorShown = false;
  CDibBitmap m_CountFont;
  POINT m_ptHover{-1, -1};
  int m_nHoverCount = 0;
  RECT m_rcHover{};
};
