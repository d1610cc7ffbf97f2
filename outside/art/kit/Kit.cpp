/*
 * Draws artwork on a floating-point RGB canvas and turns it into 8-bit BMP files with one fixed
 * palette. A Shape gives a signed distance, negative inside, and a Paint gives a colour for a
 * position; the canvas methods combine the two pixel by pixel. Beside the colours, forced_ holds a
 * palette index per pixel, or -1 for none, and Quantise uses that index in place of a colour
 * search. Blending clears it, so exact indexes are best set after the painting around them. The
 * colour and font caches are static and have no lock, so drawing and quantising belong on one
 * thread at a time.
 */
#include "outside/art/kit/Kit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

#include "platform/gfx/Font.h"

namespace art {

// `t` is not clamped here: 0 gives `a`, 1 gives `b`, and values outside extrapolate.
Rgb Mix(Rgb a, Rgb b, float t) { return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb Scale(Rgb a, float k) { return Rgb{a.r * k, a.g * k, a.b * k}; }

// A xorshift step. A state of zero would stay zero, and each call depends on the one before, so a
// seed fixes the whole sequence.
std::uint32_t Random::Next() {
  s_ ^= s_ << 13;
  s_ ^= s_ >> 17;
  s_ ^= s_ << 5;
  return s_;
}
// Keeps the top 24 bits, which a float holds exactly, so the result runs from 0 to just under 1.
// Dividing all 32 bits could round up to 1.
float Random::Unit() { return float(Next() >> 8) / float(1u << 24); }

// ---- palette --------------------------------------------------------------------------

namespace {

// Both end colours are included: n = 5 mixes at 0, 0.25, 0.5, 0.75 and 1. A single step takes
// `from`, avoiding 0 / 0.
void Ramp(std::vector<Rgb>& out, Rgb from, Rgb to, int n) {
  for (int i = 0; i < n; ++i) out.push_back(Mix(from, to, n == 1 ? 0.f : float(i) / float(n - 1)));
}

// Collects 128 colours and mirrors them into the upper half. The order fixes the index of each
// colour, so inserting one shifts those after it, and their inverses too.
Palette BuildMaster() {
  // The designed half; the other half holds the inverses, so that inverting an index
  // (255 - i) inverts the colour.
  std::vector<Rgb> d;
  d.push_back(rgb(0, 0, 0));        // 0 black (255 white)
  d.push_back(rgb(255, 0, 255));    // 1 magenta key (254 green key)
  d.push_back(rgb(255, 0, 0));      // red / cyan
  d.push_back(rgb(0, 0, 255));      // blue / yellow
  d.push_back(rgb(128, 0, 0));      // maroon
  d.push_back(rgb(0, 0, 128));      // navy / light yellow
  d.push_back(rgb(0, 128, 0));      // the dialogs' green 0x008000
  d.push_back(rgb(128, 128, 0));    // olive 0x008080 (disabled button text)
  d.push_back(rgb(128, 128, 128));  // grey 0x808080
  // Ten greys. With the nine fixed colours and the 85 ramp steps, 104 entries are set and 24 are
  // left for the spread below.
  for (int g = 12; g <= 120; g += 12) d.push_back(rgb(g, g, g));
  Ramp(d, rgb(3, 34, 16), rgb(74, 170, 100), 16);     // felt
  Ramp(d, rgb(38, 16, 8), rgb(176, 104, 52), 12);     // wood
  Ramp(d, rgb(62, 40, 8), rgb(255, 224, 120), 12);    // gold (inverse: blues)
  Ramp(d, rgb(58, 0, 6), rgb(232, 36, 44), 12);       // burgundy to red (inverse: teal)
  Ramp(d, rgb(6, 10, 42), rgb(46, 76, 160), 10);      // navy (inverse: creams)
  Ramp(d, rgb(40, 8, 52), rgb(150, 64, 180), 6);      // purple
  Ramp(d, rgb(124, 52, 0), rgb(255, 156, 36), 6);     // orange
  Ramp(d, rgb(96, 64, 40), rgb(236, 196, 150), 6);    // tan
  Ramp(d, rgb(0, 70, 90), rgb(40, 150, 190), 5);      // teal blue
  // Fill the rest with a spread of darker colours, for whatever the ramps miss.
  const int levels[4] = {0, 85, 170, 255};
  for (int r = 0; r < 4 && d.size() < 128; ++r)
    for (int g = 0; g < 4 && d.size() < 128; ++g)
      for (int b = 0; b < 4 && d.size() < 128; ++b) {
        // 340 is four steps of 85, which leaves out the bright combinations; the mirrored half
        // supplies those.
        if (levels[r] + levels[g] + levels[b] > 340) continue;
        // The levels become 10, 65, 150 and 235, off the pure values that the fixed colours
        // already use.
        d.push_back(rgb(levels[r] ? levels[r] - 20 : 10, levels[g] ? levels[g] - 20 : 10, levels[b] ? levels[b] - 20 : 10));
      }
  while (d.size() < 128) d.push_back(rgb(int(d.size()), 40, 60));
  Palette p;
  std::map<std::uint32_t, int> seen;
  // Packs a colour into one number for the duplicate test. The casts cut off fractions, hence the
  // rounding of each colour first.
  auto key = [](Rgb c) { return (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | std::uint32_t(c.b); };
  for (int i = 0; i < 128; ++i) {
    // On a clash, blue moves one step towards the middle until the colour is free: a second (10,
    // 10, 10) would become (10, 10, 11). Colours after the first two may not equal either key
    // colour.
    Rgb c{std::round(d[std::size_t(i)].r), std::round(d[std::size_t(i)].g), std::round(d[std::size_t(i)].b)};
    // Keep every colour distinct from all others and from its own inverse.
    while (seen.count(key(c)) || seen.count(key(Rgb{255 - c.r, 255 - c.g, 255 - c.b})) ||
           (i > 1 && (key(c) == 0xFF00FF || key(c) == 0x00FF00 || key(c) == 0x7F7F7F)))
      c.b = c.b < 128 ? c.b + 1 : c.b - 1;
    p.entries[i] = c;
    // The mirror entry: index 1, magenta (255, 0, 255), puts green (0, 255, 0) at 254.
    p.entries[255 - i] = Rgb{255 - c.r, 255 - c.g, 255 - c.b};
    seen[key(c)] = i;
    seen[key(p.entries[255 - i])] = 255 - i;
  }
  return p;
}

}  // namespace

// Built on first use and then shared. Nearest compares addresses with this object, so a copy of it
// gives the same answers but without the cache.
const Palette& Palette::Master() {
  static const Palette p = BuildMaster();
  return p;
}

// Returns the index of the closest entry. Input is rounded and clamped first, so dithered colours
// slightly out of range are accepted.
int Palette::Nearest(Rgb c) const {
  static std::map<std::uint32_t, int> cache;
  const int r = std::clamp(int(std::lround(c.r)), 0, 255), g = std::clamp(int(std::lround(c.g)), 0, 255),
            b = std::clamp(int(std::lround(c.b)), 0, 255);
  const std::uint32_t k = (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b);
  // The cache key holds only the colour and not the palette, so results are kept for the master
  // palette alone.
  if (this == &Master()) {
    auto it = cache.find(k);
    if (it != cache.end()) return it->second;
  }
  int best = 0;
  float bestD = 1e30f;
  for (int i = 0; i < 256; ++i) {
    // The two key entries are never chosen, so a painted colour cannot turn into a key colour;
    // they have to be set by index.
    if (i == kMagentaIndex || i == kGreenIndex) continue;
    const Rgb& e = entries[i];
    // Weighted by the eye's sensitivity, with the red weight following the mean red.
    const float mr = (e.r + float(r)) * 0.5f;
    const float dr = e.r - float(r), dg = e.g - float(g), db = e.b - float(b);
    // A squared distance is enough for comparing. Green counts 4; red goes from 2 to about 3 as
    // the mean red rises, while blue goes from about 3 down to 2.
    const float dist = (2.f + mr / 256.f) * dr * dr + 4.f * dg * dg + (2.f + (255.f - mr) / 256.f) * db * db;
    // Strictly less, so the lower index wins a tie.
    if (dist < bestD) {
      bestD = dist;
      best = i;
    }
  }
  if (this == &Master()) cache[k] = best;
  return best;
}

// ---- paints and shapes ----------------------------------------------------------------

Paint Solid(Rgb c) {
  return [c](float, float) { return c; };
}
Paint VGradient(float y0, Rgb c0, float y1, Rgb c1) {
  // Beyond either end the end colour continues. y0 and y1 must differ; y1 may be the smaller.
  return [=](float, float y) { return Mix(c0, c1, std::clamp((y - y0) / (y1 - y0), 0.f, 1.f)); };
}
Paint HGradient(float x0, Rgb c0, float x1, Rgb c1) {
  return [=](float x, float) { return Mix(c0, c1, std::clamp((x - x0) / (x1 - x0), 0.f, 1.f)); };
}
Paint Radial(float cx, float cy, float radius, Rgb inner, Rgb outer) {
  // Mixes by distance from the centre and stays at `outer` beyond the radius, which must not be
  // zero.
  return [=](float x, float y) {
    const float t = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / radius;
    return Mix(inner, outer, std::clamp(t, 0.f, 1.f));
  };
}

// Measures the distance to a box shrunk by `radius`, then subtracts the radius, which rounds the
// corners. For a 100 by 40 box with radius 10, the centre gives q = (-40, -10) and so -10 - 10 =
// -20, the depth below the top edge. The radius should not exceed half the shorter side.
Shape RoundRect(float l, float t, float r, float b, float radius) {
  return [=](float x, float y) {
    const float cx = (l + r) * 0.5f, cy = (t + b) * 0.5f;
    const float hx = (r - l) * 0.5f - radius, hy = (b - t) * 0.5f - radius;
    const float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - radius;
  };
}
Shape Circle(float cx, float cy, float radius) {
  return [=](float x, float y) { return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - radius; };
}
// Only an approximate distance: zero lies exactly on the outline, but values along the longer axis
// come out too small. With radii 40 and 20, a point 4 outside the long end gives 0.1 * 20 = 2, so
// bevels and shadows reach further there.
Shape EllipseShape(float cx, float cy, float rx, float ry) {
  return [=](float x, float y) {
    const float nx = (x - cx) / rx, ny = (y - cy) / ry;
    const float k = std::sqrt(nx * nx + ny * ny);
    return (k - 1.f) * std::min(rx, ry);
  };
}
Shape Ring(float cx, float cy, float inner, float outer) {
  return [=](float x, float y) {
    const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
    // Negative only where both terms are, that is between the two circles.
    return std::max(d - outer, inner - d);
  };
}
Shape Union(Shape a, Shape b) {
  // The nearer shape wins, so a point inside either one is inside the union.
  return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
Shape Inset(Shape s, float d) {
  // Adding `d` moves the outline inwards by that distance; a negative `d` grows the shape.
  return [=](float x, float y) { return s(x, y) + d; };
}

// ---- canvas ---------------------------------------------------------------------------

Canvas::Canvas(int w, int h, Rgb fill)
    : w_(w), h_(h), px_(std::size_t(w) * std::size_t(h), fill), forced_(std::size_t(w) * std::size_t(h), -1) {}

// Pins the pixel to one palette entry, past dithering and colour search. The matching colour is
// stored too, so a later blend starts from what is seen. `index` must be a valid palette index.
void Canvas::SetIndex(int x, int y, int index) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  forced_[std::size_t(y) * std::size_t(w_) + std::size_t(x)] = short(index);
  At(x, y) = Palette::Master().entries[index];
}

// Common path for most drawing, and it clips to the canvas. Zero alpha returns early and leaves a
// forced index in place; any real blend clears it, since the colour no longer matches that entry.
void Canvas::Blend(int x, int y, Rgb c, float a) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_ || a <= 0.f) return;
  a = std::min(a, 1.f);
  Rgb& p = At(x, y);
  p = Mix(p, c, a);
  forced_[std::size_t(y) * std::size_t(w_) + std::size_t(x)] = -1;
}

// The right and bottom edges are exclusive, and paints are sampled at pixel centres.
void Canvas::FillRect(int l, int t, int r, int b, const Paint& p) {
  for (int y = std::max(t, 0); y < std::min(b, h_); ++y)
    for (int x = std::max(l, 0); x < std::min(r, w_); ++x) Blend(x, y, p(float(x) + .5f, float(y) + .5f), 1.f);
}

void Canvas::FillShape(const Shape& s, const Paint& p, float alpha) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      const float fx = float(x) + .5f, fy = float(y) + .5f;
      const float d = s(fx, fy);
      // Half a pixel's diagonal is about 0.71, so a centre 0.75 or more from a straight edge means
      // the pixel is wholly outside or, below, wholly inside. Only pixels between the two need the
      // sixteen samples.
      if (d >= 0.75f) continue;
      float cov;
      if (d <= -0.75f) {
        cov = 1.f;
      } else {  // 4 x 4 samples along the edge
        int in = 0;
        for (int sy = 0; sy < 4; ++sy)
          for (int sx = 0; sx < 4; ++sx)
            if (s(float(x) + (float(sx) + .5f) / 4.f, float(y) + (float(sy) + .5f) / 4.f) < 0.f) ++in;
        cov = float(in) / 16.f;
      }
      // Coverage scales the alpha: 8 of 16 samples inside and alpha 0.5 blend a quarter of the
      // colour. The paint is read once, at the centre.
      Blend(x, y, p(fx, fy), cov * alpha);
    }
}

void Canvas::Bevel(const Shape& s, float width, float light, float dark) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      const float fx = float(x) + .5f, fy = float(y) + .5f;
      const float d = s(fx, fy);
      // Only a band of `width` just inside the outline is touched.
      if (d > 0.f || d < -width) continue;
      // Differences across one pixel approximate the outward normal of the edge.
      const float gx = s(fx + .5f, fy) - s(fx - .5f, fy), gy = s(fx, fy + .5f) - s(fx, fy - .5f);
      // Normal facing the top-left light is lit, the other side shaded.
      const float facing = -(gx + gy) * 0.7071f;
      // Strongest at the outline and zero at depth `width`: at depth 1 of 4 it is 0.75.
      const float k = 1.f - (-d / width);
      if (facing > 0) Blend(x, y, rgb(255, 255, 255), light * facing * k);
      else Blend(x, y, rgb(0, 0, 0), dark * -facing * k);
    }
}

// Darkens under the shape as well as around it, so it has to be drawn before the shape itself.
// `blur` must be above zero.
void Canvas::Shadow(const Shape& s, float dx, float dy, float blur, float strength) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      const float d = s(float(x) + .5f - dx, float(y) + .5f - dy);
      if (d > blur) continue;
      // For a blur of 10 the value is 1 from a depth of 2 inwards, 0.8 on the outline and 0 from 8
      // outside. Squaring it gives a softer outer edge.
      const float a = std::clamp(1.f - (d + blur * 0.2f) / blur, 0.f, 1.f);
      Blend(x, y, rgb(0, 0, 0), a * a * strength);
    }
}

void Canvas::Noise(int l, int t, int r, int b, float amount, std::uint32_t seed) {
  Random rnd(seed);
  for (int y = std::max(t, 0); y < std::min(b, h_); ++y)
    for (int x = std::max(l, 0); x < std::min(r, w_); ++x) {
      // One value goes to all three channels, so brightness varies and the tint hardly does.
      // Forced indexes are left alone, so pinned pixels come out without noise.
      const float n = rnd.Signed() * amount;
      Rgb& p = At(x, y);
      p = Rgb{std::clamp(p.r + n, 0.f, 255.f), std::clamp(p.g + n, 0.f, 255.f), std::clamp(p.b + n, 0.f, 255.f)};
    }
}

namespace {
// Smooth value noise on a grid of cell size `cell`.
float ValueNoise(float x, float y, float cell, std::uint32_t seed) {
  // Hashes a grid corner to a value from 0 to 1. Unsigned arithmetic wraps in a defined way, so
  // negative cells work, and the same corner and seed agree for every pixel that asks.
  auto h = [seed](int ix, int iy) {
    std::uint32_t v = std::uint32_t(ix) * 374761393u + std::uint32_t(iy) * 668265263u + seed * 2246822519u;
    v = (v ^ (v >> 13)) * 1274126177u;
    return float((v ^ (v >> 16)) & 0xFFFF) / 65535.f;
  };
  const float fx = x / cell, fy = y / cell;
  // floor, not a plain cast, which would round towards zero and merge the cells on both sides of
  // it.
  const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
  float tx = fx - float(ix), ty = fy - float(iy);
  // The smoothstep curve has zero slope at 0 and 1, so cell borders do not show as creases.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const float a = h(ix, iy), b = h(ix + 1, iy), c = h(ix, iy + 1), d = h(ix + 1, iy + 1);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}
}  // namespace

// Paints over the area completely, replacing colours and clearing forced indexes, so it belongs
// below other artwork.
void Canvas::Felt(int l, int t, int r, int b, Rgb base, std::uint32_t seed) {
  Random rnd(seed);
  const float cx = float(l + r) * .5f, cy = float(t + b) * .45f;
  const float radius = std::max(float(r - l), float(b - t)) * 0.75f;
  for (int y = std::max(t, 0); y < std::min(b, h_); ++y)
    for (int x = std::max(l, 0); x < std::min(r, w_); ++x) {
      const float dist = std::sqrt((float(x) - cx) * (float(x) - cx) + (float(y) - cy) * (float(y) - cy)) / radius;
      // 1.18 times the base colour at the centre and 0.63 at one radius away.
      const float light = 1.18f - 0.55f * dist * dist;  // a lamp above the table
      // Three layers of grain: fibres about 3 pixels wide, blotches about 17, and a speckle per
      // pixel. The offset seed keeps the two smooth layers from matching.
      const float grain = 0.06f * (ValueNoise(float(x), float(y), 3.f, seed) - .5f) +
                          0.05f * (ValueNoise(float(x), float(y), 17.f, seed + 7) - .5f) + 0.05f * rnd.Signed();
      Rgb c = Scale(base, std::max(light + grain, 0.2f));
      At(x, y) = Rgb{std::min(c.r, 255.f), std::min(c.g, 255.f), std::min(c.b, 255.f)};
      forced_[std::size_t(y) * std::size_t(w_) + std::size_t(x)] = -1;
    }
}

void Canvas::Wood(int l, int t, int r, int b, Rgb base, std::uint32_t seed, bool vertical) {
  for (int y = std::max(t, 0); y < std::min(b, h_); ++y)
    for (int x = std::max(l, 0); x < std::min(r, w_); ++x) {
      // u runs along the grain and v across it, so swapping the axes turns the planks.
      const float u = vertical ? float(y) : float(x), v = vertical ? float(x) : float(y);
      const float warp = ValueNoise(u, v, 40.f, seed) * 6.f;
      // The bands repeat about every 7 pixels across the grain, and the two noise terms bend them
      // so that they don't look ruled.
      const float rings = 0.5f + 0.5f * std::sin((v + warp) * 0.9f + ValueNoise(u, v, 90.f, seed + 3) * 5.f);
      // Stretched along u and squeezed along v, the noise becomes thin streaks.
      const float fine = ValueNoise(u * 0.2f, v * 4.f, 2.f, seed + 11);
      // The factor runs from 0.73 to 1.05, so the base colour is close to the lightest tone.
      const float k = 0.78f + 0.22f * rings + 0.1f * (fine - .5f);
      Rgb c = Scale(base, k);
      At(x, y) = Rgb{std::min(c.r, 255.f), std::min(c.g, 255.f), std::min(c.b, 255.f)};
      forced_[std::size_t(y) * std::size_t(w_) + std::size_t(x)] = -1;
    }
}

void Canvas::Metal(int l, int t, int r, int b, Rgb base, std::uint32_t seed) {
  for (int y = std::max(t, 0); y < std::min(b, h_); ++y) {
    // 0 at the top row and 1 at the bottom; the maximum avoids dividing by zero for a single row.
    const float rel = float(y - t) / float(std::max(b - t - 1, 1));
    // Fades from light to dark downwards with a highlight at 30% of the height, where the factor
    // is 1.25 - 0.15 + 0.25 = 1.35.
    const float sheen = 1.25f - 0.5f * rel + 0.25f * std::exp(-((rel - 0.3f) * (rel - 0.3f)) * 30.f);
    for (int x = std::max(l, 0); x < std::min(r, w_); ++x) {
      // Slow change along x and fast change along y gives horizontal brush marks.
      const float brush = ValueNoise(float(x) * 0.05f, float(y) * 3.f, 1.f, seed) - .5f;
      Rgb c = Scale(base, sheen + 0.12f * brush);
      At(x, y) = Rgb{std::clamp(c.r, 0.f, 255.f), std::clamp(c.g, 0.f, 255.f), std::clamp(c.b, 0.f, 255.f)};
      forced_[std::size_t(y) * std::size_t(w_) + std::size_t(x)] = -1;
    }
  }
}

namespace {
// Decodes without validating. The lead byte says how many bytes follow, each adding six bits: C3
// A9 gives (3 << 6) | 0x29 = 0xE9. A sequence cut off by the end of the text yields the bits read
// so far.
std::u32string Utf32(std::string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp = c;
    int extra = 0;
    if (c >= 0xF0) cp = c & 7, extra = 3;
    else if (c >= 0xE0) cp = c & 15, extra = 2;
    else if (c >= 0xC0) cp = c & 31, extra = 1;
    ++i;
    for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 63);
    out.push_back(cp);
  }
  return out;
}

// Each face, height and weight is created once and then shared. A missing font throws before
// anything is cached, so a later call tries again.
std::shared_ptr<const platform::gfx::Font> FontOf(const char* face, int height, bool bold) {
  static std::map<std::string, std::shared_ptr<const platform::gfx::Font>> cache;
  const std::string key = std::string(face) + "/" + std::to_string(height) + (bold ? "b" : "");
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  platform::gfx::FontSpec spec;
  spec.face = face;
  spec.height = height;
  spec.weight = bold ? 700 : 400;
  auto f = platform::gfx::Font::Create(spec);
  if (!f) throw std::runtime_error(std::string("no font file for ") + face);
  cache[key] = f;
  return f;
}
}  // namespace

// Uses the same font and decoding as Text, so the result equals the width that Text returns for
// the same arguments.
int Canvas::TextWidth(std::string_view utf8, int height, bool bold, const char* face) const {
  return FontOf(face, height, bold)->Advance(Utf32(utf8));
}

// `x` is the left edge, middle or right edge according to `align`, and `y` is the top of the line,
// to which the ascent is added. Pixels go through Blend, so text is clipped to the canvas and
// clears forced indexes. The returned width lets a caller place what follows.
int Canvas::Text(std::string_view utf8, float x, float y, int height, Rgb colour, Align align, bool bold,
                 const char* face, bool mono) {
  auto f = FontOf(face, height, bold);
  const std::u32string t = Utf32(utf8);
  const int w = f->Advance(t);
  int left = int(std::lround(x));
  if (align == Align::Centre) left = int(std::lround(x - float(w) / 2.f));
  if (align == Align::Right) left = int(std::lround(x)) - w;
  f->Render(t, left, int(std::lround(y)) + f->Ascent(), mono,
            [&](int px, int py, int a) { Blend(px, py, colour, float(a) / 255.f); });
  return w;
}

void Canvas::EmbossedText(std::string_view utf8, float x, float y, int height, Rgb top, Rgb bottom, Align align,
                          const char* face) {
  auto f = FontOf(face, height, true);
  const std::u32string t = Utf32(utf8);
  const int w = f->Advance(t);
  int left = int(std::lround(x));
  if (align == Align::Centre) left = int(std::lround(x - float(w) / 2.f));
  if (align == Align::Right) left = int(std::lround(x)) - w;
  const int base = int(std::lround(y)) + f->Ascent();
  const float span = float(std::max(f->Height(), 1));
  // The shadow is one pixel down and right and goes first, so that the letters cover it. Dividing
  // by 320 keeps it at about 80% black at most.
  f->Render(t, left + 1, base + 1, false, [&](int px, int py, int a) { Blend(px, py, rgb(0, 0, 0), float(a) / 320.f); });
  f->Render(t, left, base, false, [&](int px, int py, int a) {
    // The colour runs from `top` at y to `bottom` one font height lower, so every letter shares
    // the same gradient.
    Blend(px, py, Mix(top, bottom, std::clamp((float(py) - y) / span, 0.f, 1.f)), float(a) / 255.f);
  });
}

void Canvas::Blit(const Canvas& src, int x, int y) { BlitPart(src, 0, 0, src.w_, src.h_, x, y); }

// Copies pixels outright, with no blending, and takes forced indexes along so that pinned colours
// survive composition. Only the destination is clipped here, so the source rectangle must lie
// inside `src`.
void Canvas::BlitPart(const Canvas& src, int sx, int sy, int w, int h, int dx, int dy) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const int X = dx + i, Y = dy + j;
      if (X < 0 || Y < 0 || X >= w_ || Y >= h_) continue;
      At(X, Y) = src.At(sx + i, sy + j);
      forced_[std::size_t(Y) * std::size_t(w_) + std::size_t(X)] = src.ForcedIndex(sx + i, sy + j);
    }
}

std::vector<std::uint8_t> Canvas::Quantise() const {
  const Palette& pal = Palette::Master();
  static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  std::vector<std::uint8_t> out(px_.size());
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      const std::size_t i = std::size_t(y) * std::size_t(w_) + std::size_t(x);
      // Pinned pixels skip the dither, which could otherwise push them to a neighbouring entry.
      if (forced_[i] >= 0) {
        out[i] = std::uint8_t(forced_[i]);
        continue;
      }
      // The matrix holds 0 to 15, giving offsets spread evenly around zero: a strength of 16 gives
      // -7.5 to 7.5. The offset depends only on position, so the result is repeatable, and a
      // strength of zero turns dithering off.
      const float d = dither_ * ((float(bayer[y & 3][x & 3]) + 0.5f) / 16.f - 0.5f);
      const Rgb& p = px_[i];
      out[i] = std::uint8_t(pal.Nearest(Rgb{p.r + d, p.g + d, p.b + d}));
    }
  return out;
}

// ---- files ----------------------------------------------------------------------------

namespace {
void Put16(std::vector<std::uint8_t>& v, std::uint32_t x) {
  v.push_back(std::uint8_t(x));
  v.push_back(std::uint8_t(x >> 8));
}
void Put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
  Put16(v, x & 0xFFFF);
  Put16(v, x >> 16);
}
}  // namespace

// Takes one index per pixel, row by row from the top, so `idx` must hold w * h bytes.
std::vector<std::uint8_t> EncodeBmp(int w, int h, const std::vector<std::uint8_t>& idx) {
  // BMP rows are padded to a multiple of four bytes: a width of 5 gives 8.
  const std::uint32_t stride = std::uint32_t((w + 3) & ~3);
  const std::uint32_t image = stride * std::uint32_t(h);
  // File header, info header and 256 palette entries of four bytes: pixels start at byte 1078.
  const std::uint32_t offBits = 14 + 40 + 256 * 4;
  std::vector<std::uint8_t> v;
  v.reserve(offBits + image);
  v.push_back('B');
  v.push_back('M');
  Put32(v, offBits + image);
  Put32(v, 0);
  Put32(v, offBits);
  Put32(v, 40);
  Put32(v, std::uint32_t(w));
  Put32(v, std::uint32_t(h));
  Put16(v, 1);
  Put16(v, 8);
  Put32(v, 0);      // BI_RGB
  Put32(v, image);
  Put32(v, 2835);   // 72 dpi
  Put32(v, 2835);
  Put32(v, 0);      // all 256 entries
  Put32(v, 0);
  const Palette& pal = Palette::Master();
  // Palette entries are stored blue, green, red and a zero byte. The master colours are whole
  // numbers, so the casts lose nothing.
  for (const Rgb& e : pal.entries) {
    v.push_back(std::uint8_t(e.b));
    v.push_back(std::uint8_t(e.g));
    v.push_back(std::uint8_t(e.r));
    v.push_back(0);
  }
  // A positive height in the header means that the bottom row comes first.
  for (int y = h - 1; y >= 0; --y) {
    v.insert(v.end(), idx.begin() + std::ptrdiff_t(y) * w, idx.begin() + std::ptrdiff_t(y + 1) * w);
    for (std::uint32_t p = std::uint32_t(w); p < stride; ++p) v.push_back(0);
  }
  return v;
}

std::vector<std::uint8_t> EncodeBmp(const Canvas& c) { return EncodeBmp(c.Width(), c.Height(), c.Quantise()); }

// Creates missing parent directories and replaces an existing file. A failed open leaves the
// stream in a failed state, so the single check after the write covers that as well.
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!f) throw std::runtime_error("cannot write " + path);
}

void WriteText(const std::string& path, std::string_view text) {
  // Goes through the binary writer, so line endings are kept exactly as given.
  WriteFile(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

}  // namespace art
