// List boxes and drop-down combo boxes (the list of a combo box is a pop-up list of
// the same kind). Searches ignore case; a search from an index starts after it and
// wraps round to the beginning.
#include <algorithm>
#include <cstring>

#include "platform/controls/Internal.h"

namespace platform::controls::detail {
namespace {

// Implements list boxes, drop-down combo boxes and the pop-up list of a combo box on one shared
// store of items. Items holds the entries and the current index, ItemMessage answers the LB_ and
// CB_ messages that both kinds share, and DrawItems paints the rows. A combo box creates its
// ComboList on Drop and the two point at each other; the pop-up reads its owner's items and holds
// the mouse capture while open. Whichever side ends this has to clear both links, since the
// windows are destroyed separately.
struct Item {
  std::string text;
  ULONG_PTR data = 0;
};

struct Items {
  std::vector<Item> items;
  // Index of the selected item, or -1 for none. Add, Insert and Delete adjust it so that it stays
  // with the same item.
  int current = -1;
  // Affects Add alone; Insert puts an item where it is told, even in a sorted list.
  bool sorted = false;

  int Count() const { return int(items.size()); }
  bool Valid(int i) const { return i >= 0 && i < Count(); }

  int Add(const char* text) {
    Item item{text ? text : "", 0};
    if (!sorted) {
      items.push_back(item);
      return Count() - 1;
    }
    // upper_bound finds the place after equal texts, so items that differ just in case keep the
    // order in which they were added. Adding "B" to "a", "c" puts it at 1.
    auto it = std::upper_bound(items.begin(), items.end(), item, [](const Item& a, const Item& b) {
      return strcasecmp(a.text.c_str(), b.text.c_str()) < 0;
    });
    int at = int(it - items.begin());
    items.insert(it, item);
    // Items from `at` on have moved down one place, so a selection there moves with them: a
    // current of 1 becomes 2 when an item is added at 1.
    if (current >= at) ++current;
    return at;
  }
  int Insert(int at, const char* text) {
    // Any index out of range, -1 among them, appends.
    if (at < 0 || at > Count()) at = Count();
    items.insert(items.begin() + at, Item{text ? text : "", 0});
    if (current >= at) ++current;
    return at;
  }
  int Delete(int at) {
    if (!Valid(at)) return -1;
    items.erase(items.begin() + at);
    // Deleting the selected item leaves no selection instead of passing it to a neighbour.
    if (current == at) current = -1;
    else if (current > at) --current;
    return Count();
  }
  // From the item after `start` (-1: from the first), wrapping round.
  int Find(int start, const char* text, bool exact) const {
    if (!text || items.empty()) return -1;
    int n = Count();
    // `from` may equal n when start is the last item; the modulo below brings it back to 0. With 3
    // items and start 2, the order is 0, 1, 2.
    int from = (start < 0 || start >= n) ? 0 : start + 1;
    // Takes n steps, so the item at start is tried last and is found again when it is the sole
    // match.
    for (int k = 0; k < n; ++k) {
      int i = (from + k) % n;
      const std::string& t = items[std::size_t(i)].text;
      if (exact ? EqualNoCase(t, text) : StartsNoCase(t, text)) return i;
    }
    return -1;
  }
  LRESULT GetText(int i, char* out) const {
    if (!Valid(i)) return -1;
    const std::string& t = items[std::size_t(i)].text;
    // No buffer size comes with the message, so the caller must provide room for the length plus
    // the final zero. A null buffer just gets the length.
    if (out) {
      std::memcpy(out, t.data(), t.size());
      out[t.size()] = 0;
    }
    return LRESULT(t.size());
  }
};

// Row height for painting, hit tests and window sizes alike; they have to agree, or a click would
// pick a different row from the one under it.
int ItemHeight(HFONT font) {
  SIZE units = FontBaseUnits(font);
  return units.cy + 1;
}

// Draws the items [top, ...) into r.
void DrawItems(HDC dc, const RECT& r, const Items& items, int top, int itemHeight, bool focused, bool enabled) {
  int y = r.top;
  SetBkMode(dc, TRANSPARENT);
  // Also draws a last row that fits in part, so a caller with a height that is not a whole number
  // of rows has to clip.
  for (int i = std::max(0, top); i < items.Count() && y < r.bottom; ++i, y += itemHeight) {
    RECT row{r.left, y, r.right, y + itemHeight};
    bool selected = i == items.current;
    if (selected) FillSolid(dc, row, SelectionColour());
    SetTextColor(dc, !enabled ? GreyText() : selected ? RGB(255, 255, 255) : GetSysColor(COLOR_WINDOWTEXT));
    RECT t{row.left + 2, row.top, row.right - 2, row.bottom};
    const std::string& s = items.items[std::size_t(i)].text;
    DrawText(dc, s.c_str(), int(s.size()), &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (selected && focused) FocusRect(dc, row);
  }
}

// The messages both kinds answer alike; `prefix` is LB_ or CB_ numbering.
bool ItemMessage(Items& items, bool combo, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* out) {
  const LRESULT err = -1;
  // Picks the message number for the kind of control, so that one chain of tests serves both.
  auto M = [&](UINT lb, UINT cb) { return message == (combo ? cb : lb); };
  const char* s = reinterpret_cast<const char*>(lParam);
  int i = int(wParam);
  if (M(LB_ADDSTRING, CB_ADDSTRING)) *out = items.Add(s);
  else if (M(LB_INSERTSTRING, CB_INSERTSTRING)) *out = items.Insert(i, s);
  else if (M(LB_DELETESTRING, CB_DELETESTRING)) *out = items.Valid(i) ? items.Delete(i) : err;
  else if (M(LB_RESETCONTENT, CB_RESETCONTENT)) { items.items.clear(); items.current = -1; *out = 0; }
  else if (M(LB_GETCOUNT, CB_GETCOUNT)) *out = items.Count();
  else if (M(LB_GETCURSEL, CB_GETCURSEL)) *out = items.current;
  else if (M(LB_SETCURSEL, CB_SETCURSEL)) {
    // An invalid index, such as -1, clears the selection and still returns the error value.
    items.current = items.Valid(i) ? i : -1;
    *out = items.Valid(i) ? i : err;
  } else if (M(LB_GETTEXT, CB_GETLBTEXT)) *out = items.GetText(i, reinterpret_cast<char*>(lParam));
  else if (M(LB_GETTEXTLEN, CB_GETLBTEXTLEN)) *out = items.Valid(i) ? LRESULT(items.items[std::size_t(i)].text.size()) : err;
  else if (M(LB_FINDSTRING, CB_FINDSTRING)) *out = items.Find(i, s, false);
  else if (M(LB_FINDSTRINGEXACT, CB_FINDSTRINGEXACT)) *out = items.Find(i, s, true);
  else if (M(LB_SELECTSTRING, CB_SELECTSTRING)) {
    // A failed search leaves the selection as it was and returns -1.
    int found = items.Find(i, s, false);
    if (found >= 0) items.current = found;
    *out = found;
  } else if (M(LB_GETITEMDATA, CB_GETITEMDATA)) *out = items.Valid(i) ? LRESULT(items.items[std::size_t(i)].data) : err;
  else if (M(LB_SETITEMDATA, CB_SETITEMDATA)) {
    if (!items.Valid(i)) *out = err;
    else {
      items.items[std::size_t(i)].data = ULONG_PTR(lParam);
      *out = 0;
    }
  } else return false;
  // True means *out holds the answer; on false it was not touched and the caller goes on with its
  // own messages.
  return true;
}

class ListBox : public Control {
 public:
  Items items;
  // Index of the first row shown.
  int top = 0;
  // Set when the window was created with a border. The edge takes 2 pixels on each side, hence the
  // 4 and the 2 in the sizes and hit tests.
  bool edge = false;
  bool tracking = false;

  // Counts whole rows. The minimum of 1 keeps Page Up and Page Down moving in a very low window.
  int Visible() const {
    RECT r;
    GetClientRect(hwnd, &r);
    return std::max(1, int((r.bottom - r.top - (edge ? 4 : 0)) / ItemHeight(Font())));
  }
  void Select(int i, bool notify) {
    i = std::clamp(i, 0, items.Count() - 1);
    if (items.Count() == 0 || i == items.current) return;
    items.current = i;
    if (i < top) top = i;
    // Scrolls just enough to make the item the last row: with 5 rows, selecting item 7 gives top
    // 3.
    if (i >= top + Visible()) top = i - Visible() + 1;
    Redraw();
    // LB_SETCURSEL is answered by ItemMessage and does not come through here, so a selection set
    // by the program sends no LBN_SELCHANGE.
    if (notify && (Style() & LBS_NOTIFY)) Notify(hwnd, LBN_SELCHANGE);
  }

  void Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    HGDIOBJ old = SelectObject(dc, Font());
    HBRUSH b = ControlColours(hwnd, dc, WM_CTLCOLORLISTBOX);
    if (edge) SunkenEdge(dc, r);
    FillRect(dc, &r, b);
    const bool enabled = IsWindowEnabled(hwnd);
    if (Style() & WS_VSCROLL) {
      RECT bar{r.right - kScrollBarSize, r.top, r.right, r.bottom};
      DrawScrollBar(dc, bar, true, 0, std::max(0, items.Count() - 1), Visible(), top, enabled);
      // Narrowed so that the rows and their highlight end at the scroll bar.
      r.right -= kScrollBarSize;
    }
    IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    DrawItems(dc, r, items, top, ItemHeight(Font()), focused, enabled);
    SelectObject(dc, old);
    EndPaint(hwnd, &ps);
  }

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
    LRESULT out = 0;
    // Shared messages come first. The repaint and the clamp below run for all of them, because a
    // deletion or reset can leave top beyond the end.
    if (ItemMessage(items, false, message, wParam, lParam, &out)) {
      if (message == LB_SETCURSEL && items.current >= 0) {
        if (items.current < top) top = items.current;
        if (items.current >= top + Visible()) top = items.current - Visible() + 1;
      }
      top = std::clamp(top, 0, std::max(0, items.Count() - 1));
      Redraw();
      return out;
    }
    switch (message) {
      case WM_NCCREATE: {
        DWORD st = Style();
        DWORD ex = DWORD(GetWindowLongPtr(hwnd, GWL_EXSTYLE));
        if ((st & WS_BORDER) || (ex & WS_EX_CLIENTEDGE)) {
          edge = true;
          // The border bits are taken off because Paint draws the edge inside the client area;
          // WM_CREATE later relies on the edge flag set here.
          SetWindowLongPtr(hwnd, GWL_STYLE, LONG_PTR(st & ~WS_BORDER));
          SetWindowLongPtr(hwnd, GWL_EXSTYLE, LONG_PTR(ex & ~WS_EX_CLIENTEDGE));
        }
        // The style is read once, at creation; changing it later does not sort the list.
        items.sorted = (st & LBS_SORT) != 0;
        return DefWindowProc(hwnd, message, wParam, lParam);
      }
      case WM_PAINT: Paint(); return 0;
      case WM_SETFONT:
      case WM_CREATE: {
        if (message == WM_SETFONT) font = reinterpret_cast<HFONT>(wParam);
        if (!(Style() & LBS_NOINTEGRALHEIGHT)) {
          // Whole items only: the height is cut to a number of rows.
          RECT r;
          GetWindowRect(hwnd, &r);
          int inner = r.bottom - r.top - (edge ? 4 : 0);
          int rows = std::max(1, inner / ItemHeight(Font()));
          // With a height of 100, an edge and rows of 14, the inner 96 holds 6 rows, so the window
          // becomes 6 * 14 + 4 = 88 high. At least one row is kept.
          int h = rows * ItemHeight(Font()) + (edge ? 4 : 0);
          // Resizes just when the height differs, and the new font from WM_SETFONT is stored
          // before it is measured.
          if (h != r.bottom - r.top)
            SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        Redraw();
        return 0;
      }
      case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
      case WM_SETFOCUS:
        focused = true;
        Redraw();
        if (Style() & LBS_NOTIFY) Notify(hwnd, LBN_SETFOCUS);
        return 0;
      case WM_KILLFOCUS:
        focused = false;
        Redraw();
        if (Style() & LBS_NOTIFY) Notify(hwnd, LBN_KILLFOCUS);
        return 0;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK: {
        SetFocus(hwnd);
        int y = GET_Y_LPARAM(lParam) - (edge ? 2 : 0);
        RECT r;
        GetClientRect(hwnd, &r);
        // The bar is part of the client area and has no window of its own, so clicks on it are
        // sorted out here. The rectangle must match the one that Paint draws.
        if ((Style() & WS_VSCROLL) && GET_X_LPARAM(lParam) >= r.right - (edge ? 2 : 0) - kScrollBarSize) {
          RECT bar{r.right - (edge ? 2 : 0) - kScrollBarSize, r.top + (edge ? 2 : 0), r.right - (edge ? 2 : 0),
                   r.bottom - (edge ? 2 : 0)};
          int hit = ScrollBarHit(bar, true, 0, std::max(0, items.Count() - 1), Visible(), top,
                                 POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
          if (hit == SB_LINEUP) --top;
          else if (hit == SB_LINEDOWN) ++top;
          else if (hit == SB_PAGEUP) top -= Visible();
          else if (hit == SB_PAGEDOWN) top += Visible();
          // Stops with the last page full, unlike the clamp after shared messages, which allows
          // the last item as the top row.
          top = std::clamp(top, 0, std::max(0, items.Count() - Visible()));
          Redraw();
          return 0;
        }
        int i = top + y / ItemHeight(Font());
        // A click below the last item changes nothing.
        if (i < items.Count()) Select(i, true);
        if (message == WM_LBUTTONDBLCLK && (Style() & LBS_NOTIFY)) Notify(hwnd, LBN_DBLCLK);
        return 0;
      }
      case WM_KEYDOWN:
        switch (wParam) {
          // With no selection this asks for -2, which Select clamps to the first item.
          case VK_UP: Select(items.current - 1, true); break;
          case VK_DOWN: Select(items.current + 1, true); break;
          case VK_HOME: Select(0, true); break;
          case VK_END: Select(items.Count() - 1, true); break;
          case VK_PRIOR: Select(items.current - Visible(), true); break;
          case VK_NEXT: Select(items.current + Visible(), true); break;
          default: break;
        }
        return 0;
      case WM_CHAR: {
        char s[2] = {char(wParam), 0};
        // The search starts after the current item, so pressing the same letter again steps
        // through the items that begin with it and then wraps round.
        int found = items.Find(items.current, s, false);
        if (found >= 0) Select(found, true);
        return 0;
      }
      case LB_GETTOPINDEX: return top;
      case LB_SETTOPINDEX:
        if (!items.Valid(int(wParam))) return LB_ERR;
        top = int(wParam);
        Redraw();
        return 0;
      case LB_GETITEMHEIGHT: return ItemHeight(Font());
      case LB_GETSEL: return items.Valid(int(wParam)) ? (int(wParam) == items.current) : LB_ERR;
      case LB_SETSEL:
        if (wParam) items.current = int(lParam) < 0 ? items.current : int(lParam);
        else if (int(lParam) == items.current || int(lParam) < 0) items.current = -1;
        Redraw();
        return 0;
      default: return Control::Handle(message, wParam, lParam);
    }
  }
};

// ---- Combo boxes ----

class ComboList;

class ComboBox : public Control {
 public:
  Items items;
  // Height of the field and the dropped list together. WM_NCCREATE takes it from the creation
  // size, before the window is cut down to its field.
  int dropHeight = 100;
  // The open pop-up, or null while closed; this is also the dropped state.
  HWND list = nullptr;
  bool pressed = false;

  void Select(int i, bool notify) {
    // Tested before the clamp, whose upper bound would be -1 for an empty list.
    if (items.Count() == 0) return;
    i = std::clamp(i, 0, items.Count() - 1);
    if (i == items.current) return;
    items.current = i;
    SyncText();
    Redraw();
    if (notify) Notify(hwnd, CBN_SELCHANGE);
  }
  // Copies the selected item's text, or an empty text, to the window text. It calls DefWindowProc
  // because this class treats WM_SETTEXT as a search for an item, and that handler calls SyncText
  // itself.
  void SyncText() {
    std::string t = items.Valid(items.current) ? items.items[std::size_t(items.current)].text : "";
    DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(t.c_str()));
  }
  void Drop(bool show);

  void Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    HGDIOBJ old = SelectObject(dc, Font());
    const bool enabled = IsWindowEnabled(hwnd);
    HBRUSH b = ControlColours(hwnd, dc, WM_CTLCOLOREDIT);
    SunkenEdge(dc, r);
    FillRect(dc, &r, enabled ? b : GetSysColorBrush(COLOR_BTNFACE));
    RECT button{r.right - kScrollBarSize, r.top, r.right, r.bottom};
    FillSolid(dc, button, FaceColour());
    RECT inner = button;
    RaisedEdge(dc, inner, pressed);
    Arrow(dc, pressed ? RECT{button.left + 1, button.top + 1, button.right + 1, button.bottom + 1} : button, 1,
          enabled ? RGB(0, 0, 0) : GreyText());
    RECT field{r.left + 1, r.top + 1, button.left - 1, r.bottom - 1};
    SetBkMode(dc, TRANSPARENT);
    if (items.Valid(items.current)) {
      const std::string& s = items.items[std::size_t(items.current)].text;
      // While the list is open the selection is highlighted there, so the field is drawn plain.
      bool highlight = focused && !list;
      if (highlight) FillSolid(dc, field, SelectionColour());
      SetTextColor(dc, !enabled ? GreyText() : highlight ? RGB(255, 255, 255) : GetTextColor(dc));
      RECT t{field.left + 2, field.top, field.right - 1, field.bottom};
      DrawText(dc, s.c_str(), int(s.size()), &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    if (focused && !list) FocusRect(dc, field);
    SelectObject(dc, old);
    EndPaint(hwnd, &ps);
  }

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class ComboList : public Control {
 public:
  // Not owned. It becomes null as soon as the two are separated, and a list without an owner
  // paints empty and ignores clicks.
  ComboBox* owner = nullptr;
  int top = 0;

  int Visible() const {
    RECT r;
    GetClientRect(hwnd, &r);
    return std::max(1, int((r.bottom - r.top - 2) / ItemHeight(Font())));
  }

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        HGDIOBJ old = SelectObject(dc, Font());
        HBRUSH frame = CreateSolidBrush(RGB(0, 0, 0));
        FrameRect(dc, &r, frame);
        DeleteObject(frame);
        InflateRect(&r, -1, -1);
        FillSolid(dc, r, RGB(255, 255, 255));
        if (owner) {
          if (owner->items.Count() > Visible()) {
            RECT bar{r.right - kScrollBarSize, r.top, r.right, r.bottom};
            DrawScrollBar(dc, bar, true, 0, owner->items.Count() - 1, Visible(), top, true);
            r.right -= kScrollBarSize;
          }
          // Shows the owner's current item as selected, without a focus frame since the keyboard
          // focus stays with the combo box.
          DrawItems(dc, r, owner->items, top, ItemHeight(Font()), false, true);
        }
        SelectObject(dc, old);
        EndPaint(hwnd, &ps);
        return 0;
      }
      case WM_NCHITTEST: return HTCLIENT;
      // Keeps a click from activating the pop-up: if the combo box lost the focus, its
      // WM_KILLFOCUS would close the list before the click was handled.
      case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
      case WM_LBUTTONDOWN: {
        if (!owner) return 0;
        RECT r;
        GetClientRect(hwnd, &r);
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // The capture brings clicks from outside here as well; they close the list and select
        // nothing.
        if (!PtInRect(&r, p)) {
          owner->Drop(false);
          return 0;
        }
        if (owner->items.Count() > Visible() && p.x >= r.right - 1 - kScrollBarSize) {
          // Inset by 1 for the black frame, to match the bar drawn in WM_PAINT.
          RECT bar{r.right - 1 - kScrollBarSize, r.top + 1, r.right - 1, r.bottom - 1};
          int hit = ScrollBarHit(bar, true, 0, owner->items.Count() - 1, Visible(), top, p);
          if (hit == SB_LINEUP) --top;
          else if (hit == SB_LINEDOWN) ++top;
          else if (hit == SB_PAGEUP) top -= Visible();
          else if (hit == SB_PAGEDOWN) top += Visible();
          top = std::clamp(top, 0, std::max(0, owner->items.Count() - Visible()));
          InvalidateRect(hwnd, nullptr, FALSE);
          return 0;
        }
        // Computed before the list is closed, because it needs top. The 1 taken from y is the
        // frame.
        int i = top + (p.y - 1) / ItemHeight(Font());
        ComboBox* o = owner;
        HWND combo = o->hwnd;
        // Drop destroys this window and with it this object, so from here on just the local copies
        // may be used. The parent hears CBN_CLOSEUP in the meantime and may destroy the combo box,
        // hence the IsWindow test.
        o->Drop(false);
        if (IsWindow(combo) && i < o->items.Count()) o->Select(i, true);
        return 0;
      }
      case WM_CAPTURECHANGED:
        // Another window took the mouse, so the list must close. Drop clears owner before it
        // releases the capture, so an ordinary close does not enter here.
        if (owner && reinterpret_cast<HWND>(lParam) != hwnd && owner->list == hwnd) {
          ComboBox* o = owner;
          owner = nullptr;
          o->list = nullptr;
          // Posted, so the window is still there while this message is being handled. Both links
          // are already cut by then.
          PostMessage(hwnd, WM_CLOSE, 0, 0);
          o->Redraw();
        }
        return 0;
      case WM_CLOSE: DestroyWindow(hwnd); return 0;
      default: return Control::Handle(message, wParam, lParam);
    }
  }
};

void ComboBox::Drop(bool show) {
  // Nothing to do when the list is already in the state asked for; this also stops a nested call
  // while it is closing.
  if (show == (list != nullptr)) return;
  if (show) {
    // Sent before the items are counted, so a parent that fills the list on this notification gets
    // a list of the right height.
    Notify(hwnd, CBN_DROPDOWN);
    RECT r;
    GetWindowRect(hwnd, &r);
    int itemH = ItemHeight(Font());
    // As many rows as there are items, at least one, up to what the drop height holds below the
    // field: a drop height of 100, a field of 20 and rows of 14 allow 80 / 14 = 5.
    int rows = std::clamp(items.Count(), 1, std::max(1, (dropHeight - (r.bottom - r.top)) / itemH));
    // The 2 is the frame, one pixel above and one below.
    int h = rows * itemH + 2;
    // A pop-up is owned by a top-level window, so the loop climbs until it meets one that is not a
    // child.
    HWND top = hwnd;
    while (GetWindowLongPtr(top, GWL_STYLE) & WS_CHILD) top = GetParent(top);
    list = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "ComboLBox", "", WS_POPUP, r.left, r.bottom,
                          r.right - r.left, h, top, nullptr, nullptr, nullptr);
    if (!list) return;
    auto* l = ControlOf<ComboList>(list);
    l->owner = this;
    l->font = font;
    // Opens with the selected item in view, as the last row: item 7 with 5 rows gives top 3.
    if (items.current >= rows) l->top = items.current - rows + 1;
    // Shown without being activated, so the focus and the keyboard stay with the combo box.
    ShowWindow(list, SW_SHOWNA);
    SetCapture(list);
  } else {
    HWND l = list;
    // Both links are cleared before the capture is released, since that sends WM_CAPTURECHANGED to
    // the list, which would otherwise start a second close.
    list = nullptr;
    if (auto* c = ControlOf<ComboList>(l)) c->owner = nullptr;
    if (GetCapture() == l) ReleaseCapture();
    DestroyWindow(l);
    Notify(hwnd, CBN_CLOSEUP);
  }
  Redraw();
}

LRESULT ComboBox::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT out = 0;
  if (ItemMessage(items, true, message, wParam, lParam, &out)) {
    // A shared message may have changed or removed the selected item, so the window text is set
    // again after any of them.
    SyncText();
    Redraw();
    return out;
  }
  switch (message) {
    case WM_NCCREATE: {
      DWORD st = Style();
      SetWindowLongPtr(hwnd, GWL_STYLE, LONG_PTR(st & ~WS_BORDER));
      DWORD ex = DWORD(GetWindowLongPtr(hwnd, GWL_EXSTYLE));
      SetWindowLongPtr(hwnd, GWL_EXSTYLE, LONG_PTR(ex & ~WS_EX_CLIENTEDGE));
      items.sorted = (st & CBS_SORT) != 0;
      auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
      // Must be taken here, because WM_CREATE and WM_SETFONT shrink the window to the height of
      // its field.
      if (cs) dropHeight = cs->cy;
      return DefWindowProc(hwnd, message, wParam, lParam);
    }
    case WM_CREATE:
    case WM_SETFONT: {
      if (message == WM_SETFONT) font = reinterpret_cast<HFONT>(wParam);
      // The window is as high as its field; the height given is the dropped list's.
      RECT r;
      GetWindowRect(hwnd, &r);
      int field = ItemHeight(Font()) + 7;
      if (r.bottom - r.top != field) SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, field, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      Redraw();
      return 0;
    }
    case WM_PAINT: Paint(); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETTEXT: {
      // A drop-down list shows only its items: the text selects the item that has it.
      const char* s = reinterpret_cast<const char*>(lParam);
      int found = items.Find(-1, s ? s : "", true);
      // An unknown text is refused: the selection and the window text stay as they are.
      if (found < 0) return CB_ERR;
      items.current = found;
      SyncText();
      Redraw();
      return TRUE;
    }
    case WM_SETFOCUS:
      focused = true;
      Redraw();
      Notify(hwnd, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      focused = false;
      // The list is closed with the focus, as its keys are handled by the combo box.
      if (list) Drop(false);
      Redraw();
      Notify(hwnd, CBN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      SetFocus(hwnd);
      Drop(!list);
      return 0;
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_UP: Select(items.current - 1, true); break;
        case VK_DOWN: Select(items.current < 0 ? 0 : items.current + 1, true); break;
        case VK_HOME: Select(0, true); break;
        case VK_END: Select(items.Count() - 1, true); break;
        case VK_F4: Drop(!list); break;
        case VK_ESCAPE:
        case VK_RETURN:
          if (list) Drop(false);
          break;
        default: break;
      }
      return 0;
    case WM_CHAR: {
      char s[2] = {char(wParam), 0};
      // Control characters, such as those of Enter and Escape, are no search text; their keys are
      // handled in WM_KEYDOWN.
      if (wParam < 0x20) return 0;
      int found = items.Find(items.current, s, false);
      if (found >= 0) Select(found, true);
      return 0;
    }
    case CB_SHOWDROPDOWN: Drop(wParam != 0); return TRUE;
    case CB_GETDROPPEDSTATE: return list != nullptr;
    case CB_LIMITTEXT: return TRUE;
    case CB_GETITEMHEIGHT: return ItemHeight(Font());
    case CB_SETITEMHEIGHT: return 0;
    case CB_GETDROPPEDCONTROLRECT:
      if (auto* r = reinterpret_cast<RECT*>(lParam)) {
        GetWindowRect(hwnd, r);
        // The rectangle starts at the top of the field and covers the full drop height, even if
        // the open list has fewer rows.
        r->bottom = r->top + dropHeight;
      }
      return TRUE;
    case CB_GETEDITSEL: return 0;
    case CB_SETEDITSEL: return TRUE;
    case WM_DESTROY:
      // The pop-up is not a child of the combo box and holds a pointer to it, so it has to go
      // first.
      if (list) Drop(false);
      return 0;
    default: return Control::Handle(message, wParam, lParam);
  }
}

}  // namespace

LRESULT ListBoxProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ControlProc<ListBox>(h, m, w, l); }
LRESULT ComboBoxProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ControlProc<ComboBox>(h, m, w, l); }
LRESULT ComboListProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ControlProc<ComboList>(h, m, w, l); }

}  // namespace platform::controls::detail
