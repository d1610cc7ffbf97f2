// The SDL2_mixer device, on SDL's dummy audio driver: the mixer and FluidSynth run for real.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include <SDL_mixer.h>

#include "platform/media/Media.h"
#include "platform/media/Sound.h"
#include "platform/media/tests/Fixtures.h"

using namespace fixtures;
namespace media = platform::media;

namespace {

// SDL's dummy driver plays in real time into nothing: never the machine's sound card.
[[maybe_unused]] const bool kDummy = setenv("SDL_AUDIODRIVER", "dummy", 1) == 0 && unsetenv("CASINO_SOUND") == 0;
}  // namespace

TEST(SdlDevice, EffectsKeepTheirTiming) {
  ASSERT_EQ(media::CurrentBackend(), media::Backend::Sdl);
  Buf w16 = Wave(11025, 16, 1, 5513);
  auto t0 = Clock::now();
  ASSERT_TRUE(PlaySound(Mem(w16), nullptr, SND_MEMORY | SND_NODEFAULT | SND_SYNC));
  EXPECT_GE(Since(t0), 0.45);
  EXPECT_LT(Since(t0), 3.0);

  Buf loop = Wave(22050, 8, 2, 2205);
  ASSERT_TRUE(PlaySound(Mem(loop), nullptr, SND_MEMORY | SND_ASYNC | SND_LOOP));
  ASSERT_TRUE(PlaySound(Mem(w16), nullptr, SND_MEMORY | SND_ASYNC));
  EXPECT_FALSE(media::CurrentEffect().looped);
  waveOutSetVolume(nullptr, 0x40004000u);
  PlaySound(nullptr, nullptr, 0);
  EXPECT_FALSE(media::CurrentEffect().playing);
}

TEST(SdlDevice, MidiPlaysThroughTheSynthesiser) {
  if (!std::filesystem::exists("/usr/share/sounds/sf2/TimGM6mb.sf2")) GTEST_SKIP() << "no sound font";
  Buf file = MusicFile(Piece(1), 9999, "Lobby");
  unsigned id = 0;
  ASSERT_EQ(media::OpenSequence(media::Bytes(file), &id), media::Result::Ok);
  media::SequenceStatus st;
  ASSERT_EQ(media::GetSequenceStatus(id, &st), media::Result::Ok);
  EXPECT_TRUE(st.port) << "FluidSynth refused the MIDI data";
  EXPECT_EQ(st.lengthMs, 500u);

  std::mutex mu;
  std::condition_variable cv;
  std::vector<media::Notice> got;
  auto t0 = Clock::now();
  ASSERT_EQ(media::PlaySequence(id, 0u,
                                [&](media::Notice n) {
                                  std::lock_guard lk(mu);
                                  got.push_back(n);
                                  cv.notify_all();
                                }),
            media::Result::Ok);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  media::PauseSequence(id);
  media::PlaySequence(id, std::nullopt, [&](media::Notice n) {
    std::lock_guard lk(mu);
    got.push_back(n);
    cv.notify_all();
  });
  std::unique_lock lk(mu);
  ASSERT_TRUE(cv.wait_for(lk, std::chrono::seconds(5), [&] { return got.size() == 2; }));
  EXPECT_EQ(got[0], media::Notice::Aborted);
  EXPECT_EQ(got[1], media::Notice::Successful);
  EXPECT_GE(Since(t0), 0.45);
  lk.unlock();
  ASSERT_EQ(media::GetSequenceStatus(id, &st), media::Result::Ok);
  EXPECT_TRUE(st.port) << "FluidSynth could not decode the piece";
  EXPECT_EQ(media::CloseSequence(id), media::Result::Ok);
}

// With nothing heard and no piece open the mixer lets go of the sound card (it would mix
// silence for ever); a looped sound or an open piece keeps it, the next sound wakes it.
TEST(SdlDevice, TheMixerRestsWhileNothingIsHeard) {
  ASSERT_EQ(media::CurrentBackend(), media::Backend::Sdl);
  auto open = [] {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    return Mix_QuerySpec(&rate, &format, &channels) != 0;
  };
  auto becomes = [&](bool want) {
    for (int i = 0; i < 1000 && open() != want; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return open() == want;
  };
  auto rests = [&] { return becomes(false); };
  Buf click = Wave(11025, 8, 1, 1102);
  ASSERT_TRUE(PlaySound(Mem(click), nullptr, SND_MEMORY | SND_NODEFAULT | SND_SYNC));
  EXPECT_TRUE(rests());

  ASSERT_TRUE(PlaySound(Mem(click), nullptr, SND_MEMORY | SND_ASYNC | SND_LOOP));
  EXPECT_TRUE(open());
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // past the moment it would rest
  EXPECT_TRUE(open());
  EXPECT_TRUE(media::CurrentEffect().playing);
  PlaySound(nullptr, nullptr, 0);
  EXPECT_TRUE(rests());

  Buf file = Piece(8);
  unsigned id = 0;
  ASSERT_EQ(media::OpenSequence(media::Bytes(file), &id), media::Result::Ok);
  EXPECT_TRUE(becomes(true));  // the synthesiser is made ready on the device
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_TRUE(open());
  ASSERT_EQ(media::PlaySequence(id, 0u, nullptr), media::Result::Ok);
  EXPECT_EQ(media::CloseSequence(id), media::Result::Ok);
  EXPECT_TRUE(rests());
  // Woken again, with the levels set before the rest.
  waveOutSetVolume(nullptr, 0x20002000u);
  ASSERT_TRUE(rests());
  ASSERT_TRUE(PlaySound(Mem(click), nullptr, SND_MEMORY | SND_ASYNC));
  EXPECT_TRUE(open());
  EXPECT_EQ(Mix_Volume(0, -1), 0x2000 * MIX_MAX_VOLUME / 0xFFFF);
  media::Shutdown();
}

TEST(SdlDevice, ShutdownClosesEverythingAndTheDeviceReopens) {
  Buf file = Piece(8);
  unsigned id = 0;
  ASSERT_EQ(media::OpenSequence(media::Bytes(file), &id), media::Result::Ok);
  media::PlaySequence(id, 0u, nullptr);
  Buf loop = Wave(11025, 8, 1, 1102);
  PlaySound(Mem(loop), nullptr, SND_MEMORY | SND_ASYNC | SND_LOOP);
  media::Shutdown();
  EXPECT_TRUE(media::OpenSequences().empty());
  EXPECT_FALSE(media::CurrentEffect().playing);
  EXPECT_EQ(media::CurrentBackend(), media::Backend::Sdl);
  ASSERT_EQ(media::OpenSequence(media::Bytes(file), &id), media::Result::Ok);
  media::Shutdown();
}

TEST(SdlDevice, EffectsAndMusicReachTheOutput) {
  // SDL's disk driver writes what the mixer makes to a file, in real time.
  std::string tmpl = (std::filesystem::temp_directory_path() / "media-disk-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  std::filesystem::path dir = tmpl;
  std::size_t written = 0;
  auto heard = [&](const char* name, auto play) {
    media::Shutdown();
    std::string out = (dir / name).string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    EXPECT_EQ(media::CurrentBackend(), media::Backend::Sdl);
    play();
    media::Shutdown();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::ifstream in(out, std::ios::binary);
    std::vector<char> pcm((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    written = pcm.size();
    std::size_t loud = 0;
    for (std::size_t i = 0; i + 1 < pcm.size(); i += 2) {
      std::int16_t v = std::int16_t((std::uint8_t(pcm[i + 1]) << 8) | std::uint8_t(pcm[i]));
      if (v > 500 || v < -500) ++loud;
    }
    return loud;
  };

  // A square wave, 16-bit: what the mixer writes must carry it.
  Buf wave = Wave(11025, 16, 1, 4410);
  for (std::size_t i = 44; i + 1 < wave.size(); i += 2) {
    std::int16_t v = ((i / 2) / 25) % 2 ? 12000 : -12000;
    wave[i] = std::uint8_t(v);
    wave[i + 1] = std::uint8_t(std::uint16_t(v) >> 8);
  }
  EXPECT_GT(heard("effect.raw", [&] { PlaySound(Mem(wave), nullptr, SND_MEMORY | SND_SYNC); }), 1000u);
  // The same at volume 0: the level is the process's own, and it is applied. It is raised again
  // only once the device is shut: a waited sound returns after its length, and on a loaded
  // machine the mixer may still be writing its last samples then.
  waveOutSetVolume(nullptr, 0);
  EXPECT_EQ(heard("quiet.raw", [&] { PlaySound(Mem(wave), nullptr, SND_MEMORY | SND_SYNC); }), 0u);
  waveOutSetVolume(nullptr, 0xFFFFFFFFu);
  EXPECT_GT(written, 20000u) << "the quiet run wrote nothing at all";

  if (std::filesystem::exists("/usr/share/sounds/sf2/TimGM6mb.sf2")) {
    Buf piece = Midi(0, 96, {Track({{0, {0xC0, 0x00}}, {0, {0x90, 60, 127}}, NoteOff(96), EndOfTrack()})});
    EXPECT_GT(heard("music.raw",
                    [&] {
                      unsigned id = 0;
                      ASSERT_EQ(media::OpenSequence(media::Bytes(piece), &id), media::Result::Ok);
                      std::mutex mu;
                      std::condition_variable cv;
                      bool ended = false;
                      media::PlaySequence(id, 0u, [&](media::Notice) {
                        std::lock_guard lk(mu);
                        ended = true;
                        cv.notify_all();
                      });
                      std::unique_lock lk(mu);
                      cv.wait_for(lk, std::chrono::seconds(5), [&] { return ended; });
                    }),
              1000u)
        << "FluidSynth rendered nothing";
  }
  std::filesystem::remove_all(dir);
}
