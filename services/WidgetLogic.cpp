/*
 * Works out positions, widths, texts and result codes as plain values, without drawing anything.
 * Several functions feed one another: FramesFor fills the offsets FrameXForState picks from,
 * LayOutMsgBox asks ButtonsFor how many buttons to place, and ScanGlyphStarts must fill a table
 * before GlyphWidth and TextWidth can measure with it. CentsFraction supplies the fraction for
 * MoneyText, whose string PlaceMoneyText turns into glyph copies. State such as the glyph table,
 * the wobble array and the animation range belongs to the caller.
 */
#include "services/WidgetLogic.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace widgets {

// The strip is divided evenly by the number of mask bits set, and an empty mask counts as one
// frame. Mask 15 on a strip 100 wide gives frames of 25: pressed at 25, hover at 50, disabled at
// 75.
ButtonFrames FramesFor(int mask, int stripWidth, int stripHeight) {
  ButtonFrames f;
  int frames = 0;
  for (int bit = 1; bit <= 8; bit <<= 1)
    if (mask & bit) ++frames;
  if (frames == 0) frames = 1;
  f.width = stripWidth / frames;
  f.height = stripHeight;
  f.normal = 0;
  const int pressedOnly = (mask & 2) ? f.width : 0;
  // Without a pressed frame the hover frame stands in: mask 5 on a strip of 60 puts both at 30. A
  // state with neither falls back to offset 0.
  f.pressed = (mask & 2) ? f.width : (mask & 4) ? f.width : 0;
  f.hover = (mask & 4) ? pressedOnly + f.width : 0;
  f.disabled = (mask & 8) ? stripWidth - f.width : 0;
  return f;
}

int FrameXForState(const ButtonFrames& f, int state) {
  switch (state) {
    case 1: return f.disabled;
    case 2: return f.pressed;
    case 3: return f.hover;
    default: return f.normal;
  }
}

const char* SkinFolderName(int moduleId) {
  if (moduleId == 8 || moduleId == 9) return "GameSet2";
  if (moduleId == 9999) return "Halvane";
  // 0 to 7, and any id the system does not use, take the table games' skin.
  return "GameSet1";
}

const char* SkinPieceFile(int piece) {
  // The order must match the SkinPiece enum, whose values index this table.
  static const char* const names[kPieceCount] = {
      "DlgLeftTop.bmp",   "DlgRightTopX.bmp", "DlgLeftBtm.bmp",    "DlgRightBtm.bmp",
      "DlgCenterTop.bmp", "DlgCenterBtm.bmp", "DlgLeftCenter.bmp", "DlgRightCenter.bmp"};
  return piece >= 0 && piece < kPieceCount ? names[piece] : "";
}

// Edge tiles may run past the far side; the corners come last in the list so that they are drawn
// over the overlap. With W 100, a left corner of 20 and a centre piece of 30, the top tiles start
// at 20, 50 and 80.
std::vector<PiecePlace> PlaceFrame(int W, int H, const SIZE s[kPieceCount], RECT* inner) {
  std::vector<PiecePlace> out;
  auto step = [](int v) { return v > 0 ? v : 1; };  // a zero-sized piece must not stall the walk
  for (int x = s[kLeftTop].cx; x < W; x += step(s[kCenterTop].cx)) out.push_back({kCenterTop, x, 0});
  for (int x = s[kLeftBtm].cx; x < W; x += step(s[kCenterBtm].cx))
    out.push_back({kCenterBtm, x, H - s[kCenterBtm].cy});
  for (int k = 0; k < H; k += step(s[kLeftCenter].cy)) out.push_back({kLeftCenter, 0, s[kCenterTop].cy + k});
  // Steps by the left piece's height, so both sides get the same number of tiles at the same
  // heights.
  for (int k = 0; k < H; k += step(s[kLeftCenter].cy))
    out.push_back({kRightCenter, W - s[kRightCenter].cx, s[kCenterTop].cy + k});
  out.push_back({kLeftTop, 0, 0});
  out.push_back({kRightTopX, W - s[kRightTopX].cx, 0});
  out.push_back({kLeftBtm, 0, H - s[kLeftBtm].cy});
  out.push_back({kRightBtm, W - s[kRightBtm].cx, H - s[kRightBtm].cy});
  if (inner)
    *inner = RECT{s[kLeftCenter].cx, s[kCenterTop].cy, W - s[kRightCenter].cx, H - s[kCenterBtm].cy};
  return out;
}

// Each of three columns gets a fixed top, a two-row filler repeated downwards and a fixed bottom.
// For H 40 the left column has its top in rows 0 to 13, filler from 14 to 29 and its bottom from
// 30.
std::vector<FaceCopy> PlaceButtonFace(int W, int H) {
  struct Part {
    int width, top, topH, filler, bottom, bottomH, x;
  };
  const Part parts[3] = {{25, 0, 14, 12, 14, 10, 0}, {21, 24, 14, 36, 38, 9, 25}, {20, 47, 15, 60, 62, 8, W - 20}};
  std::vector<FaceCopy> out;
  for (const Part& p : parts) {
    out.push_back({false, p.x, 0, 0, p.top, p.width, p.topH});
    const int end = H - p.bottomH;
    // The last filler is trimmed to one row when the gap is odd, so it stops at the bottom part.
    for (int y = p.topH; y < end; y += 2) out.push_back({false, p.x, y, 0, p.filler, p.width, std::min(2, end - y)});
    out.push_back({false, p.x, H - p.bottomH, 0, p.bottom, p.width, p.bottomH});
  }
  // Repeats columns 44 and 45 of the face across the gap, so these copies must run after the
  // middle part has been drawn.
  for (int x = 46; x < W - 20; x += 2) out.push_back({true, x, 0, 44, 0, 2, H});
  return out;
}

MsgBoxButtons ButtonsFor(UINT flags) {
  MsgBoxButtons b;
  // The low four bits hold the Windows button type: 0 OK, 1 OK and Cancel, 4 Yes and No. Other
  // types keep the default captions and results but are marked as not placed.
  switch (flags & 0x0F) {
    case 0: b.two = false; break;
    case 1: break;
    case 4: b.caption1 = 10065; b.caption2 = 10066; b.okResult = 6; b.cancelResult = 7; break;
    default: b.placed = false; break;
  }
  return b;
}

// COLORREF keeps red in its lowest byte, so 0x00FFFF is yellow for the warning icon and 0xFFFF00
// is cyan for the information icon.
COLORREF MsgBoxTextColour(UINT flags) {
  switch (flags & 0xF0) {
    case 0x30: return 0x00FFFF;
    case 0x40: return 0xFFFF00;
    default: return 0xFFFFFF;
  }
}

MsgBoxLayout LayOutMsgBox(int fw, int fh, int bw, int bh, int lastLineY, int widestX, UINT flags,
                          const MsgBoxMetrics& m, int clientWidth) {
  MsgBoxLayout l;
  int paneH = lastLineY + 2 * m.cyBorder + (3 * fh) / 2;
  int paneW = widestX + 2 * m.cxBorder + fw;
  if (paneH > 440) {
    paneH = 440;
    // Widened by the scroll bar so that the text keeps its measured width.
    paneW += m.cxVScroll;
    l.scroll = true;
  }
  if (paneH < 80) paneH = 80;
  // Two buttons and their gap span about 2.2 button widths, so a minimum of 2.4 holds them.
  const int minW = 2 * bw + (2 * bw) / 5;
  if (paneW < minW) paneW = minW;
  l.pane = RECT{fw + 3, fh + 5, fw + 3 + paneW, fh + 5 + paneH};
  l.dialog = SIZE{paneW + 2 * (fw + m.cxDlgFrame), m.cyCaption + 2 * (fh + m.cyDlgFrame) + paneH + bh};
  const int cw = clientWidth > 0 ? clientWidth : l.dialog.cx;
  l.buttonY = paneH + (3 * fh) / 2 + 5;
  const MsgBoxButtons b = ButtonsFor(flags);
  if (!b.two) {
    l.button1X = cw / 2 - bw / 2;
  } else {
    // With a button width of 75 and cw 232 the buttons start at 33 and 124, leaving 16 between
    // them around the centre.
    l.button1X = cw / 2 - (10 * bw) / 9;
    l.button2X = cw / 2 + bw / 9;
  }
  return l;
}

// The first marker starts code 32 and each later one the next code. Markers at 0, 5 and 12 give
// code 32 a width of 5 and code 33 a width of 7; code 34 has no following marker and measures 0.
void ScanGlyphStarts(const std::vector<int>& markers, GlyphTable* t) {
  std::memset(t->start, 0, sizeof t->start);
  std::memset(t->defined, 0, sizeof t->defined);
  int code = 32;
  for (std::size_t x = 0; x < markers.size() && code < 1024; ++x) {
    if (!markers[x]) continue;
    t->start[code] = int(x);
    t->defined[code] = true;
    ++code;
  }
}

int GlyphWidth(const GlyphTable& t, int code) {
  if (code < 32) code = 32;
  // Code 1023 is refused because its end would be read from beyond the table.
  if (code >= 1023 || !t.defined[code] || !t.defined[code + 1]) return 0;
  const int w = t.start[code + 1] - t.start[code];
  return w > 0 ? w : 0;
}

int TextWidth(const GlyphTable& t, const unsigned char* text) {
  int w = 0;
  for (; text && *text; ++text) w += GlyphWidth(t, *text < 33 ? 32 : *text);
  return w;
}

// Truncation is toward zero, so the fraction keeps the sign: -150 cents gives -0.5.
double CentsFraction(double cents) {
  const double dollars = cents / 100;
  return dollars - std::trunc(dollars);
}

// 123 with 0.45 gives "123.45"; 9999 with 0.5 prints as "9999.50" and is cut to "9999.5".
std::string MoneyText(double amount, double fraction) {
  if (amount < 10000) amount += fraction;
  char buf[64];
  std::snprintf(buf, sizeof buf, amount == std::trunc(amount) ? "%.0f" : "%.2f", amount);
  return std::string(buf).substr(0, 6);
}

// With gw 9, "12.5" lands at x 35, 44, 53 and 58; the point takes 5 pixels from picture column 90.
// Other characters, a minus sign included, are skipped and take no room.
std::vector<MoneyGlyph> PlaceMoneyText(const std::string& text, int gw) {
  std::vector<MoneyGlyph> out;
  int x = 35;
  for (char c : text) {
    if (c == '.') {
      out.push_back({x, 10 * gw, 5});
      x += 5;
    } else if (c >= '0' && c <= '9') {
      out.push_back({x, (c - '0') * gw, gw});
      x += gw;
    }
  }
  return out;
}

void GenerateXShifts(int* wobble, int from, int maximum, const std::function<int()>& rand) {
  if (from >= maximum || from < 0) return;
  // Scales 0 to 32767 to a phase of 0 to about 3.14; a larger generator range would break this.
  double phase = rand() * 9.582811975463118e-5;
  if (from == 0 && (rand() & 1)) phase = -phase;
  // The divisor grows with i, so the swing shrinks up the stack: at most 6 at i = 0, about 2.6 at
  // i = 4.
  for (int i = from; i < maximum; ++i)
    wobble[i] = int(6 * std::sin(0.6666666666666666 * i + phase) / (i / std::sqrt(2.0 * i + 1) + 1));
}

// Returns how many chips lie from the top down to the hit one, or -1 for a miss. A point less than
// 30 pixels below the base is also a miss but sets onCount to 1.
int StackHitTest(const StackGeometry& g, int px, int py, int* onCount) {
  if (onCount) *onCount = 0;
  if (px < g.x - 6 || px > g.x + g.chipWidth + 6) return -1;
  if (py > g.baseY) {
    if (py < g.baseY + 30 && onCount) *onCount = 1;
    return -1;
  }
  if (g.count == 0 || g.density <= 0) return -1;
  const int h = (g.count - 1) * g.density + g.chipHeight;
  if (py < g.baseY - h) return -1;
  // With base 100, 5 chips, density 4 and chip height 20 the stack top is 64: rows 64 to 83 give
  // 1, row 84 gives 2, and row 100 is capped at 5.
  const int k = py - (g.baseY - h) - g.chipHeight + g.density;
  if (k < 0) return 1;
  return std::min(k / g.density + 1, g.count);
}

// A negative first means frame 0, and a negative or too large last means the final frame: 10
// frames with 3 and -1 give 3 to 9.
bool SetAnimRange(int frameCount, int first, int last, AnimRange* range) {
  if (first >= frameCount) return false;
  range->first = first < 0 ? 0 : first;
  range->last = (last < 0 || last > frameCount - 1) ? frameCount - 1 : last;
  return true;
}

int NextAnimFrame(int current, const AnimRange& range) {
  // Testing with >= also brings a frame beyond a newly shortened range back to first.
  return current >= range.last ? range.first : current + 1;
}

}  // namespace widgets
