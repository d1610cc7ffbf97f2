// Shared table pictures: chips, the bitmap fonts, the toolbar strips, the free-game overlay.
#include <algorithm>
#include <cmath>

#include "outside/art/gen/Gen.h"

namespace art {

// Draws the pictures that several games share and hands them to one Output, most as bitmaps by
// path and a few as raw pack entries. MakeShared drives it all: each helper returns a finished
// canvas or cursor bytes, except the money font, which stores its own two pictures. The drawing
// steps follow one pattern: paint with smooth edges first, then force the background pixels to a
// fixed palette index. That last pass must stay last, since it also removes paint that spilled
// outside a shape. The button strip, digit font and cursor encoder also serve callers that pass
// their own sizes and colours.
Rgb FeltGreen() { return rgb(22, 104, 52); }
Rgb Gold() { return rgb(232, 190, 90); }

// Each of the four low bits of mask asks for one state: 1 normal, 2 pressed, 4 hover, 8 disabled.
// Frames stand side by side in bit order with no gap for a state left out, so mask 5 gives two
// frames, normal at x = 0 and hover at x = w. At least one of these bits must be set, or the strip
// has no width.
Canvas ButtonStrip(int w, int h, int mask, const std::string& label, Rgb plate, int textHeight, std::uint32_t seed) {
  int frames = 0;
  for (int b = 1; b <= 8; b <<= 1)
    if (mask & b) ++frames;
  Canvas c(w * frames, h, rgb(14, 14, 14));
  // Counts drawn frames, not states, so it gives both the frame's left edge and its noise seed.
  int f = 0;
  for (int state = 1; state <= 8; state <<= 1) {
    if (!(mask & state)) continue;
    const float x0 = float(f * w);
    const bool pressed = state == 2, hover = state == 4, disabled = state == 8;
    Rgb base = plate;
    if (hover) base = Scale(plate, 1.35f);
    if (disabled) base = rgb(84, 84, 84);
    const Shape outer = RoundRect(x0 + 0.5f, 0.5f, x0 + float(w) - 0.5f, float(h) - 0.5f, 4);
    const Rgb rim = disabled ? rgb(130, 130, 130) : (hover ? rgb(255, 230, 140) : Gold());
    c.FillShape(outer, VGradient(0, Mix(rim, rgb(255, 255, 255), 0.3f), float(h), Scale(rim, 0.55f)));
    // The face is drawn over the rim's shape, so this inset of 2 is what leaves the rim visible.
    const Shape inner = Inset(outer, 2.f);
    // Lacquer: lit from above, or from below when pressed in; the hue stays the plate's.
    const Rgb lit = Scale(base, 1.5f), shade = Scale(base, 0.55f);
    c.FillShape(inner, pressed ? VGradient(2, shade, float(h - 2), Scale(base, 1.1f)) : VGradient(2, lit, float(h - 2), shade));
    // A one-pixel highlight near the top edge; a pressed button goes without it because its light
    // comes from below.
    if (!pressed) c.FillRect(int(x0) + 4, 3, int(x0) + w - 4, 4, Solid(Mix(lit, rgb(255, 255, 255), 0.35f)));
    // Adding the frame number gives each state its own grain, while the same seed still repeats
    // the same strip.
    c.Noise(int(x0) + 3, 3, int(x0) + w - 3, h - 3, 2.f, seed + std::uint32_t(f));
    const Rgb text = disabled ? rgb(150, 150, 150) : (hover ? rgb(255, 255, 255) : rgb(255, 236, 170));
    // Pressed text moves one pixel right and down along with the face.
    const float off = pressed ? 1.f : 0.f;
    // Only the first newline splits the label, so a label has at most two lines.
    const auto nl = label.find('\n');
    if (nl == std::string::npos) {
      c.EmbossedText(label, x0 + float(w) / 2 + off, float(h - textHeight) / 2 - 1 + off, textHeight, text,
                     Scale(text, 0.8f), Align::Centre);
    } else {
      // Both lines are centred as one block, raised by a pixel as a single line is. With h = 28
      // and textHeight = 11 the first line starts at 2 and the second at 13; a single line would
      // start at 7.5.
      const float top = float(h - 2 * textHeight) / 2 - 1 + off;
      c.EmbossedText(label.substr(0, nl), x0 + float(w) / 2 + off, top, textHeight, text, Scale(text, 0.8f), Align::Centre);
      c.EmbossedText(label.substr(nl + 1), x0 + float(w) / 2 + off, top + float(textHeight), textHeight, text,
                     Scale(text, 0.8f), Align::Centre);
    }
    ++f;
  }
  return c;
}

namespace {

// The labels are borrowed pointers, so they must outlive the look; the callers here pass string
// literals.
struct ChipLook {
  Rgb body, spots, inlay, ink;
  const char* label;
  const char* face;
};

// A chip seen from the side at a slant: a rim band under an elliptical top, magenta around.
Canvas SideChip(const ChipLook& k) {
  const int W = 40, H = 26;
  Canvas c(W, H, rgb(255, 0, 255));
  // The numbers fill the canvas with half a pixel to spare: the top ellipse spans y 0.5 to 20.5,
  // the one 5 lower ends at 25.5 of 26, and x runs from 0.5 to 39.5. A larger radius or thickness
  // needs a larger canvas.
  const float cx = 20.f, top = 10.5f, rx = 19.5f, ry = 10.f, thick = 5.f;
  // The body is the lower ellipse joined to a box reaching up to the top ellipse's centre line,
  // which closes the gaps at the left and right.
  const Shape side = Union(EllipseShape(cx, top + thick, rx, ry), RoundRect(cx - rx, top, cx + rx, top + thick, 0.1f));
  c.FillShape(side, HGradient(0, Scale(k.body, 0.55f), float(W), Scale(k.body, 0.35f)));
  // Edge spots on the rim.
  for (int i = 0; i < 6; ++i) {
    // Angles run evenly from -1.2 to 1.2 radians, and the sine below crowds the spots toward the
    // sides as on a real round edge.
    const float a = -1.2f + float(i) * 0.48f;
    const float sx = cx + rx * std::sin(a);
    // These rectangles ignore the chip's outline. The face drawn next covers what reaches over it,
    // and the key pass at the end erases what falls outside.
    c.FillRect(int(sx) - 1, int(top + ry * std::cos(a) * 0.2f) + 8, int(sx) + 2, int(top + thick) + 8,
               Solid(Scale(k.spots, 0.8f)));
  }
  const Shape face = EllipseShape(cx, top, rx, ry);
  c.FillShape(face, Radial(cx - 5, top - 4, 22.f, Mix(k.body, rgb(255, 255, 255), 0.25f), Scale(k.body, 0.8f)));
  for (int i = 0; i < 8; ++i) {  // the inserts around the face
    const float a = float(i) * 3.14159f / 4.f;
    c.FillShape(EllipseShape(cx + std::cos(a) * (rx - 3.f), top + std::sin(a) * (ry - 1.6f), 2.6f, 1.4f), Solid(k.spots));
  }
  // Comes after the inserts and before the label, so the label always has a plain ground.
  c.FillShape(EllipseShape(cx, top, rx - 6.5f, ry - 3.4f), Solid(k.inlay));
  c.Text(k.label, cx, top - 5.5f, 10, k.ink, Align::Centre, true, k.face);
  // The key colour exactly, around the chip.
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // Distances are negative inside a shape, so the smaller of the two is the distance to the
      // whole chip. Testing pixel centres gives the key a hard edge.
      const float d = std::min(side(float(x) + .5f, float(y) + .5f), face(float(x) + .5f, float(y) + .5f));
      if (d >= 0.f) c.SetIndex(x, y, kMagentaIndex);
    }
  return c;
}

}  // namespace

// Cells are cw wide: digit d starts at d * cw and the extras follow from cell 10. With three
// extras and cw = 6 the strip is 78 wide and the last extra starts at 72.
Canvas DigitFont(int cw, int h, int textHeight, Rgb fg, Rgb bg, int bgIndex, const char* face,
                 const std::vector<std::string>& extras) {
  const int n = 10 + int(extras.size());
  Canvas c(cw * n, h, bg);
  // Dithering would scatter stray pixels through glyphs this small.
  c.SetDither(0);
  for (int d = 0; d < n; ++d) {
    const std::string s = d < 10 ? std::string(1, char('0' + d)) : extras[size_t(d - 10)];
    // textHeight may exceed h: 10 in a cell 9 high starts the text at -0.5, splitting the overhang
    // between top and bottom.
    c.Text(s, float(d * cw) + float(cw) / 2.f, float(h - textHeight) / 2.f, textHeight, fg, Align::Centre, true, face);
  }
  // A negative bgIndex skips this pass and leaves the background as an ordinary colour.
  if (bgIndex >= 0)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < c.Width(); ++x) {
        const Rgb p = c.At(x, y);
        // The three channel differences are summed, so on black a grey of 7 (sum 21) becomes
        // background and a grey of 8 (sum 24) stays part of the glyph.
        if (std::fabs(p.r - bg.r) + std::fabs(p.g - bg.g) + std::fabs(p.b - bg.b) < 24.f) c.SetIndex(x, y, bgIndex);
      }
  return c;
}

// Builds a one-image .cur file in memory: directory, bitmap header, colour rows, then mask rows. c
// gives the colours and the red channel of a gives the coverage. Both must be 32 x 32, because the
// size comes from c's width alone and a mask row is fixed at 4 bytes, or 32 pixels.
std::vector<std::uint8_t> EncodeCursor(const Canvas& c, const Canvas& a, int hx, int hy) {
  const int N = c.Width();
  std::vector<std::uint8_t> v;
  // Writes the low byte first, as the format requires, whatever the host's byte order.
  auto p16 = [&](unsigned x) { v.push_back(std::uint8_t(x)); v.push_back(std::uint8_t(x >> 8)); };
  auto p32 = [&](unsigned x) { p16(x & 0xFFFF); p16(x >> 16); };
  // For N = 32 this is 40 + 4096 + 128 = 4264 bytes: header, colours and mask.
  const unsigned maskStride = 4, bytes = 40 + N * N * 4 + maskStride * N;
  // The reserved word, type 2 for a cursor, and one image.
  p16(0); p16(2); p16(1);
  v.push_back(std::uint8_t(N)); v.push_back(std::uint8_t(N)); v.push_back(0); v.push_back(0);
  // In a cursor the hot spot takes the two fields that an icon uses for planes and bit depth. The
  // image starts at 22, after the 6-byte header and one 16-byte entry.
  p16(unsigned(hx)); p16(unsigned(hy)); p32(bytes); p32(22);
  // The height is doubled because it counts the colour rows and the mask rows together.
  p32(40); p32(N); p32(N * 2); p16(1); p16(32); p32(0); p32(N * N * 4); p32(0); p32(0); p32(0); p32(0);
  // A positive bitmap height means the bottom row comes first, here and in the mask below.
  for (int y = N - 1; y >= 0; --y)
    for (int x = 0; x < N; ++x) {
      const Rgb px = c.At(x, y);
      const int alpha = std::clamp(int(a.At(x, y).r + 0.5f), 0, 255);
      // Bytes go blue, green, red, alpha. Colours are cast without clamping, so they must already
      // lie within 0 to 255.
      v.push_back(std::uint8_t(px.b)); v.push_back(std::uint8_t(px.g)); v.push_back(std::uint8_t(px.r));
      v.push_back(std::uint8_t(alpha));
    }
  // A set mask bit means transparent, with the leftmost pixel in the highest bit: a row covered
  // only from pixel 6 on begins with 0xFC.
  for (int y = N - 1; y >= 0; --y)
    for (unsigned k = 0; k < maskStride; ++k) {
      std::uint8_t m = 0;
      for (int bit = 0; bit < 8; ++bit)
        if (a.At(int(k) * 8 + bit, y).r < 128) m = std::uint8_t(m | (0x80 >> bit));
      v.push_back(m);
    }
  return v;
}

namespace {

// The message line's glyph strip: codes 32 to 126, white on black, markers in the last row.
Canvas MessageFont() {
  const int glyphRows = 18, textHeight = 17;
  // Exists only to measure text, since the real canvas needs the total width first.
  Canvas measure(1, 1);
  std::vector<int> widths;
  int total = 0;
  for (int code = 32; code < 127; ++code) {
    // At least 3 pixels plus one of spacing, so even the narrowest glyph moves the next marker by
    // 4.
    const int w = std::max(measure.TextWidth(std::string(1, char(code)), textHeight, true), 3) + 1;
    widths.push_back(w);
    total += w;
  }
  // The extra column holds the closing marker at x = total; the two extra rows are a blank one and
  // the marker row.
  Canvas c(total + 1, glyphRows + 2, rgb(0, 0, 0));
  c.SetDither(0);
  int x = 0;
  for (int code = 32; code < 127; ++code) {
    c.Text(std::string(1, char(code)), float(x), 0.f, textHeight, rgb(255, 255, 255), Align::Left, true, "Arial");
    x += widths[std::size_t(code - 32)];
  }
  // Everything below the glyph rows is cleared before the markers are set, so a descender cannot
  // pass for a marker.
  for (int yy = 0; yy < c.Height(); ++yy)
    for (int xx = 0; xx < c.Width(); ++xx)
      if (yy >= glyphRows || c.At(xx, yy).r < 6.f) c.SetIndex(xx, yy, kBlackIndex);
  x = 0;
  for (int w : widths) {
    c.SetIndex(x, glyphRows + 1, kWhiteIndex);
    x += w;
  }
  // Closes the last glyph: 95 glyphs have 96 markers, and each width is the distance from one
  // marker to the next.
  c.SetIndex(x, glyphRows + 1, kWhiteIndex);
  return c;
}

// The money display's glyphs and mask: 14 x 7 by 3 x 13.
void MoneyFont(Output& out) {
  const int gw = 7, gh = 13;
  // Serves as a coverage map: all is drawn white on black here, and colour is chosen later from
  // the brightness.
  Canvas cover(gw * 14, gh * 3, rgb(0, 0, 0));
  for (int d = 0; d < 10; ++d)
    cover.Text(std::string(1, char('0' + d)), float(d * gw) + 3.5f, 0.f, 13, rgb(255, 255, 255), Align::Centre, true,
               "Liberation Sans Narrow");
  // The decimal point, in cell 10.
  cover.FillShape(Circle(float(10 * gw) + 2.5f, 10.5f, 1.6f), Solid(rgb(255, 255, 255)));
  // The dollar sign is centred over the last three cells, x 77 to 98.
  cover.Text("$", float(11 * gw) + 10.5f, 0.f, 13, rgb(255, 255, 255), Align::Centre, true, "Arial");
  cover.Text("BALANCE", 49.f, float(2 * gh), 12, rgb(255, 255, 255), Align::Centre, true, "Arial");
  Canvas glyph(cover.Width(), cover.Height()), mask(cover.Width(), cover.Height());
  glyph.SetDither(0);
  for (int y = 0; y < cover.Height(); ++y)
    for (int x = 0; x < cover.Width(); ++x) {
      const float a = cover.At(x, y).r / 255.f;
      // One threshold decides both pictures, so glyph and mask agree on every pixel: the mask is
      // black exactly where the glyph has colour.
      const bool on = a > 0.35f;
      mask.SetIndex(x, y, on ? kBlackIndex : kWhiteIndex);
      if (on) {
        const bool label = y >= 2 * gh;
        const Rgb hue = label ? rgb(255, 224, 120) : rgb(255, 36, 30);
        // Edge pixels are dimmed rather than blended: full coverage keeps the whole hue, coverage
        // 0.36 about 0.71 of it.
        glyph.At(x, y) = Scale(hue, 0.55f + 0.45f * a);
      } else {
        glyph.SetIndex(x, y, kBlackIndex);
      }
    }
  out.Picture("Bitmaps/Shared/Fonts/RedMoney.bmp", glyph);
  out.Picture("Bitmaps/Shared/Fonts/MaskMoney.bmp", mask);
}

// The hand cursor (pack cursor 267): a pointing hand, 32 x 32 with alpha, hot spot at the
// tip of the finger.
std::vector<std::uint8_t> HandCursor() {
  const int N = 32;
  Canvas c(N, N, rgb(0, 0, 0));
  Canvas a(N, N, rgb(0, 0, 0));  // coverage in red
  const Shape finger = RoundRect(6.5f, 0.5f, 12.5f, 18.f, 3.f);
  const Shape palm = RoundRect(6.5f, 11.f, 25.5f, 29.5f, 5.f);
  const Shape knuckles = Union(Union(RoundRect(12.f, 9.5f, 17.5f, 20.f, 2.8f), RoundRect(16.5f, 10.5f, 22.f, 20.f, 2.8f)),
                               RoundRect(21.f, 12.f, 26.f, 21.f, 2.5f));
  const Shape thumb = RoundRect(1.5f, 15.f, 9.5f, 22.f, 3.5f);
  const Shape hand = Union(Union(finger, palm), Union(knuckles, thumb));
  a.FillShape(hand, Solid(rgb(255, 255, 255)));
  c.FillShape(hand, Solid(rgb(0, 0, 0)));
  // Laid over the black silhouette, this leaves an outline 1.2 pixels wide.
  c.FillShape(Inset(hand, 1.2f), Solid(rgb(255, 255, 255)));
  for (float x : {12.5f, 17.f, 21.5f}) c.FillRect(int(x), 14, int(x) + 1, 19, Solid(rgb(90, 90, 90)));
  // The finger spans x 6.5 to 12.5 and starts at y 0.5, so pixel (9, 1) lies at its tip.
  return EncodeCursor(c, a, 9, 1);
}

}  // namespace

void MakeShared(Output& out) {
  out.packFiles["cursor/267.cur"] = HandCursor();
  const ChipLook chips[] = {
      {rgb(236, 236, 230), rgb(26, 60, 150), rgb(255, 255, 255), rgb(26, 44, 120), "1", "Arial"},
      {rgb(200, 24, 32), rgb(255, 255, 255), rgb(255, 255, 255), rgb(150, 12, 22), "5", "Arial"},
      {rgb(30, 60, 160), rgb(255, 255, 255), rgb(255, 255, 255), rgb(20, 40, 120), "10", "Arial"},
      {rgb(230, 180, 60), rgb(120, 40, 10), rgb(255, 240, 190), rgb(150, 60, 10), "\u2605", "DejaVu Sans"},
  };
  out.Picture("Bitmaps/Shared/Chips/Chip1.bmp", SideChip(chips[0]));
  out.Picture("Bitmaps/Shared/Chips/Chip5.bmp", SideChip(chips[1]));
  out.Picture("Bitmaps/Shared/Chips/Chip10.bmp", SideChip(chips[2]));
  out.Picture("Bitmaps/Shared/Chips/ChipFree.bmp", SideChip(chips[3]));
  // The cents tables' quarter (their dollar and five are Chip1 and Chip5).
  out.Picture("Bitmaps/Shared/Chips/Chip1_4.bmp",
              SideChip({rgb(236, 120, 170), rgb(255, 255, 255), rgb(255, 230, 240), rgb(130, 20, 70), "25\u00a2", "Arial"}));

  {  // The chip that carries an amount while dragged: black around it is transparent.
    Canvas c(30, 32, rgb(0, 0, 0));
    const Shape chip = Circle(15.f, 16.f, 14.5f);
    c.FillShape(chip, Radial(11, 11, 20, rgb(150, 64, 180), rgb(64, 20, 80)));
    for (int i = 0; i < 8; ++i) {
      // The offset is about half of the 45-degree step, so no insert sits exactly on an axis.
      const float a = float(i) * 3.14159f / 4.f + 0.39f;
      c.FillShape(Circle(15.f + std::cos(a) * 11.5f, 16.f + std::sin(a) * 11.5f, 2.4f), Solid(rgb(255, 255, 255)));
    }
    // The band is wider than the chip at this height, so its corners stick out until the pass
    // below clears them.
    c.FillRect(1, 5, 29, 16, Solid(rgb(255, 255, 255)));
    // With the border on rows 5 and 15, nine white rows remain between them, the height of the
    // 9-pixel amount fonts below.
    c.FillRect(1, 5, 29, 6, Solid(rgb(200, 150, 60)));
    c.FillRect(1, 15, 29, 16, Solid(rgb(200, 150, 60)));
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 30; ++x)
        if (chip(float(x) + .5f, float(y) + .5f) >= 0.f) c.SetIndex(x, y, kBlackIndex);
    out.Picture("Bitmaps/Shared/Chips/ChipGeneric.bmp", c);
  }

  // Fonts: the message line, the money display, the chip counts, chip amounts and limits.
  out.Picture("Bitmaps/Shared/Fonts/MsgFont.bmp", MessageFont());
  MoneyFont(out);
  out.Picture("Bitmaps/Shared/Fonts/symb2_ws.bmp",
              DigitFont(7, 11, 11, rgb(255, 255, 255), rgb(0, 0, 0), kBlackIndex, "Arial"));
  // Written straight onto the chip's white band: white around the digits.
  out.Picture("Bitmaps/Shared/Fonts/symb6_yi.bmp",
              DigitFont(6, 9, 10, rgb(64, 20, 80), rgb(255, 255, 255), kWhiteIndex, "Liberation Sans Narrow"));
  out.Picture("Bitmaps/Shared/Fonts/Symb3_wi.bmp",
              DigitFont(7, 10, 11, rgb(255, 224, 120), rgb(0, 0, 0), kBlackIndex, "Arial"));
  // The cents builds' fonts: the digits, then the quarter, half and three-quarter glyphs; on
  // the chip's white band (chip amounts) and on black (keno's score window).
  const std::vector<std::string> quarters = {"\u00bc", "\u00bd", "\u00be"};
  out.Picture("Bitmaps/Shared/Fonts/Symb3_yif.bmp",
              DigitFont(6, 9, 10, rgb(64, 20, 80), rgb(255, 255, 255), kWhiteIndex, "Liberation Sans Narrow", quarters));
  out.Picture("Bitmaps/Shared/Fonts/Symb3_wif.bmp",
              DigitFont(9, 14, 14, rgb(255, 224, 120), rgb(0, 0, 0), kBlackIndex, "Arial", quarters));
  // The stacks' count digits (pack bitmap 288): white on black.
  {
    Canvas d = DigitFont(7, 10, 11, rgb(255, 255, 255), rgb(0, 0, 0), kBlackIndex, "Arial");
    out.packFiles["bitmap/288.bmp"] = EncodeBmp(d);
    // The bitmap goes into packFiles directly, so its name is listed here by hand.
    out.pictures.push_back("pack:bitmap/288.bmp");
  }

  {  // The free-game overlay: black is transparent.
    Canvas c(150, 22, rgb(0, 0, 0));
    c.EmbossedText("FREE GAME", 75.f, 2.f, 18, rgb(255, 240, 160), rgb(220, 150, 40), Align::Centre);
    // The lettering is strong in red and green, so those two channels are enough to tell it from
    // the background.
    for (int y = 0; y < c.Height(); ++y)
      for (int x = 0; x < c.Width(); ++x)
        if (c.At(x, y).r + c.At(x, y).g < 30.f) c.SetIndex(x, y, kBlackIndex);
    out.Picture("Bitmaps/Shared/FreeGame.bmp", c);
  }

  // The toolbar: normal, pressed, hover, disabled, 64 x 28 each.
  const struct { const char* file; const char* label; } tools[] = {
      {"Settings", "Settings"}, {"Contact", "Contact"}, {"Buy", "Buy"},     {"CashOut", "Cash Out"},
      {"Rules", "Rules"},       {"Login", "Log In"},    {"Exit", "Exit"},   {"Friend", "Friend"},
  };
  // Each tool takes the next seed, and the blue set runs 50 higher, so the two sets do not share
  // grain.
  std::uint32_t seed = 300;
  for (const auto& t : tools) {
    out.Picture(std::string("Bitmaps/Shared/Toolbar/") + t.file + ".bmp",
                ButtonStrip(64, 28, 15, t.label, rgb(110, 14, 24), 11, seed));
    // The coin machines' set (video poker, slots): the same commands on blue.
    out.Picture(std::string("Bitmaps/Shared/Toolbar/GameSet2/") + t.file + ".bmp",
                ButtonStrip(64, 28, 15, t.label, rgb(26, 44, 120), 11, seed + 50));
    ++seed;
  }
}

}  // namespace art
