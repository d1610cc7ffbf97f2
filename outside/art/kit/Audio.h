#pragma once
// Sound effects synthesised at 11,025 Hz, written with the canonical 44-byte RIFF header
// (rate at byte 24, data size at byte 40), and General MIDI pieces with the music
// trailer: int32 category, two NUL-terminated texts, uint32 trailer length last.
#include <cstdint>
#include <string>
#include <vector>

namespace art {

constexpr int kSampleRate = 11025;

using Samples = std::vector<float>;  // mono, -1..1

std::vector<std::uint8_t> EncodeWave16(const Samples& s, int rate = kSampleRate);
std::vector<std::uint8_t> EncodeWave8(const Samples& s, int rate = kSampleRate);  // unsigned samples
// Reads a PCM WAVE (any chunk layout, 8 or 16 bits, mono or stereo) into mono samples.
bool DecodeWave(const std::vector<std::uint8_t>& bytes, Samples& out, int& rate);
Samples Resample(const Samples& in, int from, int to);

// The effects by kind; each is deterministic.
Samples ChipClick(std::uint32_t seed);       // one chip laid on felt
Samples ChipStack(int chips, std::uint32_t seed);
Samples CardSnap(std::uint32_t seed);        // a card dealt
Samples Shuffle(std::uint32_t seed);         // a riffle
Samples ButtonTick();                        // a soft tick for hover / click
Samples Chime(const std::vector<float>& freqs, float noteSeconds);  // table ready, wins
Samples Fanfare();
Samples BlackjackCall();  // a player's blackjack
// The roulette ball: falling into a pocket, and rolling in the bowl or spinning on the rim
// for the given length, made to loop without a seam.
Samples BallDrop(std::uint32_t seed);
Samples BallRolling(float seconds, std::uint32_t seed);
Samples BallSpinning(float seconds, std::uint32_t seed);

// A piece: tempo, a chord progression and a melody over it.
struct MusicStyle {
  int tempo = 100;          // beats per minute
  int key = 60;             // MIDI note of the tonic
  bool minor = false;
  int bars = 16;
  int melodyProgram = 0;    // General MIDI program numbers
  int padProgram = 48;
  int bassProgram = 32;
  bool swing = false;
  std::uint32_t seed = 1;
};
std::vector<std::uint8_t> ComposeMidi(const MusicStyle& style);
std::vector<std::uint8_t> MusicFile(const std::vector<std::uint8_t>& midi, std::int32_t category,
                                    const std::string& firstText, const std::string& title);

}  // namespace art
