#pragma once
// The stored form of a module's resources: one blob that rescomp writes and the
// module carries (pulled in with .incbin). Little-endian:
//   "CRES", u32 format (1), u32 code page, u32 entry count,
//   entries { u32 type, u32 id, u32 offset, u32 size } sorted by type then id,
//   then the data; every item is followed by a NUL byte (strings are terminated)
//   and starts on a 4-byte boundary.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Export.h"

namespace platform::res {

// Resource types: the platform's numbers for the predefined ones; WAVE, a named type
// there, gets a number outside the 16-bit range.
enum : std::uint32_t {
  kTypeCursor = 1,
  kTypeBitmap = 2,
  kTypeDialog = 5,
  kTypeString = 6,
  kTypeVersion = 16,
  kTypeWave = 0x10001,
};

// The type of a type name ("WAVE", any case); 0 for names no module can hold.
PLATFORM_API std::uint32_t TypeFromName(std::string_view name);

struct BlobEntry {
  std::uint32_t type;
  std::uint32_t id;
  std::uint32_t offset;
  std::uint32_t size;
};

// A checked view of a blob. Valid() is false for a damaged blob; an absent one
// (null, size 0) is valid and empty.
class PLATFORM_API BlobView {
 public:
  BlobView() = default;
  BlobView(const void* data, std::size_t size);
  bool Valid() const { return valid_; }
  std::uint32_t CodePage() const { return codePage_; }
  std::uint32_t Count() const { return count_; }
  BlobEntry Entry(std::uint32_t index) const;
  // The entry of that type and id, if there is one.
  std::optional<BlobEntry> Find(std::uint32_t type, std::uint32_t id) const;
  std::optional<std::uint32_t> FindIndex(std::uint32_t type, std::uint32_t id) const;
  // Where entry index is stored (the platform's resource handles point there).
  const std::uint8_t* EntryAddress(std::uint32_t index) const;
  // The entry stored at an address EntryAddress gave.
  static BlobEntry EntryAt(const std::uint8_t* address);
  const std::uint8_t* Data(const BlobEntry& entry) const { return base_ + entry.offset; }

 private:
  const std::uint8_t* base_ = nullptr;
  std::uint32_t codePage_ = 1252;
  std::uint32_t count_ = 0;
  bool valid_ = true;
};

// Builds a blob; items may be added in any order (Finish sorts them). Duplicates are
// the caller's to refuse.
class PLATFORM_API BlobWriter {
 public:
  explicit BlobWriter(std::uint32_t codePage) : codePage_(codePage) {}
  void Add(std::uint32_t type, std::uint32_t id, std::string bytes);
  std::string Finish() const;

 private:
  struct Item {
    std::uint32_t type, id;
    std::string bytes;
  };
  std::uint32_t codePage_;
  std::vector<Item> items_;
};

}  // namespace platform::res
