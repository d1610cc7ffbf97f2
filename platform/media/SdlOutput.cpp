// The SDL2_mixer device: channel 0 for effects, the music stream for the sequencer (MIDI through
// FluidSynth with the General MIDI sound font).
#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <map>
#include <mutex>
#include <vector>

#include "platform/media/Output.h"

namespace platform::media {
namespace {

constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
// The sound font's samples are 44.1 kHz: a lower rate would cut what they hold.
constexpr int kRate = 44100;
constexpr int kFrames = 1024;

bool OpenMixer() {
  if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kFrames) != 0) return false;
  Mix_AllocateChannels(1);
  return true;
}

// A canonical WAVE image of already checked PCM, so the mixer never parses outside data.
std::vector<std::uint8_t> CanonicalWave(const Wave& w) {
  std::vector<std::uint8_t> out(44 + w.samples.size());
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = std::uint8_t(v >> (8 * i));
  };
  auto put16 = [&](std::size_t at, unsigned v) {
    out[at] = std::uint8_t(v);
    out[at + 1] = std::uint8_t(v >> 8);
  };
  std::memcpy(out.data(), "RIFF", 4);
  put32(4, std::uint32_t(36 + w.samples.size()));
  std::memcpy(out.data() + 8, "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);
  put16(22, w.channels);
  put32(24, w.rate);
  put32(28, w.rate * w.blockAlign);
  put16(32, w.blockAlign);
  put16(34, w.bits);
  std::memcpy(out.data() + 36, "data", 4);
  put32(40, std::uint32_t(w.samples.size()));
  if (!w.samples.empty()) std::memcpy(out.data() + 44, w.samples.data(), w.samples.size());
  return out;
}

struct SdlMusic final : Output::Music {
  explicit SdlMusic(Mix_Music* m) : music(m) {}
  ~SdlMusic() override { Mix_FreeMusic(music); }
  Mix_Music* music;
};

// MIDI needs a decoder and a sound font; without them no piece can be heard.
bool CanRenderMidi() {
  bool decoder = false;
  for (int i = 0; i < Mix_GetNumMusicDecoders(); ++i)
    if (std::strcmp(Mix_GetMusicDecoder(i), "MIDI") == 0) decoder = true;
  const char* fonts = Mix_GetSoundFonts();
  return decoder && fonts && *fonts;
}

class SdlOutput final : public Output {
 public:
  SdlOutput() : midi_(CanRenderMidi()) {}
  ~SdlOutput() override {
    if (awake_) {
      Mix_HaltChannel(-1);
      Mix_HaltMusic();
    }
    if (chunk_) Mix_FreeChunk(chunk_);
    music_.clear();
    if (awake_) Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  Backend Kind() const override { return Backend::Sdl; }

  bool PlayEffect(const Wave& wave, bool loop) override {
    StopEffect();
    if (!Awake()) return false;
    std::vector<std::uint8_t> image = CanonicalWave(wave);
    chunk_ = Mix_LoadWAV_RW(SDL_RWFromConstMem(image.data(), int(image.size())), 1);
    if (!chunk_) return false;
    return Mix_PlayChannel(0, chunk_, loop ? -1 : 0) == 0;
  }

  void StopEffect() override {
    // Halting waits for the mixer to let go of the chunk, so it can be freed at once.
    if (awake_) Mix_HaltChannel(0);
    if (chunk_) Mix_FreeChunk(chunk_);
    chunk_ = nullptr;
  }

  void SetEffectVolume(int volume) override {
    std::lock_guard lk(mu_);
    effectVolume_ = volume;
    if (awake_) Mix_Volume(0, volume);
  }

  bool MidiOutput() const override { return midi_; }

  std::unique_ptr<Music> DecodeMusic(Bytes midi) override {
    if (!Awake()) return nullptr;
    Mix_Music* m = Mix_LoadMUSType_RW(SDL_RWFromConstMem(midi.data(), int(midi.size())), MUS_MID, 1);
    if (!m) return nullptr;
    return std::make_unique<SdlMusic>(m);
  }

  void AdoptMusic(unsigned id, std::unique_ptr<Music> music) override {
    if (music) music_[id].reset(static_cast<SdlMusic*>(music.release()));
  }

  void PlayMusic(unsigned id, std::uint32_t fromMs) override {
    auto it = music_.find(id);
    if (it == music_.end()) return;
    if (Mix_PlayMusic(it->second->music, 0) != 0) {
      streamOwner_ = 0;
      return;
    }
    streamOwner_ = id;
    // Where the decoder cannot seek, the rest of this play stays silent rather than start over.
    if (fromMs > 0 && Mix_SetMusicPosition(fromMs / 1000.0) != 0) {
      Mix_HaltMusic();
      streamOwner_ = 0;
    }
  }

  void PauseMusic(unsigned id) override {
    if (streamOwner_ == id) Mix_PauseMusic();
  }
  void ResumeMusic(unsigned id, std::uint32_t atMs) override {
    if (streamOwner_ == id)
      Mix_ResumeMusic();
    else
      PlayMusic(id, atMs);
  }
  void StopMusic(unsigned id) override {
    if (streamOwner_ != id) return;
    Mix_HaltMusic();
    streamOwner_ = 0;
  }
  void FreeMusic(unsigned id) override {
    StopMusic(id);
    music_.erase(id);
  }
  void SetMusicVolume(int volume) override {
    std::lock_guard lk(mu_);
    musicVolume_ = volume;
    if (awake_) Mix_VolumeMusic(volume);
  }

  // A mixer left open mixes silence for ever, a wake-up every buffer: closed while nothing
  // is heard and no piece is held, opened again by the next sound or piece.
  void Rest() override {
    std::lock_guard lk(mu_);
    if (!awake_ || !music_.empty() || Mix_Playing(0)) return;
    if (chunk_) {
      Mix_HaltChannel(0);
      Mix_FreeChunk(chunk_);
      chunk_ = nullptr;
    }
    Mix_CloseAudio();
    awake_ = false;
  }

 private:
  // The media thread decodes beside the other calls.
  bool Awake() {
    std::lock_guard lk(mu_);
    if (awake_) return true;
    if (!OpenMixer()) return false;
    Mix_Volume(0, effectVolume_);
    Mix_VolumeMusic(musicVolume_);
    awake_ = true;
    return true;
  }

  std::mutex mu_;
  std::atomic<bool> awake_{true};
  int effectVolume_ = MIX_MAX_VOLUME;
  int musicVolume_ = MIX_MAX_VOLUME;
  Mix_Chunk* chunk_ = nullptr;
  std::map<unsigned, std::unique_ptr<SdlMusic>> music_;
  bool midi_ = false;
  unsigned streamOwner_ = 0;
};

// Whether the machine has somewhere to play: a sound server's socket or a card's playback
// device. Without either, SDL's probing only fills the terminal with the sound library's
// errors. A driver chosen with SDL_AUDIODRIVER is always tried.
bool SoundDeviceFound() {
  if (const char* driver = std::getenv("SDL_AUDIODRIVER"); driver && *driver) return true;
  if (const char* server = std::getenv("PULSE_SERVER"); server && *server) return true;
  std::error_code ec;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
    for (const char* socket : {"pulse/native", "pipewire-0"})
      if (std::filesystem::exists(std::filesystem::path(run) / socket, ec)) return true;
  }
  for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("pcmC", 0) == 0 && !name.empty() && name.back() == 'p') return true;
  }
  return false;
}

void SayWhySilent(const char* why) { std::fprintf(stderr, "sound: %s; using the silent device\n", why); }

}  // namespace

std::unique_ptr<Output> OpenSdlOutput() {
  if (!SoundDeviceFound()) {
    SayWhySilent("no sound card or sound server found");
    return nullptr;
  }
  // Counted by SDL: the screen may initialise audio with video before or after this.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    SayWhySilent(SDL_GetError());
    return nullptr;
  }
  if (!std::getenv("SDL_SOUNDFONTS")) {
    if (SDL_RWops* f = SDL_RWFromFile(kSoundFont, "rb")) {
      SDL_RWclose(f);
      Mix_SetSoundFonts(kSoundFont);
    }
  }
  Mix_Init(MIX_INIT_MID);
  if (!OpenMixer()) {
    SayWhySilent(Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return std::make_unique<SdlOutput>();
}

}  // namespace platform::media
