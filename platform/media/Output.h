#pragma once
// What the media engine asks of an output device. The engine keeps all timing itself, so the
// silent device only has to accept the calls.
#include <memory>

#include "platform/media/Media.h"

namespace platform::media {

class Output {
 public:
  virtual ~Output() = default;
  virtual Backend Kind() const = 0;
  // Replaces whatever the effect channel plays.
  virtual bool PlayEffect(const Wave& wave, bool loop) = 0;
  virtual void StopEffect() = 0;
  virtual void SetEffectVolume(int volume) = 0;  // 0..128
  // Whether MIDI can be rendered at all (a decoder and a sound font).
  virtual bool MidiOutput() const = 0;
  struct Music {
    virtual ~Music() = default;
  };
  // Slow (a synthesiser and its sound font): the engine calls it on its own thread, without its
  // lock. Null when the piece cannot be rendered.
  virtual std::unique_ptr<Music> DecodeMusic(Bytes midi) = 0;
  // The other calls name the piece by this id; they do nothing for an id with no music.
  virtual void AdoptMusic(unsigned id, std::unique_ptr<Music> music) = 0;
  virtual void PlayMusic(unsigned id, std::uint32_t fromMs) = 0;
  virtual void PauseMusic(unsigned id) = 0;
  // On from the pause; from `atMs` when the stream went to another piece meanwhile.
  virtual void ResumeMusic(unsigned id, std::uint32_t atMs) = 0;
  virtual void StopMusic(unsigned id) = 0;
  virtual void FreeMusic(unsigned id) = 0;
  virtual void SetMusicVolume(int volume) = 0;  // 0..128
  // Nothing is heard and no piece is held: the device may let go of the sound card until it is
  // used again (the media thread only, never beside DecodeMusic).
  virtual void Rest() {}
};

std::unique_ptr<Output> OpenSilentOutput();
// Null when SDL has no audio device to give.
std::unique_ptr<Output> OpenSdlOutput();

// The hooks of Media.h, called without any media lock held.
bool PostNotice(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
Bytes FindWaveResource(HMODULE module, const char* name);

}  // namespace platform::media
