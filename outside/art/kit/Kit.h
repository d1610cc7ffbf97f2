#pragma once
// The drawing kit of the art generator: a floating-point RGB canvas with antialiased
// shapes, gradients, felt, wood and metal textures, text from real fonts and soft shadows,
// then quantised to the master palette and written as an 8-bit BMP. Everything is
// deterministic: the only randomness is the fixed-seed generator below.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace art {

struct Rgb {
  float r = 0, g = 0, b = 0;
};
inline Rgb rgb(int r, int g, int b) { return Rgb{float(r), float(g), float(b)}; }
Rgb Mix(Rgb a, Rgb b, float t);
Rgb Scale(Rgb a, float k);

// A small fixed-seed generator (xorshift), the same numbers on every machine.
class Random {
 public:
  explicit Random(std::uint32_t seed) : s_(seed ? seed : 0x9E3779B9u) {}
  std::uint32_t Next();
  float Unit();             // [0, 1)
  float Signed() { return Unit() * 2.f - 1.f; }
  int Below(int n) { return int(Next() % std::uint32_t(n)); }

 private:
  std::uint32_t s_;
};

// The master palette: 256 entries, 0 black, 255 white, entry 255 - i the inverse of entry
// i for every i, magenta and green each present once (they are each other's inverse).
struct Palette {
  Rgb entries[256];
  static const Palette& Master();
  int Nearest(Rgb c) const;  // never a colour key
};
constexpr int kMagentaIndex = 1;   // 0xFF00FF, the chips' and sprites' key
constexpr int kGreenIndex = 254;   // 0x00FF00, the flight sprite's key
constexpr int kBlackIndex = 0;
constexpr int kWhiteIndex = 255;

using Paint = std::function<Rgb(float x, float y)>;
Paint Solid(Rgb c);
Paint VGradient(float y0, Rgb c0, float y1, Rgb c1);
Paint HGradient(float x0, Rgb c0, float x1, Rgb c1);
Paint Radial(float cx, float cy, float radius, Rgb inner, Rgb outer);

// Signed distance of a shape: negative inside.
using Shape = std::function<float(float x, float y)>;
Shape RoundRect(float l, float t, float r, float b, float radius);
Shape Circle(float cx, float cy, float radius);
Shape EllipseShape(float cx, float cy, float rx, float ry);
Shape Ring(float cx, float cy, float inner, float outer);
Shape Union(Shape a, Shape b);
Shape Inset(Shape s, float d);

enum class Align { Left, Centre, Right };

class Canvas {
 public:
  Canvas(int w, int h, Rgb fill = Rgb{});
  int Width() const { return w_; }
  int Height() const { return h_; }
  Rgb& At(int x, int y) { return px_[std::size_t(y) * std::size_t(w_) + std::size_t(x)]; }
  Rgb At(int x, int y) const { return px_[std::size_t(y) * std::size_t(w_) + std::size_t(x)]; }
  // Exact palette index forced at a pixel (colour keys, pure black or white).
  void SetIndex(int x, int y, int index);
  int ForcedIndex(int x, int y) const { return forced_[std::size_t(y) * std::size_t(w_) + std::size_t(x)]; }

  void Blend(int x, int y, Rgb c, float alpha);
  void FillRect(int l, int t, int r, int b, const Paint& p);  // [l, r) x [t, b)
  void FillShape(const Shape& s, const Paint& p, float alpha = 1.f);
  // Lighter top-left and darker bottom-right edge of width w inside the shape.
  void Bevel(const Shape& s, float width, float light, float dark);
  void Shadow(const Shape& s, float dx, float dy, float blur, float strength);
  void Noise(int l, int t, int r, int b, float amount, std::uint32_t seed);
  void Felt(int l, int t, int r, int b, Rgb base, std::uint32_t seed);
  void Wood(int l, int t, int r, int b, Rgb base, std::uint32_t seed, bool vertical = false);
  void Metal(int l, int t, int r, int b, Rgb base, std::uint32_t seed);
  // Text with its top-left (Left), centre or right edge at x; top at y. Returns its width.
  int Text(std::string_view utf8, float x, float y, int height, Rgb colour, Align align = Align::Left,
           bool bold = true, const char* face = "Arial", bool mono = false);
  int TextWidth(std::string_view utf8, int height, bool bold = true, const char* face = "Arial") const;
  // Text with a one-pixel dark shadow and a light-to-dark gold-like gradient.
  void EmbossedText(std::string_view utf8, float x, float y, int height, Rgb top, Rgb bottom, Align align,
                    const char* face = "Arial");
  void Blit(const Canvas& src, int x, int y);
  void BlitPart(const Canvas& src, int sx, int sy, int w, int h, int dx, int dy);

  // Ordered dithering when quantising (on by default: smooth gradients with 256 colours);
  // off for glyph strips whose pixels must stay exact.
  void SetDither(float amount) { dither_ = amount; }

  // Indices in the master palette (forced indices kept), rows top-down.
  std::vector<std::uint8_t> Quantise() const;

 private:
  int w_, h_;
  std::vector<Rgb> px_;
  std::vector<short> forced_;
  float dither_ = 7.f;
};

// An 8-bit picture file: BITMAPFILEHEADER + BITMAPINFOHEADER + 256-entry table + bottom-up rows.
std::vector<std::uint8_t> EncodeBmp(int w, int h, const std::vector<std::uint8_t>& topDownIndices);
std::vector<std::uint8_t> EncodeBmp(const Canvas& c);

// Writes bytes to a file, making its folders; throws on failure.
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
void WriteText(const std::string& path, std::string_view text);

}  // namespace art
