/*
 * Packs resources into one little-endian blob and reads them back in place, along with the byte
 * records used for dialogs and cursors. BlobWriter collects items and lays out a 16-byte header, a
 * table sorted by type and id, then the data; BlobView checks that whole layout once at
 * construction, so lookups can binary-search the table without further checks. The dialog and
 * cursor encoders write fields in a fixed order that the matching decoders must repeat exactly,
 * since the records carry no field tags.
 */
#include "platform/res/ResourceFormat.h"

#include <algorithm>
#include <cstring>

#include "platform/res/DialogTemplate.h"

namespace platform::res {
namespace {

constexpr std::uint32_t kFormat = 1;
constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kEntrySize = 16;

// Assembles the value byte by byte, so p needs no alignment and the host's byte order doesn't
// matter. The bytes 01 02 00 00 give 0x0201.
std::uint32_t Get32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

void Put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
}
void Put16(std::string& out, std::uint32_t v) {
  out += char(v & 0xFF);
  out += char((v >> 8) & 0xFF);
}
void PutText(std::string& out, const std::string& s) {
  Put32(out, std::uint32_t(s.size()));
  out += s;
}

// Reads the stored records; every read is bounds-checked and sticks at failure.
class Reader {
 public:
  Reader(const void* data, std::size_t size) : p_(static_cast<const std::uint8_t*>(data)), left_(data ? size : 0) {}
  bool ok() const { return ok_; }
  bool AtEnd() const { return left_ == 0; }
  std::uint32_t U32() {
    if (!Need(4)) return 0;
    std::uint32_t v = Get32(p_);
    Skip(4);
    return v;
  }
  std::uint16_t U16() {
    if (!Need(2)) return 0;
    std::uint16_t v = std::uint16_t(p_[0] | p_[1] << 8);
    Skip(2);
    return v;
  }
  std::uint8_t U8() {
    if (!Need(1)) return 0;
    std::uint8_t v = p_[0];
    Skip(1);
    return v;
  }
  // A failed length read yields 0, yet Need(0) still refuses because ok_ is already false. The
  // length is checked against what is left before the string is built, so a huge stored length
  // allocates nothing.
  std::string Text() {
    std::uint32_t n = U32();
    if (!Need(n)) return {};
    std::string s(reinterpret_cast<const char*>(p_), n);
    Skip(n);
    return s;
  }

 private:
  // Once ok_ is false even a read that would fit is refused, which lets decoders read many fields
  // and test ok() at the end.
  bool Need(std::size_t n) {
    if (!ok_ || left_ < n) ok_ = false;
    return ok_;
  }
  void Skip(std::size_t n) {
    p_ += n;
    left_ -= n;
  }
  const std::uint8_t* p_;
  std::size_t left_;
  bool ok_ = true;
};

}  // namespace

std::uint32_t TypeFromName(std::string_view name) {
  // Only name is folded to upper case, so want must be given in capitals. The sizes are compared
  // first because std::equal doesn't check the end of want.
  auto same = [&](std::string_view want) {
    return name.size() == want.size() && std::equal(name.begin(), name.end(), want.begin(), [](char a, char b) {
             return (a >= 'a' && a <= 'z' ? a - 32 : a) == b;
           });
  };
  if (same("WAVE")) return kTypeWave;
  return 0;
}

BlobView::BlobView(const void* data, std::size_t size) {
  // Null or empty input leaves valid_ at its initial value; anything else must pass every check
  // below to become valid.
  if (!data || size == 0) return;
  base_ = static_cast<const std::uint8_t*>(data);
  valid_ = false;
  if (size < kHeaderSize || std::memcmp(base_, "CRES", 4) != 0 || Get32(base_ + 4) != kFormat) return;
  std::uint32_t count = Get32(base_ + 12);
  // Dividing the remaining space avoids a product that could overflow: a 48-byte blob has room for
  // (48 - 16) / 16 = 2 entries.
  if (count > (size - kHeaderSize) / kEntrySize) return;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t* e = base_ + kHeaderSize + i * kEntrySize;
    // Widened to 64 bits so that the sum below can't wrap for large 32-bit values.
    std::uint64_t offset = Get32(e + 8), length = Get32(e + 12);
    // Each item is followed by its NUL inside the blob.
    if (offset + length + 1 > size || base_[offset + length] != 0) return;
    if (i > 0) {
      const std::uint8_t* prev = e - kEntrySize;
      std::uint64_t a = std::uint64_t(Get32(prev)) << 32 | Get32(prev + 4);
      std::uint64_t b = std::uint64_t(Get32(e)) << 32 | Get32(e + 4);
      if (a >= b) return;  // unsorted or duplicate: the binary search would lie
    }
  }
  codePage_ = Get32(base_ + 8);
  count_ = count;
  valid_ = true;
}

// Doesn't check index; the caller must keep it below the entry count.
BlobEntry BlobView::Entry(std::uint32_t index) const { return EntryAt(EntryAddress(index)); }

std::optional<BlobEntry> BlobView::Find(std::uint32_t type, std::uint32_t id) const {
  std::optional<std::uint32_t> index = FindIndex(type, id);
  if (!index) return std::nullopt;
  return Entry(*index);
}

std::optional<std::uint32_t> BlobView::FindIndex(std::uint32_t type, std::uint32_t id) const {
  if (!valid_ || count_ == 0) return std::nullopt;
  // Type fills the high half and id the low half, the same order the constructor verified. Type 2,
  // id 5 becomes 0x0000000200000005.
  std::uint64_t key = std::uint64_t(type) << 32 | id;
  // The search range is half-open: hi is excluded, so a miss ends with lo == hi.
  std::uint32_t lo = 0, hi = count_;
  while (lo < hi) {
    std::uint32_t mid = lo + (hi - lo) / 2;
    const std::uint8_t* e = EntryAddress(mid);
    std::uint64_t k = std::uint64_t(Get32(e)) << 32 | Get32(e + 4);
    if (k == key) return mid;
    if (k < key)
      lo = mid + 1;
    else
      hi = mid;
  }
  return std::nullopt;
}

const std::uint8_t* BlobView::EntryAddress(std::uint32_t index) const { return base_ + kHeaderSize + index * kEntrySize; }

BlobEntry BlobView::EntryAt(const std::uint8_t* e) { return BlobEntry{Get32(e), Get32(e + 4), Get32(e + 8), Get32(e + 12)}; }

void BlobWriter::Add(std::uint32_t type, std::uint32_t id, std::string bytes) {
  items_.push_back(Item{type, id, std::move(bytes)});
}

// Sorts pointers, leaving items_ untouched. Items sharing both type and id are all written, and
// BlobView refuses such a blob, so each pair must be added once.
std::string BlobWriter::Finish() const {
  std::vector<const Item*> sorted;
  for (const Item& item : items_) sorted.push_back(&item);
  std::sort(sorted.begin(), sorted.end(),
            [](const Item* a, const Item* b) { return a->type != b->type ? a->type < b->type : a->id < b->id; });
  std::string out = "CRES";
  Put32(out, kFormat);
  Put32(out, codePage_);
  Put32(out, std::uint32_t(sorted.size()));
  std::string data;
  std::size_t dataStart = kHeaderSize + kEntrySize * sorted.size();
  for (const Item* item : sorted) {
    Put32(out, item->type);
    Put32(out, item->id);
    // Offsets count from the start of the blob. With items of 3 and 5 bytes the data starts at 48;
    // the first takes 4 bytes with its NUL, so the second is at 52.
    Put32(out, std::uint32_t(dataStart + data.size()));
    // The stored length leaves out the NUL and the padding.
    Put32(out, std::uint32_t(item->bytes.size()));
    data += item->bytes;
    data += '\0';
    while (data.size() % 4) data += '\0';
  }
  return out + data;
}

std::string EncodeDialogTemplate(const DialogTemplate& d) {
  std::string out;
  Put32(out, d.style);
  Put32(out, d.exStyle);
  Put16(out, std::uint16_t(d.x));
  Put16(out, std::uint16_t(d.y));
  Put16(out, std::uint16_t(d.cx));
  Put16(out, std::uint16_t(d.cy));
  PutText(out, d.caption);
  Put16(out, d.pointSize);
  Put16(out, d.weight);
  out += char(d.italic);
  out += char(d.charset);
  PutText(out, d.face);
  Put32(out, std::uint32_t(d.items.size()));
  for (const DialogItem& item : d.items) {
    Put32(out, std::uint32_t(item.kind));
    PutText(out, item.className);
    Put32(out, std::uint32_t(item.id));
    PutText(out, item.text);
    Put16(out, std::uint16_t(item.x));
    Put16(out, std::uint16_t(item.y));
    Put16(out, std::uint16_t(item.cx));
    Put16(out, std::uint16_t(item.cy));
    Put32(out, item.style);
    Put32(out, item.exStyle);
  }
  return out;
}

std::optional<DialogTemplate> DecodeDialogTemplate(const void* data, std::size_t size) {
  Reader r(data, size);
  DialogTemplate d;
  d.style = r.U32();
  d.exStyle = r.U32();
  d.x = short(r.U16());
  d.y = short(r.U16());
  d.cx = short(r.U16());
  d.cy = short(r.U16());
  d.caption = r.Text();
  d.pointSize = r.U16();
  d.weight = r.U16();
  d.italic = r.U8();
  d.charset = r.U8();
  d.face = r.Text();
  std::uint32_t count = r.U32();
  // The stored count isn't used to reserve memory; a count larger than the data ends the loop at
  // the first failed read.
  for (std::uint32_t i = 0; r.ok() && i < count; ++i) {
    DialogItem item;
    std::uint32_t kind = r.U32();
    // An unknown kind is kept as Custom, with its class name still read below.
    item.kind = kind <= std::uint32_t(ItemKind::Custom) ? ItemKind(kind) : ItemKind::Custom;
    item.className = r.Text();
    item.id = int(r.U32());
    item.text = r.Text();
    item.x = short(r.U16());
    item.y = short(r.U16());
    item.cx = short(r.U16());
    item.cy = short(r.U16());
    item.style = r.U32();
    item.exStyle = r.U32();
    if (r.ok()) d.items.push_back(std::move(item));
  }
  // Leftover bytes are refused as well as missing ones.
  if (!r.ok() || !r.AtEnd()) return std::nullopt;
  return d;
}

// Dimensions and hot spot keep their low 16 bits only, and pixels must hold width * height values
// or decoding refuses the record.
std::string EncodeCursorImage(const CursorImage& c) {
  std::string out;
  Put16(out, std::uint32_t(c.width));
  Put16(out, std::uint32_t(c.height));
  Put16(out, std::uint32_t(c.hotX));
  Put16(out, std::uint32_t(c.hotY));
  for (std::uint32_t px : c.pixels) Put32(out, px);
  return out;
}

std::optional<CursorImage> DecodeCursorImage(const void* data, std::size_t size) {
  Reader r(data, size);
  CursorImage c;
  c.width = r.U16();
  c.height = r.U16();
  c.hotX = r.U16();
  c.hotY = r.U16();
  // ok() comes first: it proves the 8 header bytes exist, so size - 8 can't wrap. The exact match
  // also precedes the resize, tying the allocation to the real input; a 32 by 32 cursor needs 8 +
  // 4096 bytes.
  if (!r.ok() || size - 8 != std::size_t(c.width) * c.height * 4) return std::nullopt;
  c.pixels.resize(std::size_t(c.width) * c.height);
  for (auto& px : c.pixels) px = r.U32();
  return c;
}

}  // namespace platform::res
