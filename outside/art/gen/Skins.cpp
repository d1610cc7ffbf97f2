// The dialog skins: eight frame pieces, the background tile and the button parts, cut from
// one frame drawn whole so that the pieces meet without seams.
#include <algorithm>
#include <cmath>

#include "outside/art/gen/Gen.h"

namespace art {

namespace {

struct SkinLook {
  const char* folder;
  Rgb back;     // the dialog's background (yellow texts sit on it)
  Rgb frame;    // the frame's material
  Rgb trim;     // the inner trim line
  Rgb button;   // the button face
  bool wood;
};

constexpr int kTop = 26, kBottom = 10, kSide = 10, kCorner = 26;

// Colour of the frame at (x, y) of a W x H dialog, from the distance to its nearest edge.
Canvas Frame(const SkinLook& k, int W, int H) {
  Canvas c(W, H, k.back);
  c.Noise(0, 0, W, H, 4.f, 11);
  if (k.wood) c.Wood(0, 0, W, H, k.frame, 5);
  else c.Metal(0, 0, W, H, k.frame, 5);
  // Texture must not vary along an edge, or the edge tiles would show seams: rebuild the
  // top and bottom bands from one column and the side bands from one row.
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const bool topBand = y < kTop, bottomBand = y >= H - kBottom;
      if (topBand || bottomBand) c.At(x, y) = c.At(W / 2, y);
      else if (x < kSide || x >= W - kSide) c.At(x, y) = c.At(x, H / 2);
    }
  // Light from the top left on the outer edge.
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const int dl = x, dt = y, dr = W - 1 - x, db = H - 1 - y;
      const int outer = std::min({dl, dt, dr, db});
      if (outer < 2) c.Blend(x, y, (dl == outer || dt == outer) ? rgb(255, 255, 255) : rgb(0, 0, 0), 0.35f);
    }
  // The back of the dialog: the client area keeps the background tile's look.
  for (int y = kTop; y < H - kBottom; ++y)
    for (int x = kSide; x < W - kSide; ++x) c.At(x, y) = k.back;
  c.Noise(kSide, kTop, W - kSide, H - kBottom, 4.f, 12);
  // Trim: a bright line inside the frame, and a dark shadow the frame casts on the back.
  auto line = [&](int l, int t, int r, int b, Rgb col, float a) {
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x) c.Blend(x, y, col, a);
  };
  line(kSide - 2, kTop - 2, W - kSide + 2, kTop - 1, k.trim, 1.f);
  line(kSide - 2, H - kBottom + 1, W - kSide + 2, H - kBottom + 2, k.trim, 1.f);
  line(kSide - 2, kTop - 2, kSide - 1, H - kBottom + 2, k.trim, 1.f);
  line(W - kSide + 1, kTop - 2, W - kSide + 2, H - kBottom + 2, k.trim, 1.f);
  line(2, 2, W - 2, 3, Mix(k.trim, rgb(255, 255, 255), 0.3f), 0.6f);
  // The close box in the top-right corner.
  const float bx = float(W - 21), by = 5.f;
  const Shape box = RoundRect(bx, by, bx + 15, by + 15, 3);
  c.FillShape(box, VGradient(by, rgb(232, 36, 44), by + 15, rgb(110, 10, 16)));
  c.Bevel(box, 2.f, 0.4f, 0.4f);
  c.Text("\u2715", bx + 7.5f, by + 1.f, 12, rgb(255, 255, 255), Align::Centre, false, "DejaVu Sans");
  return c;
}

// The background tile: plain noise tiles without seams.
Canvas BackTile(const SkinLook& k) {
  Canvas c(64, 64, k.back);
  c.Noise(0, 0, 64, 64, 5.f, 21);
  return c;
}

// A 66 x 24 face, then cut into the three pieces of "Button.bmp".
Canvas ButtonParts(const SkinLook& k) {
  const int W = 66, H = 24;
  Canvas face(W, H, k.button);
  for (int y = 0; y < H; ++y) {
    const float t = float(y) / float(H - 1);
    const float lit = t < 0.45f ? 1.3f - 0.6f * t : 1.05f - 0.5f * (t - 0.45f);
    for (int x = 0; x < W; ++x) {
      face.At(x, y) = Scale(k.button, lit);
      if (y == 1) face.At(x, y) = Mix(k.trim, rgb(255, 255, 255), 0.2f);
      if (y == H - 2) face.At(x, y) = Scale(k.trim, 0.6f);
    }
  }
  for (int y = 1; y < H - 1; ++y) {
    face.At(1, y) = Mix(k.trim, rgb(255, 255, 255), 0.2f);
    face.At(W - 2, y) = Scale(k.trim, 0.6f);
  }
  Canvas b(25, 70, rgb(0, 0, 0));
  b.BlitPart(face, 0, 0, 25, 24, 0, 0);             // left: rows 0-13 top, 14-23 bottom
  b.BlitPart(face, 25, 0, 21, 14, 0, 24);           // second: top 14 rows
  b.BlitPart(face, 25, H - 9, 21, 9, 0, 38);        // second: bottom 9 rows
  b.BlitPart(face, W - 20, 0, 20, 15, 0, 47);       // right: top 15 rows
  b.BlitPart(face, W - 20, H - 8, 20, 8, 0, 62);    // right: bottom 8 rows
  return b;
}

}  // namespace

void MakeSkins(Output& out) {
  const SkinLook skins[] = {
      {"GameSet1", rgb(14, 78, 40), rgb(120, 60, 26), rgb(232, 190, 90), rgb(26, 92, 50), true},
      {"GameSet2", rgb(16, 26, 74), rgb(150, 156, 170), rgb(220, 226, 240), rgb(30, 50, 130), false},
      {"Halvane", rgb(70, 8, 18), rgb(180, 140, 60), rgb(255, 224, 120), rgb(120, 16, 28), false},
  };
  for (const SkinLook& k : skins) {
    const std::string dir = std::string("Bitmaps/Dialog/") + k.folder + "/";
    const int W = 160, H = 120;
    Canvas f = Frame(k, W, H);
    auto cut = [&](const char* name, int x, int y, int w, int h) {
      Canvas p(w, h);
      p.BlitPart(f, x, y, w, h, 0, 0);
      out.Picture(dir + name, p);
    };
    cut("DlgLeftTop.bmp", 0, 0, kCorner, kTop);
    cut("DlgCenterTop.bmp", W / 2 - 8, 0, 16, kTop);
    cut("DlgRightTopX.bmp", W - kCorner, 0, kCorner, kTop);
    cut("DlgLeftCenter.bmp", 0, H / 2 - 8, kSide, 16);
    cut("DlgRightCenter.bmp", W - kSide, H / 2 - 8, kSide, 16);
    cut("DlgLeftBtm.bmp", 0, H - kBottom, kCorner, kBottom);
    cut("DlgCenterBtm.bmp", W / 2 - 8, H - kBottom, 16, kBottom);
    cut("DlgRightBtm.bmp", W - kCorner, H - kBottom, kCorner, kBottom);
    out.Picture(dir + "DlgBack.bmp", BackTile(k));
    out.Picture(dir + "Button.bmp", ButtonParts(k));
  }
}

}  // namespace art
