#include "platform/gfx/Bitmap.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/gfx/Rows.h"

namespace platform::gfx {

namespace {
constexpr DWORD Rgb24(const RGBQUAD& q) { return DWORD(q.rgbRed) | DWORD(q.rgbGreen) << 8 | DWORD(q.rgbBlue) << 16; }
// The cache is keyed by the colour as a 24/32-bit pixel stores it (blue low), so a row
// of pixels is looked up without rearranging them.
constexpr DWORD Swapped(DWORD c) { return (c & 0xFFu) << 16 | (c & 0xFF00u) | (c >> 16 & 0xFFu); }
constexpr int kSets = 2048;
constexpr DWORD kNone = 0xFFFFFFFFu;
// Mixed well enough that the regular colour ramps pictures are made of spread out.
inline unsigned SetOf(DWORD pixel) {
  DWORD k = pixel * 0x9E3779B1u;
  k ^= k >> 15;
  k *= 0x85EBCA77u;
  return (k >> 21) & (kSets - 1);
}
}  // namespace

// Exact matches are looked up first (the first entry of a colour wins, which is what
// composed pictures with a shared table rely on); other colours go to the nearest
// entry. A small two-way cache in front keeps full-frame conversions cheap; a colour
// new to its set takes the first way and moves the older one to the second.
struct ColourTable::Inverse {
  std::unordered_map<DWORD, BYTE> known;  // by COLORREF
  DWORD keys[kSets][2];                   // by pixel; way 0 the latest
  BYTE values[kSets][2];
  // The table's own colours, one probe each: a multiplier under which they fall in slots
  // of their own (the few that collide under the best one found go to the cache). A slot
  // holds the colour as stored with its index in the top byte.
  static constexpr int kExactBits = 12;
  DWORD exact[1 << kExactBits];
  DWORD multiplier = 0x9E3779B1u;
  unsigned ExactSlot(DWORD pixel) const { return (pixel * multiplier) >> (32 - kExactBits); }

  explicit Inverse(const std::vector<RGBQUAD>& entries) {
    for (auto& k : keys) k[0] = k[1] = kNone;
    for (std::size_t i = 0; i < entries.size(); ++i) known.emplace(Rgb24(entries[i]), BYTE(i));
    std::vector<DWORD> pixels;  // distinct, in table order (the first entry of a colour wins)
    for (const auto& [colour, index] : known) pixels.push_back(Swapped(colour));
    DWORD candidate = 0x9E3779B1u;
    int fewest = int(pixels.size()) + 1;
    for (int attempt = 0; attempt < 32 && fewest > 0; ++attempt, candidate = candidate * 0x2C1B3C6Du + 0x297A2D39u) {
      multiplier = candidate | 1u;
      int collisions = Place(pixels);
      if (collisions < fewest) {
        fewest = collisions;
        best_ = multiplier;
      }
    }
    multiplier = best_;
    Place(pixels);
  }

 private:
  DWORD best_ = 0x9E3779B1u;
  // Fills the exact slots; returns how many colours found theirs taken.
  int Place(const std::vector<DWORD>& pixels) {
    // An empty slot holds a colour that falls elsewhere, so nothing matches it.
    DWORD elsewhere = 1;
    while (ExactSlot(elsewhere) == 0) ++elsewhere;
    exact[0] = elsewhere;
    std::fill(std::begin(exact) + 1, std::end(exact), DWORD{0});  // colour 0 falls in slot 0
    std::vector<bool> taken(std::size(exact));
    int collisions = 0;
    for (DWORD pixel : pixels) {
      const unsigned slot = ExactSlot(pixel);
      if (taken[slot]) {
        ++collisions;
        continue;
      }
      taken[slot] = true;
      exact[slot] = pixel | DWORD(known.at(Swapped(pixel))) << 24;
    }
    return collisions;
  }
};

ColourTable::ColourTable(std::vector<RGBQUAD> entries) : entries_(std::move(entries)) {
  if (entries_.size() > 256) entries_.resize(256);
  for (auto& e : entries_) e.rgbReserved = 0;
}

ColourTable::~ColourTable() = default;

COLORREF ColourTable::Colour(int index) const {
  if (index < 0 || index >= Size()) return 0;
  return Rgb24(entries_[std::size_t(index)]);
}

BYTE ColourTable::Find(DWORD pixel) const {
  Inverse& inv = *inverse_;
  const unsigned set = SetOf(pixel);
  const COLORREF c = Swapped(pixel);
  BYTE index;
  if (auto it = inv.known.find(c); it != inv.known.end()) {
    index = it->second;
  } else {
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    long best = -1;
    index = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      const auto& e = entries_[i];
      const long dr = e.rgbRed - r, dg = e.rgbGreen - g, db = e.rgbBlue - b;
      const long d = dr * dr + dg * dg + db * db;
      if (best < 0 || d < best) {
        best = d;
        index = BYTE(i);
      }
    }
    if (inv.known.size() < 65536) inv.known.emplace(c, index);
  }
  inv.keys[set][1] = inv.keys[set][0];
  inv.values[set][1] = inv.values[set][0];
  inv.keys[set][0] = pixel;
  inv.values[set][0] = index;
  return index;
}

BYTE ColourTable::Cached(DWORD pixel) const {
  const Inverse& inv = *inverse_;
  const unsigned set = SetOf(pixel);
  const bool second = inv.keys[set][1] == pixel;
  return inv.keys[set][0] == pixel || second ? inv.values[set][second] : Find(pixel);
}

BYTE ColourTable::IndexOf(COLORREF c) const {
  if (entries_.empty()) return 0;
  if (!inverse_) inverse_ = std::make_unique<Inverse>(entries_);
  const DWORD pixel = Swapped(c & 0xFFFFFF);
  const DWORD* keys = inverse_->keys[SetOf(pixel)];
  const bool second = keys[1] == pixel;
  if (keys[0] == pixel || second) return inverse_->values[SetOf(pixel)][second];
  return Find(pixel);
}

void ColourTable::IndicesOf(const BYTE* pixels, int bytesPerPixel, int n, BYTE* out) const {
  if (entries_.empty()) {
    std::memset(out, 0, std::size_t(std::max(n, 0)));
    return;
  }
  if (!inverse_) inverse_ = std::make_unique<Inverse>(entries_);
  // The table's own colours through the exact slots, anything else through the cache.
  const Inverse& inv = *inverse_;
  constexpr std::size_t kChunk = 1024;
  std::uint32_t misses[kChunk];
  for (std::size_t at = 0; at < std::size_t(std::max(n, 0)); at += kChunk) {
    const std::size_t count = std::min(kChunk, std::size_t(n) - at);
    const BYTE* p = pixels + at * std::size_t(bytesPerPixel);
    const std::size_t missed = rows::ExactIndices(p, bytesPerPixel, count, inv.exact, inv.multiplier,
                                                  Inverse::kExactBits, out + at, misses);
    for (std::size_t m = 0; m < missed; ++m) {
      const BYTE* q = p + misses[m] * std::size_t(bytesPerPixel);
      out[at + misses[m]] = Cached(DWORD(q[0]) | DWORD(q[1]) << 8 | DWORD(q[2]) << 16);
    }
  }
}

bool ColourTable::SameColours(const ColourTable& other) const {
  if (this == &other) return true;
  if (entries_.size() != other.entries_.size()) return false;
  return std::memcmp(entries_.data(), other.entries_.data(), entries_.size() * sizeof(RGBQUAD)) == 0;
}

BitmapPtr Bitmap::Create(int width, int height, int bitCount, const RGBQUAD* table, int count, bool topDown) {
  TablePtr t;
  if (bitCount == 8) {
    count = std::clamp(count, 0, 256);
    std::vector<RGBQUAD> entries(table ? std::size_t(count) : 0);
    if (table && count > 0) std::memcpy(entries.data(), table, std::size_t(count) * sizeof(RGBQUAD));
    t = std::make_shared<ColourTable>(std::move(entries));
  }
  return Create(width, height, bitCount, std::move(t), topDown);
}

BitmapPtr Bitmap::Make(int width, int height, int bitCount, TablePtr table, bool topDown) {
  if (width <= 0 || height <= 0 || (bitCount != 8 && bitCount != 24 && bitCount != 32)) return nullptr;
  // Keep every picture well below what a row offset can address.
  if (std::int64_t(width) * height > (std::int64_t(1) << 26)) return nullptr;
  BitmapPtr b(new Bitmap());
  b->width_ = width;
  b->height_ = height;
  b->bitCount_ = bitCount;
  b->stride_ = StrideFor(width, bitCount);
  b->topDown_ = topDown;
  if (bitCount == 8) b->table_ = table ? std::move(table) : std::make_shared<ColourTable>(std::vector<RGBQUAD>{});
  return b;
}

BitmapPtr Bitmap::Create(int width, int height, int bitCount, TablePtr table, bool topDown) {
  BitmapPtr b = Make(width, height, bitCount, std::move(table), topDown);
  if (!b) return nullptr;
  b->owned_.reset(new (std::nothrow) BYTE[b->ImageSize()]());
  if (!b->owned_) return nullptr;
  b->bits_ = b->owned_.get();
  return b;
}

BitmapPtr Bitmap::Wrap(int width, int height, int bitCount, void* bits, TablePtr table, bool topDown) {
  if (!bits) return nullptr;
  BitmapPtr b = Make(width, height, bitCount, std::move(table), topDown);
  if (b) b->bits_ = static_cast<BYTE*>(bits);
  return b;
}

Bitmap::~Bitmap() = default;

int Bitmap::SetTableEntries(int first, int count, const RGBQUAD* entries) {
  if (bitCount_ != 8 || !entries || first < 0 || first >= 256 || count <= 0) return 0;
  count = std::min(count, 256 - first);
  std::vector<RGBQUAD> e(table_ ? table_->Entries() : nullptr,
                         table_ ? table_->Entries() + table_->Size() : nullptr);
  if (int(e.size()) < first + count) e.resize(std::size_t(first + count));
  std::memcpy(e.data() + first, entries, std::size_t(count) * sizeof(RGBQUAD));
  table_ = std::make_shared<ColourTable>(std::move(e));
  return count;
}

void Bitmap::SetTable(TablePtr table) {
  if (bitCount_ == 8 && table) table_ = std::move(table);
}

DWORD Bitmap::ValueOf(COLORREF c) const {
  if (bitCount_ == 8) return table_ ? table_->IndexOf(c) : 0;
  return DWORD(GetBValue(c)) | DWORD(GetGValue(c)) << 8 | DWORD(GetRValue(c)) << 16;
}

COLORREF Bitmap::ColourOf(DWORD v) const {
  if (bitCount_ == 8) return table_ ? table_->Colour(int(v & 0xFF)) : 0;
  return RGB(BYTE(v >> 16), BYTE(v >> 8), BYTE(v));
}

DWORD Bitmap::GetValue(int x, int y) const {
  const BYTE* p = Row(y) + std::size_t(x) * std::size_t(BytesPerPixel());
  switch (bitCount_) {
    case 8: return p[0];
    case 24: return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16;
    default: return (DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24) & 0xFFFFFF;
  }
}

void Bitmap::PutValue(int x, int y, DWORD v) {
  BYTE* p = Row(y) + std::size_t(x) * std::size_t(BytesPerPixel());
  switch (bitCount_) {
    case 8: p[0] = BYTE(v); break;
    case 24: p[0] = BYTE(v); p[1] = BYTE(v >> 8); p[2] = BYTE(v >> 16); break;
    default: p[0] = BYTE(v); p[1] = BYTE(v >> 8); p[2] = BYTE(v >> 16); p[3] = 0; break;
  }
}

void Bitmap::MarkChanged(const RECT& r) {
  RECT c = Intersect(r, Bounds());
  if (IsEmpty(c)) return;
  changed_ = HasChanged() ? Union(changed_, c) : c;
}

RECT Bitmap::TakeChanged() {
  RECT r = changed_;
  changed_ = RECT{};
  return r;
}

RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (IsEmpty(r)) return RECT{};
  return r;
}

RECT Union(const RECT& a, const RECT& b) {
  if (IsEmpty(a)) return b;
  if (IsEmpty(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

void Subtract(std::vector<RECT>& list, const RECT& hole) {
  if (IsEmpty(hole)) return;
  std::vector<RECT> out;
  out.reserve(list.size() + 4);
  for (const RECT& r : list) {
    const RECT i = Intersect(r, hole);
    if (IsEmpty(i)) {
      out.push_back(r);
      continue;
    }
    if (r.top < i.top) out.push_back(RECT{r.left, r.top, r.right, i.top});
    if (i.bottom < r.bottom) out.push_back(RECT{r.left, i.bottom, r.right, r.bottom});
    if (r.left < i.left) out.push_back(RECT{r.left, i.top, i.left, i.bottom});
    if (i.right < r.right) out.push_back(RECT{i.right, i.top, r.right, i.bottom});
  }
  list.swap(out);
}

}  // namespace platform::gfx
