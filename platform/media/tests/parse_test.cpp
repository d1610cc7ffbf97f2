/*
 * Checks media::ParseWave and media::ParseMidi on byte images built by the fixtures. Good images
 * must give exact figures, malformed ones no result, and images cut at each length must never make
 * a parser read or report more than it was given. Helpers patch or shorten a good image, and
 * ParseExact runs the parser on a tight copy. The parse tests play no sound and share no state.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/media/Media.h"
#include "platform/media/tests/Fixtures.h"

using namespace fixtures;
namespace media = platform::media;

namespace {

// Each case is parsed from a heap block of exactly its size, so a read past the end is caught
// by the sanitizers.
template <class Parse>
auto ParseExact(const Buf& b, Parse parse) {
  // An empty case still gets a real one-byte block, while the range passed on says 0 bytes.
  std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[b.size() ? b.size() : 1]);
  // An empty vector may have a null data pointer, which memcpy must not be given.
  if (!b.empty()) std::memcpy(copy.get(), b.data(), b.size());
  // The block is freed on return, so callers look only at numbers in the result, never at the
  // bytes it was parsed from.
  return parse(media::Bytes(copy.get(), b.size()));
}

// Patches a copy. at() throws on an offset past the end, so a wrong offset in a case shows up
// instead of writing outside the buffer.
Buf With(Buf b, std::size_t at, std::initializer_list<std::uint8_t> bytes) {
  for (std::uint8_t c : bytes) b.at(at++) = c;
  return b;
}
Buf Cut(Buf b, std::size_t n) {
  b.resize(n);
  return b;
}
// Writes the size in host order, which suits the file format on a little-endian host.
Buf SetRiffSize(Buf b, std::uint32_t size) {
  std::memcpy(b.data() + 4, &size, 4);
  return b;
}

}  // namespace

TEST(WaveParse, ReadsPcmHeaders) {
  // The size says 3 but the chunk takes 4 bytes; a parser that forgets the padding byte looks for
  // "data" one byte off.
  Buf list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};  // odd size, padded
  // 100 frames of 2 bytes. Cutting 20 bytes leaves 180, so 90 frames; cutting 1 leaves 199, so 99
  // whole frames. Those two cases announce a huge RIFF size, so the buffer's end is the limit. In
  // the last case a RIFF size of 136 leaves 100 data bytes, or 50 frames.
  Buf wave16 = Wave(11025, 16, 1, 100);
  struct Case {
    const char* name;
    Buf bytes;
    unsigned channels, rate, bits;
    std::uint64_t frames;
    std::uint32_t ms;
  } cases[] = {
      {"8-bit mono", Wave(11025, 8, 1, 11025), 1, 11025, 8, 11025, 1000},
      {"16-bit mono", Wave(11025, 16, 1, 5512), 1, 11025, 16, 5512, 499},
      {"16-bit stereo", Wave(22050, 16, 2, 22050), 2, 22050, 16, 22050, 1000},
      {"8-bit stereo 44100", Wave(44100, 8, 2, 4410), 2, 44100, 8, 4410, 100},
      {"chunk before data", Wave(8000, 8, 1, 800, list), 1, 8000, 8, 800, 100},
      {"data cut short", SetRiffSize(Cut(wave16, wave16.size() - 20), 0xFFFFFFF0u), 1, 11025, 16, 90, 8},
      {"odd data byte dropped", SetRiffSize(Cut(wave16, wave16.size() - 1), 0x7FFFFFFF), 1, 11025, 16, 99, 8},
      {"RIFF size limits data", SetRiffSize(wave16, 36 + 100), 1, 11025, 16, 50, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto w = ParseExact(c.bytes, media::ParseWave);
    ASSERT_TRUE(w.has_value());
    EXPECT_EQ(w->channels, c.channels);
    EXPECT_EQ(w->rate, c.rate);
    EXPECT_EQ(w->bits, c.bits);
    EXPECT_EQ(w->Frames(), c.frames);
    EXPECT_EQ(w->samples.size(), c.frames * c.channels * c.bits / 8);
    // Milliseconds round down: 5512 frames at 11025 are 499.95 ms, expected as 499.
    EXPECT_EQ(w->LengthMs(), c.ms);
  }
}

TEST(WaveParse, RefusesMalformedData) {
  // Offsets patched below: 16 the fmt size, 20 the format tag, 22 channels, 24 rate, 32 block
  // align, 34 bits. The 24-bit and three-channel cases also set the block align to 3, so that it
  // agrees and cannot be the reason for the refusal.
  Buf good = Wave(11025, 8, 1, 64);
  // The RIFF size of 12 covers "WAVE" and an empty data chunk, so only the missing fmt is wrong.
  Buf dataOnly = {'R', 'I', 'F', 'F', 12, 0, 0, 0, 'W', 'A', 'V', 'E', 'd', 'a', 't', 'a', 0, 0, 0, 0};
  struct Case {
    const char* name;
    Buf bytes;
  } cases[] = {
      {"empty", {}},
      {"shorter than a header", Cut(good, 11)},
      {"not RIFF", With(good, 0, {'R', 'I', 'F', 'X'})},
      {"not WAVE", With(good, 8, {'A', 'V', 'I', ' '})},
      {"no fmt chunk", dataOnly},
      {"no data chunk", Cut(good, 36)},
      {"fmt too small", With(good, 16, {14})},
      {"fmt past the end", With(good, 16, {0xFF, 0xFF, 0xFF, 0x7F})},
      {"cut inside fmt", Cut(good, 30)},
      {"float samples", With(good, 20, {3})},
      {"24-bit", With(With(good, 34, {24}), 32, {3})},
      {"no channels", With(good, 22, {0})},
      {"three channels", With(With(good, 22, {3}), 32, {3})},
      {"block align wrong", With(good, 32, {2})},
      {"rate 0", With(good, 24, {0, 0, 0, 0})},
      {"rate 500", With(good, 24, {0xF4, 0x01, 0, 0})},
      {"RIFF size hides fmt", SetRiffSize(good, 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ParseExact(c.bytes, media::ParseWave).has_value());
  }
}

TEST(WaveParse, EveryTruncationStaysInBounds) {
  Buf list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  Buf full = Wave(11025, 16, 2, 8, list);
  // Runs up to and including the full size. Whether a cut image parses is left open; what counts
  // is that samples never exceed the n bytes given.
  for (std::size_t n = 0; n <= full.size(); ++n) {
    auto w = ParseExact(Cut(full, n), media::ParseWave);
    if (w) {
      EXPECT_LE(w->samples.size(), n);
    }
  }
}

// A quarter note lasts 500 ms unless a tempo event says otherwise. The halfway change gives 96
// ticks at 500 ms and 96 at 250, so 750. In format 1 the tempo track rules the other track too,
// and the longest track sets the length: 400 ticks of 96 to the quarter are 2083 ms. Division
// 0xE728 means 25 frames a second of 40 ticks each, so 1500 ticks are 1500 ms.
TEST(MidiParse, LengthFromTempoMap) {
  Buf piece = Piece(2);
  Buf alien = {'X', 'Y', 'Z', 'W', 0, 0, 0, 2, 1, 2};
  Buf withAlien = piece;
  // Offset 14 is just past the MThd chunk, 8 bytes of chunk header and 6 of data. The track count
  // stays 1, so the inserted chunk must not be counted as a track.
  withAlien.insert(withAlien.begin() + 14, alien.begin(), alien.end());
  struct Case {
    const char* name;
    Buf bytes;
    unsigned format, tracks;
    std::uint32_t ms;
  } cases[] = {
      {"two quarters at 120", piece, 0, 1, 1000},
      {"default tempo", Midi(0, 480, {Track({NoteOn(0), NoteOff(960), EndOfTrack()})}), 0, 1, 1000},
      {"tempo change halfway",
       Midi(0, 96, {Track({Tempo(0, 500000), NoteOn(0), Tempo(96, 250000), NoteOff(96), EndOfTrack()})}), 0, 1,
       750},
      {"end of track delay counts", Midi(0, 96, {Track({NoteOn(0), NoteOff(96), EndOfTrack(96)})}), 0, 1, 1000},
      {"tempo track then note track",
       Midi(1, 96,
            {Track({Tempo(0, 1000000), Tempo(96, 500000), EndOfTrack()}),
             Track({NoteOn(0), NoteOff(192), EndOfTrack()})}),
       1, 2, 1500},
      {"tempo track longer than the notes",
       Midi(1, 96,
            {Track({Tempo(0, 500000), Tempo(400, 100000), EndOfTrack()}),
             Track({NoteOn(0), NoteOff(96), EndOfTrack()})}),
       1, 2, 2083},
      {"running status", Midi(0, 96, {Track({NoteOn(0), {96, {60, 0}}, EndOfTrack()})}), 0, 1, 500},
      {"sysex, text and program change",
       Midi(0, 96,
            {Track({{0, {0xF0, 0x03, 0x7E, 0x7F, 0xF7}},
                    {0, {0xFF, 0x01, 0x02, 'h', 'i'}},
                    {0, {0xC0, 0x05}},
                    NoteOn(0),
                    NoteOff(48),
                    EndOfTrack()})}),
       0, 1, 250},
      {"time code division", Midi(0, 0xE728, {Track({NoteOn(0), NoteOff(1500), EndOfTrack()})}), 0, 1, 1500},
      {"chunk of another kind skipped", withAlien, 0, 1, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto info = ParseExact(c.bytes, media::ParseMidi);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->format, c.format);
    EXPECT_EQ(info->tracks, c.tracks);
    EXPECT_EQ(info->lengthMs, c.ms);
    // The size covers everything up to the end of the last track, the skipped chunk included.
    EXPECT_EQ(info->size, c.bytes.size());
  }
}

TEST(MidiParse, TrailerOfAMusicFileIsNotMidi) {
  Buf midi = Piece(3);
  Buf file = MusicFile(midi, 9999, "Lobby Tune");
  auto info = ParseExact(file, media::ParseMidi);
  ASSERT_TRUE(info.has_value());
  // The trailer follows the last track directly, so the size has to come from the chunks and not
  // from the buffer.
  EXPECT_EQ(info->size, midi.size());
  EXPECT_EQ(info->lengthMs, 1500u);
}

TEST(MidiParse, RefusesMalformedFiles) {
  Buf good = Piece(1);
  // Wraps raw event bytes as the single track of a file. The track length written is the true one,
  // so a refusal has to come from the events and not from the chunk's size.
  auto trackWith = [](Buf body) {
    Buf b = Midi(0, 96, {});
    // Midi was given no tracks and wrote a count of 0; this is the count's low byte.
    b[11] = 1;  // one track
    Tag(b, "MTrk");
    for (int i = 3; i >= 0; --i) b.push_back(std::uint8_t(body.size() >> (8 * i)));
    b.insert(b.end(), body.begin(), body.end());
    return b;
  };
  // In the patched cases offset 7 is the low byte of the header length, 9 of the format and 11 of
  // the track count, 12 starts the division, and 18 is the top byte of the first track's length.
  // These numbers are big-endian, unlike those of a WAVE.
  struct Case {
    const char* name;
    Buf bytes;
  } cases[] = {
      {"empty", {}},
      {"not MThd", With(good, 0, {'R', 'I', 'F', 'F'})},
      {"header length 5", With(good, 7, {5})},
      {"header length past the end", With(good, 4, {0x7F})},
      {"no tracks", With(good, 11, {0})},
      {"format 2", With(good, 9, {2})},
      {"format 0 with two tracks", With(good, 11, {2})},
      {"division 0", With(good, 12, {0, 0})},
      {"track cut short", Cut(good, good.size() - 2)},
      {"missing track", Cut(good, 14)},
      {"track length past the end", With(good, 18, {0x10})},
      {"delta of five bytes", trackWith({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 100})},
      {"running status with no status", trackWith({0x00, 60, 100})},
      {"status byte as data", trackWith({0x00, 0x90, 0x90, 100})},
      {"real-time byte in a file", trackWith({0x00, 0xF8})},
      {"meta past the track", trackWith({0x00, 0xFF, 0x01, 0x10, 'a'})},
      {"sysex past the track", trackWith({0x00, 0xF0, 0x10, 0x01})},
      {"note cut short", trackWith({0x00, 0x90, 60})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ParseExact(c.bytes, media::ParseMidi).has_value());
  }
}

TEST(MidiParse, EveryTruncationStaysInBounds) {
  // Mixes meta, sysex and running status events over two tracks and adds a trailer, so the cuts
  // fall inside each of these.
  Buf full = MusicFile(Midi(1, 96,
                            {Track({Tempo(0, 400000), {0, {0xFF, 0x03, 0x02, 'a', 'b'}}, EndOfTrack()}),
                             Track({{0, {0xF0, 0x02, 0x01, 0xF7}}, NoteOn(0), {20, {61, 90}}, NoteOff(96), EndOfTrack()})}),
                       3, "T");
  for (std::size_t n = 0; n <= full.size(); ++n) {
    auto info = ParseExact(Cut(full, n), media::ParseMidi);
    if (info) {
      // A cut within the trailer leaves the tracks whole. Where a result is given, its size must
      // lie within the n bytes.
      EXPECT_LE(info->size, n);
    }
  }
}
