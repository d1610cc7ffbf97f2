#pragma once
// Sound effects and music inside the process: one effect channel for WAVE data, a MIDI sequencer
// with an end-of-piece notice, and volumes that never touch the machine's mixer. The platform's own
// names (PlaySound, mciSendCommand, waveOutSetVolume...) are in platform/media/Sound.h, over this.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/Export.h"
#include "platform/base/Types.h"

namespace platform::media {

using Bytes = std::span<const std::uint8_t>;

// PCM WAVE data (8-bit unsigned or 16-bit signed, mono or stereo, any rate from 1,000 to 384,000 Hz)
// found inside RIFF bytes. `samples` points into the parsed bytes and is cut to whole frames.
struct Wave {
  unsigned channels = 0;
  unsigned rate = 0;
  unsigned bits = 0;
  unsigned blockAlign = 0;
  Bytes samples;
  std::uint64_t Frames() const { return blockAlign ? samples.size() / blockAlign : 0; }
  PLATFORM_API std::uint32_t LengthMs() const;
};
// Reads only inside `bytes`; anything but PCM of the kinds above is refused.
PLATFORM_API std::optional<Wave> ParseWave(Bytes bytes);

// A standard MIDI file (format 0 or 1) at the start of `bytes`; anything after its last track (such
// as the trailer of a music file) is ignored. `size` is where the MIDI data ends.
struct MidiInfo {
  unsigned format = 0;
  unsigned tracks = 0;
  std::size_t size = 0;
  std::uint32_t lengthMs = 0;  // from the tempo map, up to the last event of the longest track
};
PLATFORM_API std::optional<MidiInfo> ParseMidi(Bytes bytes);

// The output device is opened on first use: SDL2_mixer, or the silent device (CASINO_SOUND=silent,
// or no audio device). Both keep the same timing.
enum class Backend { Silent, Sdl };
PLATFORM_API Backend CurrentBackend();
// Stops and closes everything and gives SDL's audio back; the next call opens the device again.
// Call it on the UI thread before SDL_Quit.
PLATFORM_API void Shutdown();

// --- Effect channel: a new sound replaces the one playing.
enum class EffectMode { Async, Loop, Wait };
// Wait returns when the sound has played its length, or earlier when another sound or a stop
// replaces it. False for data that is not playable PCM (the playing sound is stopped all the same).
PLATFORM_API bool PlayEffect(Bytes wave, EffectMode mode);
PLATFORM_API void StopEffect();
struct EffectState {
  bool playing = false;
  bool looped = false;
  unsigned rate = 0;
  unsigned bits = 0;
  unsigned channels = 0;
  std::uint32_t lengthMs = 0;
};
PLATFORM_API EffectState CurrentEffect();

// --- MIDI sequencer. Positions and lengths are in milliseconds.
enum class Notice : unsigned { Successful = 1, Superseded = 2, Aborted = 4, Failure = 8 };
// Called once per play: Successful at the end of the piece, Superseded when another play of the
// same sequence takes over, Aborted on pause, stop, seek or close. Called on a media thread (on
// the caller's for aborts and supersessions), never with a media lock held: it may call media.
using NoticeFn = std::function<void(Notice)>;

enum class Result { Ok, BadDevice, FileNotFound, InvalidFile, NoMidiOutput, Failed };
enum class Mode { Stopped, Playing, Paused };
struct SequenceStatus {
  Mode mode = Mode::Stopped;
  std::uint32_t positionMs = 0;
  std::uint32_t lengthMs = 0;
  bool port = false;  // a MIDI output renders it (always on the silent device)
};

// `path` in the system's form or ours (\, / and // accepted, names matched ignoring case).
PLATFORM_API Result OpenSequence(const std::string& path, unsigned* id);
PLATFORM_API Result OpenSequence(Bytes midi, unsigned* id);
// From `fromMs`, or on from where it stands (a paused sequence resumes).
PLATFORM_API Result PlaySequence(unsigned id, std::optional<std::uint32_t> fromMs, NoticeFn onEnd);
PLATFORM_API Result PauseSequence(unsigned id);
PLATFORM_API Result StopSequence(unsigned id);
PLATFORM_API Result SeekSequence(unsigned id, std::uint32_t ms);
PLATFORM_API Result CloseSequence(unsigned id);
PLATFORM_API Result GetSequenceStatus(unsigned id, SequenceStatus* out);
PLATFORM_API std::vector<unsigned> OpenSequences();

// --- Volumes of the process (0..0xFFFF each side), kept across device reopening.
PLATFORM_API void SetEffectVolume(std::uint16_t left, std::uint16_t right);
PLATFORM_API void SetMusicVolume(std::uint16_t left, std::uint16_t right);
PLATFORM_API DWORD EffectVolume();  // low word left, high word right
PLATFORM_API DWORD MusicVolume();

// --- Hooks other facilities fill.
// Posts a message to a window's queue (the window side's PostMessage); until it is set, the
// sequencer's window notices are dropped.
using Poster = std::function<bool(HWND, UINT, WPARAM, LPARAM)>;
PLATFORM_API void SetMessagePoster(Poster poster);
// Finds the bytes of a "WAVE" resource by module and name (or integer id) for SND_RESOURCE.
using WaveFinder = std::function<Bytes(HMODULE, const char* name)>;
PLATFORM_API void SetWaveResourceFinder(WaveFinder finder);

}  // namespace platform::media
