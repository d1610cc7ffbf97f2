// WAVE and standard MIDI file parsing. Both read outside data, so every read is checked against
// the end of the bytes first.
#include <algorithm>
#include <cstring>
#include <map>

#include "platform/media/Media.h"

namespace platform::media {
namespace {

// Turns RIFF and MIDI bytes into checked summaries, or nullopt when a check fails. ParseWave walks
// the chunks, collects format and samples in either order and judges them after the walk.
// ParseMidi passes each track chunk to ScanTrack, which reads its lengths through ReadVlq, then
// merges the tracks' ends and tempo changes into one timeline to get a length. The byte readers
// (little-endian for WAVE, big-endian for MIDI) check no bounds, so the caller must have done so.
std::uint32_t Le32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
         (std::uint32_t(p[3]) << 24);
}
std::uint16_t Le16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
std::uint32_t Be32(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
         std::uint32_t(p[3]);
}
std::uint16_t Be16(const std::uint8_t* p) { return std::uint16_t((p[0] << 8) | p[1]); }

constexpr unsigned kMinRate = 1000;
constexpr unsigned kMaxRate = 384000;

}  // namespace

// Rounds down and saturates at 0xFFFFFFFF. The 64-bit product keeps long sounds from wrapping:
// 11,025 frames at 22,050 Hz give 500 ms.
std::uint32_t Wave::LengthMs() const {
  if (rate == 0) return 0;
  std::uint64_t ms = Frames() * 1000 / rate;
  return ms > 0xFFFFFFFFu ? 0xFFFFFFFFu : std::uint32_t(ms);
}

std::optional<Wave> ParseWave(Bytes b) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return std::nullopt;
  // The RIFF size may only shorten what is read, never lengthen it.
  std::size_t end = b.size();
  // Widened before the 8 header bytes are added, since a size field near 0xFFFFFFFF would wrap to
  // a tiny end.
  std::uint64_t riffEnd = std::uint64_t(Le32(b.data() + 4)) + 8;
  if (riffEnd < end) end = std::size_t(riffEnd);

  bool haveFmt = false, haveData = false;
  Wave w;
  unsigned format = 0;
  std::size_t pos = 12;
  while (pos + 8 <= end && !(haveFmt && haveData)) {
    const std::uint8_t* h = b.data() + pos;
    std::uint64_t size = Le32(h + 4);
    std::size_t body = pos + 8;
    std::size_t avail = end - body;
    if (std::memcmp(h, "fmt ", 4) == 0) {
      // The fields read below take 16 bytes; a longer format chunk is accepted and its extra bytes
      // are skipped.
      if (size < 16 || size > avail) return std::nullopt;
      const std::uint8_t* f = b.data() + body;
      format = Le16(f);
      w.channels = Le16(f + 2);
      w.rate = Le32(f + 4);
      w.blockAlign = Le16(f + 12);
      w.bits = Le16(f + 14);
      haveFmt = true;
    } else if (std::memcmp(h, "data", 4) == 0) {
      // A data size past the end is cut to what is there, as players do with truncated files.
      std::size_t n = size > avail ? avail : std::size_t(size);
      w.samples = b.subspan(body, n);
      haveData = true;
    }
    if (size > avail) break;
    // Chunks are padded to even length and the pad is not counted in the size: a 5-byte body moves
    // on by 6. This may step past `end`, which the loop condition catches.
    pos = body + std::size_t(size) + (size & 1);
  }
  if (!haveFmt || !haveData) return std::nullopt;
  if (format != 1) return std::nullopt;
  if (w.channels < 1 || w.channels > 2) return std::nullopt;
  if (w.bits != 8 && w.bits != 16) return std::nullopt;
  if (w.rate < kMinRate || w.rate > kMaxRate) return std::nullopt;
  // Also guarantees a non-zero divisor for the trim below. 16-bit stereo must give 2 * 16 / 8 = 4.
  if (w.blockAlign != w.channels * w.bits / 8) return std::nullopt;
  w.samples = w.samples.first(w.samples.size() - w.samples.size() % w.blockAlign);
  return w;
}

namespace {

// Reads a variable-length quantity of at most four bytes.
bool ReadVlq(Bytes b, std::size_t& pos, std::size_t end, std::uint32_t& out) {
  out = 0;
  for (int i = 0; i < 4; ++i) {
    if (pos >= end) return false;
    std::uint8_t c = b[pos++];
    out = (out << 7) | (c & 0x7F);
    if (!(c & 0x80)) return true;
  }
  return false;
}

struct TrackScan {
  std::uint64_t endTick = 0;
  std::vector<std::pair<std::uint64_t, std::uint32_t>> tempos;  // tick, microseconds per quarter
};

// Walks one track's events, summing deltas into an absolute tick. False means malformed data;
// running out of bytes exactly between events is accepted even without an end-of-track event.
bool ScanTrack(Bytes b, std::size_t pos, std::size_t end, TrackScan& t) {
  std::uint64_t tick = 0;
  std::uint8_t running = 0;
  while (pos < end) {
    std::uint32_t delta;
    if (!ReadVlq(b, pos, end, delta)) return false;
    tick += delta;
    if (pos >= end) return false;
    std::uint8_t status = b[pos];
    if (status & 0x80) {
      ++pos;
    } else {
      // A data byte here reuses the last channel status. Zero means there is none to reuse, as at
      // the start or after a meta or system exclusive event.
      if (!running) return false;
      status = running;
    }
    if (status == 0xFF) {
      running = 0;
      if (pos >= end) return false;
      std::uint8_t type = b[pos++];
      std::uint32_t len;
      if (!ReadVlq(b, pos, end, len) || len > end - pos) return false;
      if (type == 0x51 && len == 3) {
        std::uint32_t tempo = (std::uint32_t(b[pos]) << 16) | (std::uint32_t(b[pos + 1]) << 8) | b[pos + 2];
        // A zero tempo is dropped, so the one before it stays in force.
        if (tempo) t.tempos.emplace_back(tick, tempo);
      }
      pos += len;
      // Meta events count too, so silence before the end-of-track event is part of the length.
      t.endTick = tick;
      if (type == 0x2F) return true;
    } else if (status == 0xF0 || status == 0xF7) {
      running = 0;
      std::uint32_t len;
      if (!ReadVlq(b, pos, end, len) || len > end - pos) return false;
      pos += len;
      t.endTick = tick;
    } else if (status >= 0xF0) {
      return false;  // system common and real-time bytes do not belong in a file
    } else {
      running = status;
      // Program change (Cx) and channel pressure (Dx) carry one data byte, the other channel
      // messages two; the mask matches both at once.
      unsigned n = (status & 0xE0) == 0xC0 ? 1 : 2;
      if (n > end - pos) return false;
      for (unsigned i = 0; i < n; ++i)
        if (b[pos + i] & 0x80) return false;
      pos += n;
      t.endTick = tick;
    }
  }
  return true;
}

}  // namespace

std::optional<MidiInfo> ParseMidi(Bytes b) {
  if (b.size() < 14 || std::memcmp(b.data(), "MThd", 4) != 0) return std::nullopt;
  std::uint32_t hlen = Be32(b.data() + 4);
  if (hlen < 6 || hlen > b.size() - 8) return std::nullopt;
  MidiInfo info;
  info.format = Be16(b.data() + 8);
  info.tracks = Be16(b.data() + 10);
  std::uint16_t division = Be16(b.data() + 12);
  if (info.format > 1 || info.tracks == 0 || (info.format == 0 && info.tracks != 1)) return std::nullopt;
  if (division == 0) return std::nullopt;

  std::size_t pos = 8 + std::size_t(hlen);
  std::uint64_t endTick = 0;
  std::vector<std::pair<std::uint64_t, std::uint32_t>> tempos;
  // Counts only track chunks, so foreign chunks between them don't use up the header's count.
  for (unsigned found = 0; found < info.tracks;) {
    // `pos` never exceeds the size, so the subtraction cannot wrap.
    if (b.size() - pos < 8) return std::nullopt;
    std::uint32_t len = Be32(b.data() + pos + 4);
    std::size_t body = pos + 8;
    if (len > b.size() - body) return std::nullopt;
    if (std::memcmp(b.data() + pos, "MTrk", 4) == 0) {
      TrackScan t;
      if (!ScanTrack(b, body, body + len, t)) return std::nullopt;
      endTick = std::max(endTick, t.endTick);
      tempos.insert(tempos.end(), t.tempos.begin(), t.tempos.end());
      ++found;
    }
    pos = body + len;  // chunks of other kinds are skipped, as the file format allows
  }
  info.size = pos;

  double ms;
  // The high byte is a negative frame rate: E7 28 means 25 frames of 40 ticks, 1,000 ticks a
  // second.
  if (division & 0x8000) {
    // Time code: frames per second and ticks per frame; the tempo does not apply.
    int fps = -int(std::int8_t(division >> 8));
    unsigned perFrame = division & 0xFF;
    if (fps <= 0 || perFrame == 0) return std::nullopt;
    double perSecond = (fps == 29 ? 29.97 : double(fps)) * perFrame;
    ms = double(endTick) * 1000.0 / perSecond;
  } else {
    // The tempo map is global: a later change at the same tick wins, in file order.
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const auto& a, const auto& c) { return a.first < c.first; });
    double us = 0;
    std::uint64_t lastTick = 0;
    // Microseconds per quarter note until the first change, the format's default of 120 beats a
    // minute. With 480 ticks per quarter, 960 ticks last 1,000 ms.
    std::uint32_t tempo = 500000;
    for (const auto& [tick, t] : tempos) {
      // Changes at or after the last event cannot affect the length; stopping here also keeps the
      // final subtraction from going below zero.
      if (tick >= endTick) break;
      us += double(tick - lastTick) * tempo / division;
      lastTick = tick;
      tempo = t;
    }
    us += double(endTick - lastTick) * tempo / division;
    ms = us / 1000.0;
  }
  // Clamped before the cast, because converting an out-of-range double is undefined; otherwise
  // rounded to the nearest millisecond.
  info.lengthMs = ms >= 4294967295.0 ? 0xFFFFFFFFu : std::uint32_t(ms + 0.5);
  return info;
}

}  // namespace platform::media
