#pragma once
// The rules of the picture widgets that need no window: button state strips, skin pieces,
// message box layout, glyph starts, money text, chip-stack wobble and hit-test, animation
// frames. The window classes call these; the tests check them without a screen.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Types.h"
#include "services/Export.h"

namespace widgets {

// --- Bitmap button strips: mask bits 1 normal, 2 pressed, 4 hover, 8 disabled (last).
struct ButtonFrames {
  int width = 0;
  int height = 0;
  int normal = 0;
  int pressed = 0;
  int hover = 0;
  int disabled = 0;
};
TAVRIN_API ButtonFrames FramesFor(int mask, int stripWidth, int stripHeight);
// The frame x of a button state (-1 reset, 0 normal, 1 disabled, 2 pressed, 3 hover).
TAVRIN_API int FrameXForState(const ButtonFrames& f, int state);

// --- Skinned dialogs.
TAVRIN_API const char* SkinFolderName(int moduleId);  // "GameSet1", "GameSet2", "Halvane"
enum SkinPiece {
  kLeftTop, kRightTopX, kLeftBtm, kRightBtm, kCenterTop, kCenterBtm, kLeftCenter, kRightCenter, kPieceCount
};
TAVRIN_API const char* SkinPieceFile(int piece);
struct PiecePlace {
  int piece = 0;
  int x = 0;
  int y = 0;
};
// Where the eight pieces go on a W x H background, in drawing order (edges, then corners),
// and the inner rectangle they leave.
TAVRIN_API std::vector<PiecePlace> PlaceFrame(int W, int H, const SIZE sizes[kPieceCount], RECT* inner);
// The close box of the frame's top-right corner.
inline bool InCloseBox(int clientRight, POINT p) { return p.x >= clientRight - 19 && p.y < 16; }

// One straight copy of the button face composition: from the picture's rect (sx, sy, w, h)
// to (x, y) of the face.
struct FaceCopy {
  bool fromFace;  // the middle columns repeat what the face already holds
  int x, y, sx, sy, w, h;
};
TAVRIN_API std::vector<FaceCopy> PlaceButtonFace(int W, int H);

// --- Message box.
struct MsgBoxButtons {
  bool two = true;        // button 2 shown
  bool placed = true;     // the box places the buttons (else the template does)
  UINT caption1 = 10063;  // texts of the language pack
  UINT caption2 = 10064;
  int okResult = 1;       // IDOK or IDYES
  int cancelResult = 2;   // IDCANCEL or IDNO
};
TAVRIN_API MsgBoxButtons ButtonsFor(UINT flags);
TAVRIN_API COLORREF MsgBoxTextColour(UINT flags);
struct MsgBoxMetrics {
  int cxBorder = 1, cyBorder = 1, cxVScroll = 16, cxDlgFrame = 3, cyDlgFrame = 3, cyCaption = 19;
};
struct MsgBoxLayout {
  RECT pane{};      // dialog client coordinates
  SIZE dialog{};    // window size
  int button1X = 0, button2X = 0, buttonY = 0;
  bool scroll = false;
};
// fw, fh: the text font's width and height; bw, bh: button 1's size; lastLineY and widestX
// measured in the pane; clientWidth the dialog's client width after the resize (0: the
// dialog's width less two frames).
TAVRIN_API MsgBoxLayout LayOutMsgBox(int fw, int fh, int bw, int bh, int lastLineY, int widestX, UINT flags,
                                     const MsgBoxMetrics& m, int clientWidth = 0);

// --- Bitmap font: glyph starts from the marker row.
struct GlyphTable {
  int start[1024] = {};
  bool defined[1024] = {};
};
// markers[x] non-zero where the bottom row of the strip is not black.
TAVRIN_API void ScanGlyphStarts(const std::vector<int>& markers, GlyphTable* out);
// From a glyph's start to the next marker; 0 when either is missing or out of order.
TAVRIN_API int GlyphWidth(const GlyphTable& t, int code);
TAVRIN_API int TextWidth(const GlyphTable& t, const unsigned char* text);

// --- Money display.
TAVRIN_API double CentsFraction(double balanceCents);
// What UpdateWindow writes: "%.0f" or "%.2f" of amount (+ fraction below 10000), first six characters.
TAVRIN_API std::string MoneyText(double dollars, double fraction);
struct MoneyGlyph {
  int x = 0;       // in the window
  int sx = 0;      // in row 0 of the glyph picture
  int width = 0;
};
TAVRIN_API std::vector<MoneyGlyph> PlaceMoneyText(const std::string& text, int gw);

// --- Chip stack.
// Fills wobble[from .. max-1]; `rand` is the C run-time's 15-bit generator.
TAVRIN_API void GenerateXShifts(int* wobble, int from, int maximum, const std::function<int()>& rand);
struct StackGeometry {
  int x = 0, baseY = 0, chipWidth = 0, chipHeight = 0, density = 0, count = 0;
};
TAVRIN_API int StackHitTest(const StackGeometry& g, int px, int py, int* onCount);

// --- Frame-strip animation.
struct AnimRange {
  int first = 0;
  int last = 0;
};
// False (range unchanged) when first is not a frame of the strip.
TAVRIN_API bool SetAnimRange(int frameCount, int first, int last, AnimRange* range);
TAVRIN_API int NextAnimFrame(int current, const AnimRange& range);

}  // namespace widgets
