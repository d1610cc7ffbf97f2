// What the coin machines share: the LED meters' digits (seven segments, the unlit ones dim),
// the coin-kind indicators, the coin switches and their sounds.
#include <cstdlib>
#include <utility>

#include "outside/art/gen/Gen.h"

namespace art {

namespace {

constexpr int kDigitW = 18, kDigitH = 28;

// Segments a to g of each digit; glyph 10 is the blank.
const char* const kLit[11] = {"abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg", ""};

void Segment(Canvas& c, int x0, char s, Rgb colour) {
  const int l = x0 + 4, r = x0 + kDigitW - 4, t = 3, m = kDigitH / 2, b = kDigitH - 3;
  switch (s) {
    case 'a': c.FillRect(l + 1, t, r - 1, t + 2, Solid(colour)); break;
    case 'b': c.FillRect(r - 1, t + 1, r + 1, m - 1, Solid(colour)); break;
    case 'c': c.FillRect(r - 1, m + 1, r + 1, b - 1, Solid(colour)); break;
    case 'd': c.FillRect(l + 1, b - 2, r - 1, b, Solid(colour)); break;
    case 'e': c.FillRect(l - 1, m + 1, l + 1, b - 1, Solid(colour)); break;
    case 'f': c.FillRect(l - 1, t + 1, l + 1, m - 1, Solid(colour)); break;
    case 'g': c.FillRect(l + 1, m - 1, r - 1, m + 1, Solid(colour)); break;
  }
}

Canvas Digits() {
  Canvas c(11 * kDigitW, kDigitH, rgb(6, 2, 4));
  c.SetDither(0);
  for (int g = 0; g < 11; ++g) {
    for (char s : std::string("abcdefg")) Segment(c, g * kDigitW, s, rgb(52, 8, 8));
    for (const char* s = kLit[g]; *s; ++s) Segment(c, g * kDigitW, *s, rgb(255, 40, 24));
  }
  return c;
}

// A coin of the kind, on black (the key).
Canvas Indicator(const char* label, Rgb face) {
  Canvas c(32, 32);
  c.FillShape(Circle(16.f, 16.f, 15.f), Radial(12.f, 11.f, 16.f, rgb(255, 240, 190), face));
  c.FillShape(Ring(16.f, 16.f, 11.5f, 12.5f), Solid(rgb(90, 60, 10)));
  c.Text(label, 16.f, 9.f, 12, rgb(60, 30, 0), Align::Centre);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (Circle(16.f, 16.f, 15.f)(float(x) + .5f, float(y) + .5f) > 0) c.SetIndex(x, y, kBlackIndex);
  return c;
}

// Coins falling into the tray: clicks of ChipClick, one after another.
Samples CoinRun(int coins, float spacing, std::uint32_t seed) {
  Samples s(std::size_t(float(coins) * spacing * float(kSampleRate)) + std::size_t(kSampleRate) / 5, 0.f);
  for (int i = 0; i < coins; ++i) {
    const Samples c = ChipClick(seed + std::uint32_t(i));
    const std::size_t at = std::size_t(float(i) * spacing * float(kSampleRate));
    for (std::size_t k = 0; k < c.size() && at + k < s.size(); ++k) s[at + k] += 0.8f * c[k];
  }
  for (float& v : s) v = v > 1.f ? 1.f : v < -1.f ? -1.f : v;
  return s;
}

// A coin falling into the tray, turning: frames 64 x 64 side by side, black around it.
// Frame 0 is the slot at rest (all key colour); the coin falls through the others.
Canvas CoinFall(int frames) {
  Canvas c(64 * frames, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) c.SetIndex(x, y, kBlackIndex);
  for (int f = 1; f < frames; ++f) {
    const float squeeze = 0.25f + 0.75f * float(std::abs(f - frames / 2)) / float(frames / 2);
    const float cx = float(64 * f) + 32.f, cy = 16.f + 32.f * float(f) / float(frames - 1);
    const Shape coin = EllipseShape(cx, cy, 14.f * squeeze, 14.f);
    c.FillShape(coin, Radial(cx - 4.f, cy - 4.f, 16.f, rgb(255, 240, 170), rgb(190, 130, 30)));
    for (int y = 0; y < 64; ++y)
      for (int x = 64 * f; x < 64 * f + 64; ++x)
        if (coin(float(x) + .5f, float(y) + .5f) >= 0.f) c.SetIndex(x, y, kBlackIndex);
  }
  return c;
}

}  // namespace

void MakeCoinMachine(Output& out) {
  // The coin window's pictures under the coin machines' own folders: the cents tables' chips
  // and fonts, as the coin machines name them.
  const std::pair<const char*, const char*> copies[] = {
      {"Bitmaps/Shared/Chips/GameSet2/Chip1_4.bmp", "Bitmaps/Shared/Chips/Chip1_4.bmp"},
      {"Bitmaps/Shared/Chips/GameSet2/Chip1.bmp", "Bitmaps/Shared/Chips/Chip1.bmp"},
      {"Bitmaps/Shared/Chips/GameSet2/Chip5.bmp", "Bitmaps/Shared/Chips/Chip5.bmp"},
      {"Bitmaps/Shared/Chips/GameSet2/ChipFree.bmp", "Bitmaps/Shared/Chips/ChipFree.bmp"},
      {"Bitmaps/Shared/Chips/GameSet2/ChipGeneric.bmp", "Bitmaps/Shared/Chips/ChipGeneric.bmp"},
      {"Bitmaps/Shared/Fonts/GameSet2/Symb2_ws.bmp", "Bitmaps/Shared/Fonts/symb2_ws.bmp"},
      {"Bitmaps/Shared/Fonts/GameSet2/Symb3_yif.bmp", "Bitmaps/Shared/Fonts/Symb3_yif.bmp"},
      {"Bitmaps/Shared/GameSet2/FreeGame.bmp", "Bitmaps/Shared/FreeGame.bmp"},
  };
  for (const auto& [to, from] : copies)
    if (out.files.count(from)) out.files[to] = out.files[from];
  out.Picture("Bitmaps/Shared/GameSet2/ChipsFly.bmp", CoinFall(4));
  // The coin machines' sounds: a coin paid (290), the loop of a long pay-out (291, its
  // length a whole number of coins so the loop does not jump), coins in (292), and the deal
  // or spin pressed (303).
  auto wave = [&](int id, const Samples& s) {
    out.packFiles["wave/" + std::to_string(id) + ".wav"] = EncodeWave16(s);
  };
  wave(290, CoinRun(1, 0.05f, 290));
  Samples loop = CoinRun(8, 0.09f, 291);
  loop.resize(std::size_t(8 * 0.09f * float(kSampleRate)));
  wave(291, loop);
  wave(292, CoinRun(3, 0.06f, 292));
  wave(303, Chime({392.f, 587.33f}, 0.08f));
  const Canvas digits = Digits();
  out.Picture("Bitmaps/Shared/GameSet2/Digit2b.bmp", digits);
  out.Picture("Bitmaps/Shared/GameSet2/Digit2B.bmp", digits);
  struct Kind {
    const char* file;
    const char* label;
    Rgb face;
  } kinds[3] = {{"25C", "25¢", rgb(200, 200, 210)}, {"1", "$1", rgb(230, 180, 60)}, {"5", "$5", rgb(200, 60, 50)}};
  for (const Kind& k : kinds) {
    out.Picture(std::string("Bitmaps/Shared/GameSet2/MType") + k.file + ".bmp", Indicator(k.label, k.face));
    out.Picture(std::string("Bitmaps/Shared/GameSet2/Switch") + k.file + ".bmp",
                ButtonStrip(44, 30, 15, k.label, k.face, 13, 4000 + std::uint32_t(k.file[0])));
  }
}

}  // namespace art
