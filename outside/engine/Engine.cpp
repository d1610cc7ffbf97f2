// Norrow1: memory, the resource files, initialisation and the loaders of the map, the
// bitmaps, the objects and the backdrop picture.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "outside/engine/EngineState.h"
#include "outside/engine/ResourceFormat.h"

extern "C" {
// Negative while no resource file is open. ReadResource and _AckCloseResource both test for that.
ACK_VISIBLE int _rsHandle = -1;
ACK_VISIBLE std::uint32_t _rbaTable[256] = {};
ACK_VISIBLE int _Resolution = 1;
ACK_VISIBLE unsigned char _colordat[768] = {};
ACK_VISIBLE unsigned char* _BackArray[ack::kBackColumns] = {};
ACK_VISIBLE unsigned char* _FloorMap = nullptr;
ACK_VISIBLE unsigned char* _CeilMap = nullptr;
ACK_VISIBLE unsigned char* _ObjGrid = nullptr;
ACK_VISIBLE unsigned char* _Grid = nullptr;
}

namespace ack::engine {

namespace {
// Worked out from the offsets in _AckOpenResource, since the file stores no lengths. Entries at or
// past g_count are stale and must not be read.
std::uint32_t g_sizes[256];   // body sizes of the open file's resources
std::uint32_t g_count = 0;
unsigned char g_backStore[kBackColumns * kBackRows];
unsigned char g_objGrid[kCells], g_floorMap[kCells], g_ceilMap[kCells];

// The body of resource `res` of the open file, with its tag checked (none for text).
bool ReadResource(int res, const char* tag, std::size_t minimum, std::vector<std::uint8_t>* out) {
  // These tests come before g_sizes is indexed. With no file open the count is 0, so every number
  // is refused.
  if (_rsHandle < 0 || res < 0 || std::uint32_t(res) >= g_count) return false;
  std::size_t size = g_sizes[res];
  // The caller's minimum keeps its fixed offsets, and the 4 tag bytes compared at the end, inside
  // the body.
  if (size < minimum) return false;
  out->resize(size);
  std::size_t done = 0;
  while (done < size) {
    // A read may return less than asked, hence the loop. pread leaves the handle's own position
    // alone, so it stays where _AckOpenResource put it, at the start of resource 0.
    ssize_t n = pread(_rsHandle, out->data() + done, size - done, off_t(_rbaTable[res] + done));
    if (n <= 0) return false;
    done += std::size_t(n);
  }
  return !tag || std::memcmp(out->data(), tag, 4) == 0;
}

// A 64 x 64 "BMP " resource turned column by column.
std::uint8_t* ReadBitmap(int res) {
  // The result comes from malloc and belongs to the caller. LoadInto relies on that when it frees
  // the bitmap it replaces.
  std::vector<std::uint8_t> body;
  if (!ReadResource(res, format::kBitmap, format::kBitmapBody, &body)) return nullptr;
  if (format::Get16(&body[4]) != 64 || format::Get16(&body[6]) != 64) return nullptr;
  auto* columns = static_cast<std::uint8_t*>(std::malloc(64 * 64));
  if (!columns) return nullptr;
  // The pixel at x 2, y 3 is body byte 8 + 3 * 64 + 2 = 202 and lands at columns[2 * 64 + 3] =
  // 131.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) columns[x * 64 + y] = body[8 + std::size_t(y) * 64 + std::size_t(x)];
  return columns;
}
}  // namespace

Tables& TheTables() {
  static Tables t;
  return t;
}

// Returned by reference so that _AckRegisterStructure can assign it. It is null until then, and
// the movement calls test for that.
ACKENG*& Current() {
  static ACKENG* ae = nullptr;
  return ae;
}

// Needs _colordat filled first, because the shades are matched against the palette.
void BuildTables() {
  Tables& t = TheTables();
  const double pi = 3.14159265358979323846;
  for (int a = 0; a < kTurn; ++a) {
    t.cosv[a] = float(std::cos(a * 2 * pi / kTurn));
    t.sinv[a] = float(std::sin(a * 2 * pi / kTurn));
  }
  for (int c = 0; c < kViewWidth; ++c) {
    // The view's centre lies between columns 159 and 160, hence 159.5. Column 0 gets slope -0.576,
    // about -29.9 degrees, which rounds to -150 angle units.
    t.columnSlope[c] = (float(c) - 159.5f) / kFocal;
    t.columnAngle[c] = int(std::lround(std::atan(t.columnSlope[c]) * kTurn / (2 * pi)));
  }
  // Darker copies of the palette, each colour's nearest entry.
  for (int level = 0; level < kShades; ++level) {
    // Level 0 keeps full brightness and level 15 a quarter of it.
    const float k = 1.f - float(level) / 20.f;
    for (int i = 0; i < 256; ++i) {
      const float r = _colordat[i * 3] * k, g = _colordat[i * 3 + 1] * k, b = _colordat[i * 3 + 2] * k;
      int best = 0;
      float bestDistance = 1e9f;
      for (int j = 0; j < 256; ++j) {
        const float dr = _colordat[j * 3] - r, dg = _colordat[j * 3 + 1] - g, db = _colordat[j * 3 + 2] - b;
        const float d = dr * dr + dg * dg + db * db;
        // Colour 0 means see-through, so no other colour may be darkened into it. The strict
        // comparison lets the lowest index win among equal matches.
        if (d < bestDistance && (j != 0 || i == 0)) bestDistance = d, best = j;
      }
      t.shade[level][i] = std::uint8_t(i == 0 ? 0 : best);
    }
  }
  t.ready = true;
}

}  // namespace ack::engine

using namespace ack;
using namespace ack::engine;

// A request for 0 bytes takes one, so a null result can only mean that memory ran out.
ACK_API void* _AckMalloc(std::size_t size) { return std::malloc(size ? size : 1); }

ACK_API void _AckFree(void* p) { std::free(p); }

ACK_API void _AckCloseResource() {
  if (_rsHandle >= 0) ::close(_rsHandle);
  _rsHandle = -1;
  // A zero count alone makes ReadResource refuse, so g_sizes needs no clearing.
  g_count = 0;
  std::fill(std::begin(_rbaTable), std::end(_rbaTable), 0u);
}

ACK_API int _AckOpenResource(const char* name) {
  // The old file goes first, so a failed open leaves no file open rather than the previous one.
  _AckCloseResource();
  if (!name) return kErrNoResource;
  int fd = ::open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return kErrNoResource;
  struct stat st {};
  std::uint8_t head[8];
  if (fstat(fd, &st) != 0 || pread(fd, head, 8, 0) != 8 || std::memcmp(head, format::kMagic, 4) != 0) {
    ::close(fd);
    return kErrBadResource;
  }
  const std::uint32_t n = format::Get32(head + 4);
  std::vector<std::uint8_t> table(std::size_t(n) * 4);
  if (n == 0 || n > format::kMaxResources || pread(fd, table.data(), table.size(), 8) != ssize_t(table.size())) {
    ::close(fd);
    return kErrBadResource;
  }
  const std::uint64_t end = std::uint64_t(st.st_size);
  for (std::uint32_t i = 0; i < n; ++i) {
    _rbaTable[i] = format::Get32(&table[i * 4]);
    if (_rbaTable[i] > end) {
      ::close(fd);
      return kErrBadResource;
    }
  }
  // Each body runs to the next offset above it, or to the end of the file.
  for (std::uint32_t i = 0; i < n; ++i) {
    // With offsets 500, 20 and 120 in a 600-byte file, the bodies are 100, 100 and 380 bytes. The
    // order of the table does not matter, and resources sharing an offset get the same size.
    std::uint64_t next = end;
    for (std::uint32_t j = 0; j < n; ++j)
      if (_rbaTable[j] > _rbaTable[i]) next = std::min<std::uint64_t>(next, _rbaTable[j]);
    g_sizes[i] = std::uint32_t(next - _rbaTable[i]);
  }
  // Count and handle are set only after every check. A failure above leaves them at their closed
  // values, so offsets already stored are not used.
  g_count = n;
  _rsHandle = fd;
  ::lseek(fd, off_t(_rbaTable[0]), SEEK_SET);
  return 0;
}

// Expects an open file whose resource 0 is the palette. It does not register the structure;
// _AckRegisterStructure does that separately.
ACK_API int _AckInitialize(ACKENG* ae) {
  if (!ae) return kErrBadArgument;
  std::vector<std::uint8_t> body;
  if (!ReadResource(0, format::kPalette, 4 + 768, &body)) return kErrBadResource;
  for (int i = 0; i < 768; ++i) _colordat[i] = std::uint8_t(std::min<int>(body[4 + std::size_t(i)], 63));
  std::memset(g_backStore, 0, sizeof g_backStore);
  // Each pointer is the top of one column of 100 bytes, so column 3 starts at byte 300 of the
  // store.
  for (int c = 0; c < kBackColumns; ++c) _BackArray[c] = g_backStore + c * kBackRows;
  _ObjGrid = g_objGrid;
  _FloorMap = g_floorMap;
  _CeilMap = g_ceilMap;
  // Points into the caller's structure, so _Grid is valid only as long as that structure lives.
  _Grid = reinterpret_cast<unsigned char*>(ae->xGrid);
  for (DOORSTATE& d : ae->Doors) d.Index = -1;
  BuildTables();
  return 0;
}

ACK_API void _AckRegisterStructure(ACKENG* ae) { Current() = ae; }

ACK_API int _AckReadMapFile(ACKENG* ae, int res) {
  std::vector<std::uint8_t> body;
  if (!ae) return kErrBadArgument;
  // The whole body is read before the structure is touched, so a failed read keeps the old map.
  if (!ReadResource(res, format::kMap, format::kMapBody, &body)) return kErrBadResource;
  const std::uint8_t* p = body.data() + 4;
  for (int i = 0; i < kCells; ++i) ae->xGrid[i] = std::uint16_t(format::Get16(p + 2 * i));
  p += 2 * kCells;
  for (int i = 0; i < kCells; ++i) ae->yGrid[i] = std::uint16_t(format::Get16(p + 2 * i));
  p += 2 * kCells;
  // The object numbers stay here and not in the structure. _AckCreateObject searches them, so the
  // map must be read before objects are created.
  std::memcpy(g_objGrid, p, kCells);
  // Door slots hold grid indexes of the previous map and would otherwise open edges of the new
  // one.
  for (DOORSTATE& d : ae->Doors) d.Index = -1;
  return 0;
}

namespace {
// The new bitmap is read before the old one is freed, so a failure keeps the old one. A slot must
// hold null or a malloc block.
int LoadInto(ACKENG* ae, std::uint8_t** maps, int number, int res) {
  if (!ae || number < 0 || number >= kMaxBitmaps) return kErrBadArgument;
  std::uint8_t* bitmap = ReadBitmap(res);
  if (!bitmap) return kErrBadResource;
  std::free(maps[number]);
  maps[number] = bitmap;
  return 0;
}
}  // namespace

ACK_API int _AckLoadWall(ACKENG* ae, int wall, int res) { return LoadInto(ae, ae ? ae->bMaps : nullptr, wall, res); }

ACK_API int _AckLoadObject(ACKENG* ae, int bitmap, int res) {
  return LoadInto(ae, ae ? ae->oMaps : nullptr, bitmap, res);
}

// An object stands at the centre of the map cell that carries its number.
ACK_API int _AckCreateObject(ACKENG* ae, int n) {
  if (!ae || n < 1 || n >= kMaxObjects) return kErrBadArgument;
  // Creating an object again reuses its record and keeps its sequences; only the position is
  // looked up anew.
  if (!ae->ObjList[n]) {
    ae->ObjList[n] = static_cast<NEWOBJECT*>(std::calloc(1, sizeof(NEWOBJECT)));
    if (!ae->ObjList[n]) return kErrNoMemory;
  }
  NEWOBJECT* o = ae->ObjList[n];
  // Stays -1 when no cell carries the number, and _AckSetupObject then leaves the object inactive.
  o->x = o->y = -1;
  for (int i = 0; i < kCells; ++i)
    if (g_objGrid[i] == n) {
      // Cell 133 is column 5, row 2, giving x 352 and y 160. The first matching cell wins.
      o->x = std::int16_t((i % kGrid) * kUnit + kUnit / 2);
      o->y = std::int16_t((i / kGrid) * kUnit + kUnit / 2);
      break;
    }
  return 0;
}

ACK_API int _AckSetupObject(ACKENG* ae, int n, int seq, OBJSEQ* rec) {
  if (!ae || n < 1 || n >= kMaxObjects || !ae->ObjList[n] || seq < 1 || seq > 5 || !rec) return kErrBadArgument;
  if (rec->views < 1 || rec->frames < 1 || rec->views * rec->frames > kMaxSequenceBitmaps) return kErrBadArgument;
  for (int i = 0; i < rec->views * rec->frames; ++i)
    if (rec->bitmaps[i] < 0 || rec->bitmaps[i] >= kMaxBitmaps) return kErrBadArgument;
  NEWOBJECT* o = ae->ObjList[n];
  o->Seq[seq] = *rec;
  // Only sequence 1 starts playing at once; the others are just stored. Active depends on the
  // position, so _AckCreateObject has to come first.
  if (seq == 1) {
    o->CurSeq = 1;
    o->Flags = std::uint8_t(rec->flags);
    o->Frame = o->Timer = o->Shown = 0;
    o->Active = o->x >= 0 ? 1 : 0;
  }
  return 0;
}

// The block returned holds width and height in 4 bytes, then 64000 pixels, without the tag. The
// caller owns it and can release it with _AckFree.
ACK_API unsigned char* _AckReadiff(int res) {
  std::vector<std::uint8_t> body;
  if (!ReadResource(res, format::kPicture, format::kPictureBody, &body)) return nullptr;
  if (format::Get16(&body[4]) != 320 || format::Get16(&body[6]) != 200) return nullptr;
  auto* p = static_cast<unsigned char*>(std::malloc(4 + 64000));
  if (!p) return nullptr;
  std::memcpy(p, body.data() + 4, 4 + 64000);
  return p;
}
