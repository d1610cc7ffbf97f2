#pragma once
// Small WAVE and MIDI images built in the tests, byte by byte.
#include <chrono>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace fixtures {

using Buf = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

inline double Since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }
// SND_MEMORY takes the bytes where a name would go.
inline const char* Mem(const Buf& b) { return reinterpret_cast<const char*>(b.data()); }

inline void Put32(Buf& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
inline void Put16(Buf& b, unsigned v) {
  b.push_back(std::uint8_t(v));
  b.push_back(std::uint8_t(v >> 8));
}
inline void Tag(Buf& b, const char* t) {
  for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(t[i]));  // (an insert into an empty buffer trips a false warning)
}

// A canonical 44-byte-header PCM WAVE; `before` is a chunk put between "fmt " and "data".
inline Buf Wave(unsigned rate, unsigned bits, unsigned channels, std::uint32_t frames, const Buf& before = {}) {
  unsigned align = channels * bits / 8;
  Buf b;
  Tag(b, "RIFF");
  Put32(b, 0);
  Tag(b, "WAVE");
  Tag(b, "fmt ");
  Put32(b, 16);
  Put16(b, 1);
  Put16(b, channels);
  Put32(b, rate);
  Put32(b, rate * align);
  Put16(b, align);
  Put16(b, bits);
  b.insert(b.end(), before.begin(), before.end());
  Tag(b, "data");
  Put32(b, frames * align);
  for (std::uint32_t i = 0; i < frames * align; ++i) b.push_back(bits == 8 ? 0x80 : 0);
  std::uint32_t riff = std::uint32_t(b.size() - 8);
  std::memcpy(b.data() + 4, &riff, 4);  // little-endian host
  return b;
}

inline void Vlq(Buf& b, std::uint32_t v) {
  std::uint8_t tmp[4];
  int n = 0;
  do {
    tmp[n++] = v & 0x7F;
    v >>= 7;
  } while (v && n < 4);
  while (n--) b.push_back(std::uint8_t(tmp[n] | (n ? 0x80 : 0)));
}

// Track events: a delta time then the event's bytes.
struct Ev {
  std::uint32_t delta;
  Buf bytes;
};
inline Ev Tempo(std::uint32_t delta, std::uint32_t usPerQuarter) {
  return {delta, {0xFF, 0x51, 0x03, std::uint8_t(usPerQuarter >> 16), std::uint8_t(usPerQuarter >> 8),
                  std::uint8_t(usPerQuarter)}};
}
inline Ev NoteOn(std::uint32_t delta) { return {delta, {0x90, 60, 100}}; }
inline Ev NoteOff(std::uint32_t delta) { return {delta, {0x80, 60, 0}}; }
inline Ev EndOfTrack(std::uint32_t delta = 0) { return {delta, {0xFF, 0x2F, 0x00}}; }

inline Buf Track(std::initializer_list<Ev> events) {
  Buf body;
  for (const Ev& e : events) {
    Vlq(body, e.delta);
    body.insert(body.end(), e.bytes.begin(), e.bytes.end());
  }
  Buf b;
  Tag(b, "MTrk");
  std::uint32_t n = std::uint32_t(body.size());
  for (int i = 3; i >= 0; --i) b.push_back(std::uint8_t(n >> (8 * i)));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

inline Buf Midi(unsigned format, unsigned division, std::initializer_list<Buf> tracks) {
  Buf b;
  Tag(b, "MThd");
  for (std::uint8_t c : {0, 0, 0, 6}) b.push_back(c);
  for (unsigned v : {format, unsigned(tracks.size()), division}) {
    b.push_back(std::uint8_t(v >> 8));
    b.push_back(std::uint8_t(v));
  }
  for (const Buf& t : tracks) b.insert(b.end(), t.begin(), t.end());
  return b;
}

// One note of `quarters` quarter notes at 120 beats a minute: 500 ms each.
inline Buf Piece(unsigned quarters) {
  return Midi(0, 96, {Track({Tempo(0, 500000), NoteOn(0), NoteOff(96 * quarters), EndOfTrack()})});
}

// A music file: MIDI data, then the trailer (category, two texts, the trailer's length).
inline Buf MusicFile(const Buf& midi, std::int32_t category, const std::string& title) {
  Buf b = midi;
  Buf trailer;
  Put32(trailer, std::uint32_t(category));
  trailer.push_back('x');
  trailer.push_back(0);
  trailer.insert(trailer.end(), title.begin(), title.end());
  trailer.push_back(0);
  b.insert(b.end(), trailer.begin(), trailer.end());
  Put32(b, std::uint32_t(trailer.size()));
  return b;
}

}  // namespace fixtures
