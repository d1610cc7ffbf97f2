// The media engine: one effect channel and the open sequences over one output device. All timing
// lives here (a sound's end, a piece's end), so the silent device keeps the same timing as SDL.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "platform/base/Paths.h"
#include "platform/media/Output.h"

namespace platform::media {
namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

// Music files are small; a bigger file is not one.
constexpr std::uintmax_t kMaxMidiFile = 16u << 20;
// How long the device stays ready after the last sound before it rests.
constexpr auto kLinger = std::chrono::seconds(1);

class SilentOutput final : public Output {
 public:
  Backend Kind() const override { return Backend::Silent; }
  bool PlayEffect(const Wave&, bool) override { return true; }
  void StopEffect() override {}
  void SetEffectVolume(int) override {}
  bool MidiOutput() const override { return true; }
  std::unique_ptr<Music> DecodeMusic(Bytes) override { return std::make_unique<Music>(); }
  void AdoptMusic(unsigned, std::unique_ptr<Music>) override {}
  void PlayMusic(unsigned, std::uint32_t) override {}
  void PauseMusic(unsigned) override {}
  void ResumeMusic(unsigned, std::uint32_t) override {}
  void StopMusic(unsigned) override {}
  void FreeMusic(unsigned) override {}
  void SetMusicVolume(int) override {}
};

struct Sequence {
  std::vector<std::uint8_t> data;
  MidiInfo info;
  bool port = false;
  bool decoding = false;  // the device is still making ready to play it
  bool pendingStart = false;  // played while decoding: its time runs once it can be heard
  Mode mode = Mode::Stopped;
  std::uint32_t base = 0;  // position when last started, paused or stopped
  Clock::time_point started;
  NoticeFn notice;

  bool Running() const { return mode == Mode::Playing && !pendingStart; }
  std::uint32_t Position(Clock::time_point now) const {
    if (!Running()) return base;
    auto elapsed = std::chrono::duration_cast<Ms>(now - started).count();
    return std::uint32_t(std::min<std::int64_t>(info.lengthMs, std::int64_t(base) + elapsed));
  }
  Clock::time_point End() const { return started + Ms(info.lengthMs - std::min(base, info.lengthMs)); }
};

// Notices are delivered after the engine's lock is let go, so a receiver may call back in.
using Fired = std::vector<std::pair<NoticeFn, Notice>>;
void Deliver(Fired& fired) {
  for (auto& [fn, notice] : fired) {
    if (!fn) continue;
    try {
      fn(notice);
    } catch (...) {
    }
  }
}
void Take(Fired& fired, NoticeFn& fn, Notice notice) {
  if (fn) fired.emplace_back(std::move(fn), notice);
  fn = nullptr;
}

int Level(DWORD volume) {
  unsigned louder = std::max<unsigned>(LOWORD(volume), HIWORD(volume));
  return int(louder * 128u / 0xFFFFu);
}

class Engine {
 public:
  std::mutex mu;
  std::condition_variable effectCv;
  std::condition_variable clockCv;
  std::unique_ptr<Output> out;

  std::uint64_t effectSerial = 0;
  bool effectActive = false;
  Clock::time_point effectEnd;
  EffectState effect;

  std::map<unsigned, Sequence> seqs;
  std::deque<unsigned> decodes;
  unsigned nextId = 1;
  std::thread clock;
  unsigned clockGen = 0;

  // The device rests once nothing has been heard for a moment (a sound's end, a stop) and no
  // piece is open; any use wakes it.
  Clock::time_point quietSince = Clock::now();
  bool resting = false;

  DWORD effectVolume = 0xFFFFFFFFu;
  DWORD musicVolume = 0xFFFFFFFFu;

  std::mutex hookMu;
  Poster poster;
  WaveFinder finder;

  // With mu held.
  Output& Device() {
    if (!out) {
      const char* mode = std::getenv("CASINO_SOUND");
      if (!(mode && std::strcmp(mode, "silent") == 0)) out = OpenSdlOutput();
      if (!out) out = OpenSilentOutput();
      out->SetEffectVolume(Level(effectVolume));
      out->SetMusicVolume(Level(musicVolume));
      quietSince = Clock::now();
      EnsureClock();  // to let the device rest
    }
    resting = false;
    return *out;
  }

  void EnsureClock() {
    if (clock.joinable()) return;
    unsigned gen = clockGen;
    clock = std::thread([this, gen] { ClockLoop(gen); });
  }

  // Decodes one piece without the lock, so nobody waits for a synthesiser to load.
  void Decode(std::unique_lock<std::mutex>& lk, unsigned gen) {
    unsigned id = decodes.front();
    decodes.pop_front();
    Sequence* s = Find(id);
    if (!s) return;
    std::vector<std::uint8_t> data = s->data;
    Output* device = out.get();
    lk.unlock();
    std::unique_ptr<Output::Music> music = device->DecodeMusic(Bytes(data));
    lk.lock();
    s = Find(id);
    if (gen != clockGen || !s) return;  // closed meanwhile: the music is freed here
    s->decoding = false;
    if (!music) s->port = false;
    out->AdoptMusic(id, std::move(music));
    if (s->mode == Mode::Playing && s->pendingStart) {
      s->pendingStart = false;
      s->started = Clock::now();
      if (s->port) out->PlayMusic(id, s->base);
    }
  }

  void ClockLoop(unsigned gen) {
    std::unique_lock lk(mu);
    while (gen == clockGen) {
      if (!decodes.empty()) {
        Decode(lk, gen);
        continue;
      }
      auto now = Clock::now();
      Fired fired;
      std::optional<Clock::time_point> next;
      for (auto& [id, s] : seqs) {
        if (!s.Running()) continue;
        auto end = s.End();
        if (end <= now) {
          s.mode = Mode::Stopped;
          s.base = s.info.lengthMs;
          if (s.port) out->StopMusic(id);
          Take(fired, s.notice, Notice::Successful);
        } else if (!next || end < *next) {
          next = end;
        }
      }
      if (!fired.empty()) {
        lk.unlock();
        Deliver(fired);
        lk.lock();
        continue;
      }
      if (out && !resting && seqs.empty() && !(effectActive && effect.looped)) {
        const auto restAt = std::max(quietSince, effectActive ? effectEnd : quietSince) + kLinger;
        if (restAt <= now) {
          out->Rest();
          resting = true;
        } else if (!next || restAt < *next) {
          next = restAt;
        }
      }
      // Every change is notified under the lock, and each wake looks at everything again.
      if (next)
        clockCv.wait_until(lk, *next);
      else
        clockCv.wait(lk);
    }
  }

  Sequence* Find(unsigned id) {
    auto it = seqs.find(id);
    return it == seqs.end() ? nullptr : &it->second;
  }

  // Leaves the sequence stopped or paused where it stands; the pending notice is aborted.
  void Halt(unsigned id, Sequence& s, Mode mode, Fired& fired) {
    if (s.mode == Mode::Stopped && mode == Mode::Paused) return;  // nothing to pause
    s.base = s.Position(Clock::now());
    s.pendingStart = false;
    if (s.port && s.mode != Mode::Stopped) {
      if (mode == Mode::Paused && s.mode == Mode::Playing)
        out->PauseMusic(id);
      else if (mode == Mode::Stopped)
        out->StopMusic(id);
    }
    if (s.mode == Mode::Playing || mode == Mode::Stopped) s.mode = mode;
    Take(fired, s.notice, Notice::Aborted);
    clockCv.notify_all();
  }
};

Engine& E() {
  // Never destroyed: workers and the media thread may still be inside at exit.
  static Engine* engine = new Engine;
  return *engine;
}

}  // namespace

std::unique_ptr<Output> OpenSilentOutput() { return std::make_unique<SilentOutput>(); }

Backend CurrentBackend() {
  Engine& e = E();
  std::lock_guard lk(e.mu);
  return e.Device().Kind();
}

void Shutdown() {
  Engine& e = E();
  Fired fired;
  std::thread clock;
  {
    std::lock_guard lk(e.mu);
    for (auto& [id, s] : e.seqs) {
      Take(fired, s.notice, Notice::Aborted);
      if (e.out) e.out->FreeMusic(id);
    }
    e.seqs.clear();
    e.decodes.clear();
    ++e.effectSerial;
    e.effectActive = false;
    e.effectCv.notify_all();
    ++e.clockGen;
    e.clockCv.notify_all();
    clock = std::move(e.clock);
  }
  // The media thread may be decoding on the device: it must be done before the device closes.
  if (clock.joinable()) {
    if (clock.get_id() == std::this_thread::get_id())
      clock.detach();  // from a notice: it ends at its next look
    else
      clock.join();
  }
  {
    std::lock_guard lk(e.mu);
    if (e.clock.joinable() || !e.seqs.empty()) {
      // Someone opened music meanwhile; the device stays for it.
    } else {
      e.out.reset();
    }
  }
  Deliver(fired);
}

// --- Effect channel

bool PlayEffect(Bytes bytes, EffectMode mode) {
  Engine& e = E();
  std::optional<Wave> wave = ParseWave(bytes);
  std::unique_lock lk(e.mu);
  Output& out = e.Device();
  std::uint64_t serial = ++e.effectSerial;
  e.effectActive = false;
  e.effectCv.notify_all();  // a waited sound being replaced returns now
  bool loop = mode == EffectMode::Loop;
  bool ok = false;
  try {
    ok = wave && out.PlayEffect(*wave, loop);
  } catch (...) {
  }
  if (!ok) {
    out.StopEffect();
    return false;
  }
  e.effectActive = true;
  e.effectEnd = Clock::now() + Ms(wave->LengthMs());
  e.clockCv.notify_all();  // the rest waits for this sound's end
  e.effect = EffectState{true, loop, wave->rate, wave->bits, wave->channels, wave->LengthMs()};
  if (mode == EffectMode::Wait)
    e.effectCv.wait_until(lk, e.effectEnd, [&] { return e.effectSerial != serial; });
  return true;
}

void StopEffect() {
  Engine& e = E();
  std::lock_guard lk(e.mu);
  ++e.effectSerial;
  e.effectActive = false;
  if (e.out) e.out->StopEffect();
  e.quietSince = Clock::now();
  e.effectCv.notify_all();
  e.clockCv.notify_all();
}

EffectState CurrentEffect() {
  Engine& e = E();
  std::lock_guard lk(e.mu);
  if (!e.effectActive || (!e.effect.looped && Clock::now() >= e.effectEnd)) return {};
  return e.effect;
}

// --- Sequencer

Result OpenSequence(const std::string& path, unsigned* id) {
  if (!base::FileExists(path)) return Result::FileNotFound;
  std::ifstream in(base::NativePath(path), std::ios::binary | std::ios::ate);
  if (!in) return Result::FileNotFound;
  std::streamoff size = in.tellg();
  if (size <= 0 || std::uintmax_t(size) > kMaxMidiFile) return Result::InvalidFile;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return Result::InvalidFile;
  return OpenSequence(Bytes(bytes), id);
}

Result OpenSequence(Bytes midi, unsigned* id) {
  std::optional<MidiInfo> info = ParseMidi(midi);
  // A piece of no length would end as it starts, and a looping player would spin on it.
  if (!info || info->lengthMs == 0) return Result::InvalidFile;
  Engine& e = E();
  try {
    std::lock_guard lk(e.mu);
    Output& out = e.Device();
    e.EnsureClock();
    Sequence s;
    s.data.assign(midi.begin(), midi.begin() + info->size);
    s.info = *info;
    s.port = out.MidiOutput();
    s.decoding = s.port;
    unsigned newId = e.nextId++;
    e.seqs.emplace(newId, std::move(s));
    if (e.seqs[newId].decoding) e.decodes.push_back(newId);
    e.clockCv.notify_all();
    if (id) *id = newId;
  } catch (...) {
    return Result::Failed;
  }
  return Result::Ok;
}

Result PlaySequence(unsigned id, std::optional<std::uint32_t> fromMs, NoticeFn onEnd) {
  Engine& e = E();
  Fired fired;
  {
    std::lock_guard lk(e.mu);
    Sequence* s = e.Find(id);
    if (!s) return Result::BadDevice;
    Take(fired, s->notice, Notice::Superseded);
    auto now = Clock::now();
    bool resume = !fromMs && s->mode == Mode::Paused;
    std::uint32_t pos = fromMs ? std::min(*fromMs, s->info.lengthMs) : s->Position(now);
    if (s->port && !s->decoding) {
      if (resume)
        e.out->ResumeMusic(id, pos);
      else
        e.out->PlayMusic(id, pos);
    }
    s->base = pos;
    s->started = now;
    s->mode = Mode::Playing;
    s->pendingStart = s->decoding;
    s->notice = std::move(onEnd);
    e.clockCv.notify_all();
  }
  Deliver(fired);
  return Result::Ok;
}

namespace {
Result HaltSequence(unsigned id, Mode mode, std::optional<std::uint32_t> seek) {
  Engine& e = E();
  Fired fired;
  {
    std::lock_guard lk(e.mu);
    Sequence* s = e.Find(id);
    if (!s) return Result::BadDevice;
    e.Halt(id, *s, mode, fired);
    if (seek) s->base = std::min(*seek, s->info.lengthMs);
  }
  Deliver(fired);
  return Result::Ok;
}
}  // namespace

Result PauseSequence(unsigned id) { return HaltSequence(id, Mode::Paused, std::nullopt); }
Result StopSequence(unsigned id) { return HaltSequence(id, Mode::Stopped, std::nullopt); }
Result SeekSequence(unsigned id, std::uint32_t ms) { return HaltSequence(id, Mode::Stopped, ms); }

Result CloseSequence(unsigned id) {
  Engine& e = E();
  Fired fired;
  {
    std::lock_guard lk(e.mu);
    Sequence* s = e.Find(id);
    if (!s) return Result::BadDevice;
    Take(fired, s->notice, Notice::Aborted);
    if (s->port) e.out->FreeMusic(id);
    e.seqs.erase(id);
    e.quietSince = Clock::now();
    e.clockCv.notify_all();
  }
  Deliver(fired);
  return Result::Ok;
}

Result GetSequenceStatus(unsigned id, SequenceStatus* out) {
  Engine& e = E();
  std::lock_guard lk(e.mu);
  Sequence* s = e.Find(id);
  if (!s) return Result::BadDevice;
  if (out) *out = SequenceStatus{s->mode, s->Position(Clock::now()), s->info.lengthMs, s->port};
  return Result::Ok;
}

std::vector<unsigned> OpenSequences() {
  Engine& e = E();
  std::lock_guard lk(e.mu);
  std::vector<unsigned> ids;
  for (auto& [id, s] : e.seqs) ids.push_back(id);
  return ids;
}

// --- Volumes and hooks

void SetEffectVolume(std::uint16_t left, std::uint16_t right) {
  Engine& e = E();
  std::lock_guard lk(e.mu);
  e.effectVolume = DWORD(left) | (DWORD(right) << 16);
  if (e.out) e.out->SetEffectVolume(Level(e.effectVolume));
}

void SetMusicVolume(std::uint16_t left, std::uint16_t right) {
  Engine& e = E();
  std::lock_guard lk(e.mu);
  e.musicVolume = DWORD(left) | (DWORD(right) << 16);
  if (e.out) e.out->SetMusicVolume(Level(e.musicVolume));
}

DWORD EffectVolume() {
  Engine& e = E();
  std::lock_guard lk(e.mu);
  return e.effectVolume;
}

DWORD MusicVolume() {
  Engine& e = E();
  std::lock_guard lk(e.mu);
  return e.musicVolume;
}

void SetMessagePoster(Poster poster) {
  Engine& e = E();
  std::lock_guard lk(e.hookMu);
  e.poster = std::move(poster);
}

void SetWaveResourceFinder(WaveFinder finder) {
  Engine& e = E();
  std::lock_guard lk(e.hookMu);
  e.finder = std::move(finder);
}

// Used by the platform's own names in Sound.cpp.
bool PostNotice(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Engine& e = E();
  Poster poster;
  {
    std::lock_guard lk(e.hookMu);
    poster = e.poster;
  }
  if (!poster) return false;
  try {
    return poster(hwnd, message, wParam, lParam);
  } catch (...) {
    return false;
  }
}

Bytes FindWaveResource(HMODULE module, const char* name) {
  Engine& e = E();
  WaveFinder finder;
  {
    std::lock_guard lk(e.hookMu);
    finder = e.finder;
  }
  if (!finder) return {};
  try {
    return finder(module, name);
  } catch (...) {
    return {};
  }
}

}  // namespace platform::media
