/*
 * Plays short generated waves through PlaySound and sndPlaySound and judges them by elapsed time
 * and by media::CurrentEffect. The lower time bounds show that a call really waited; the upper
 * ones leave room for a slow machine. The channel and the volumes belong to the process, so what
 * one test leaves playing or set is what the next one finds.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/media/Media.h"
#include "platform/media/Sound.h"
#include "platform/media/tests/Fixtures.h"

using namespace fixtures;
namespace media = platform::media;

namespace {

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

constexpr DWORD kAsync = SND_MEMORY | SND_NODEFAULT | SND_ASYNC;

// These tests run on the silent device whatever the runner's environment says; the device is
// chosen on first use, after this.
[[maybe_unused]] const bool kSilent = setenv("CASINO_SOUND", "silent", 1) == 0;

}  // namespace

// The variable is set while globals are initialized, before any test runs, so the first use of the
// device already sees it.
TEST(Effects, SilentDeviceChosenForTests) { EXPECT_EQ(media::CurrentBackend(), media::Backend::Silent); }

// Both waves last half a second: 5513 frames at 11025 a second, and 11025 at 22050. The bound of
// 0.45 allows for a little timer slack.
TEST(Effects, WaitedSoundTakesItsLength) {
  struct Case {
    const char* name;
    Buf wave;
  } cases[] = {
      {"8-bit 11025", Wave(11025, 8, 1, 5513)},
      {"16-bit stereo 22050", Wave(22050, 16, 2, 11025)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto t0 = Clock::now();
    ASSERT_TRUE(PlaySound(Mem(c.wave), nullptr, SND_MEMORY | SND_NODEFAULT | SND_SYNC));
    double s = Since(t0);
    EXPECT_GE(s, 0.45);
    EXPECT_LT(s, 3.0);
    EXPECT_FALSE(media::CurrentEffect().playing);
  }
}

TEST(Effects, AsyncSoundReturnsAtOnceAndEndsAfterItsLength) {
  Buf w = Wave(11025, 16, 1, 11025);
  auto t0 = Clock::now();
  ASSERT_TRUE(PlaySound(Mem(w), nullptr, kAsync));
  // The wave lasts 1 s, so a call that waited for it would go well past 0.4.
  EXPECT_LT(Since(t0), 0.4);
  media::EffectState st = media::CurrentEffect();
  EXPECT_TRUE(st.playing);
  EXPECT_EQ(st.lengthMs, 1000u);
  SleepMs(1600);
  EXPECT_FALSE(media::CurrentEffect().playing);
}

TEST(Effects, NewSoundReplacesThePlayingOne) {
  // 2205 frames at 22050 are 0.1 s, so the loop would come round many times during the sleep
  // below.
  Buf loop = Wave(22050, 16, 2, 2205);
  Buf next = Wave(11025, 8, 1, 6615);  // 0.6 s
  ASSERT_TRUE(PlaySound(Mem(loop), nullptr, kAsync | SND_LOOP));
  ASSERT_TRUE(PlaySound(Mem(next), nullptr, kAsync));
  media::EffectState st = media::CurrentEffect();
  EXPECT_TRUE(st.playing);
  EXPECT_FALSE(st.looped);
  // The two waves differ in rate and bits, which shows whose state this is.
  EXPECT_EQ(st.rate, 11025u);
  EXPECT_EQ(st.bits, 8u);
  SleepMs(1200);
  EXPECT_FALSE(media::CurrentEffect().playing) << "the replaced loop came back";
}

TEST(Effects, ReplacingAWaitedSoundReleasesItsCaller) {
  // Four seconds long. The worker can only be back within 2.5 if the replacement at about 0.3 s
  // released it.
  Buf longWave = Wave(11025, 8, 1, 11025 * 4);
  double waited = 0;
  std::thread worker([&] {
    auto t0 = Clock::now();
    PlaySound(Mem(longWave), nullptr, SND_MEMORY | SND_SYNC);
    waited = Since(t0);
  });
  SleepMs(300);
  Buf other = Wave(11025, 8, 1, 110);
  PlaySound(Mem(other), nullptr, kAsync);
  worker.join();
  // Read after the join, which makes the worker's plain write visible here.
  EXPECT_LT(waited, 2.5);
}

TEST(Effects, LoopPlaysUntilStopped) {
  Buf w = Wave(11025, 8, 1, 1102);  // 0.1 s
  struct Case {
    const char* name;
    void (*stop)();
  } cases[] = {
      {"null sound", [] { PlaySound(nullptr, nullptr, 0); }},
      {"purge", [] { PlaySound("", nullptr, SND_PURGE); }},
      {"sndPlaySound null", [] { sndPlaySound(nullptr, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(PlaySound(Mem(w), nullptr, kAsync | SND_LOOP));
    // Four times the wave's length, so a sound that played just once would have ended.
    SleepMs(400);
    EXPECT_TRUE(media::CurrentEffect().playing);
    EXPECT_TRUE(media::CurrentEffect().looped);
    c.stop();
    // Asked with no sleep in between: a stop must have taken effect when the call returns.
    EXPECT_FALSE(media::CurrentEffect().playing);
  }
}

TEST(Effects, FlagsAndRefusals) {
  Buf w = Wave(11025, 8, 1, 11025);
  Buf bad = w;
  // Offset 20 is the format tag, after the 12-byte RIFF header and the 8-byte chunk header.
  bad[20] = 3;  // not PCM

  // A waited loop would never return.
  EXPECT_FALSE(PlaySound(Mem(w), nullptr, SND_MEMORY | SND_LOOP));
  // Sounds are not named by file here.
  EXPECT_FALSE(PlaySound("ding.wav", nullptr, SND_ASYNC | SND_NODEFAULT));

  ASSERT_TRUE(sndPlaySound(Mem(w), SND_MEMORY | SND_ASYNC | SND_LOOP));
  EXPECT_FALSE(PlaySound(Mem(w), nullptr, kAsync | SND_NOSTOP)) << "NOSTOP replaced a playing sound";
  // The refused call must leave the loop as it was, not merely return FALSE.
  EXPECT_TRUE(media::CurrentEffect().looped);

  // Data that cannot play is refused, and it still stops what was playing.
  EXPECT_FALSE(PlaySound(Mem(bad), nullptr, kAsync));
  EXPECT_FALSE(media::CurrentEffect().playing);
  // With the channel idle, SND_NOSTOP has nothing to protect and the sound starts.
  EXPECT_TRUE(PlaySound(Mem(w), nullptr, kAsync | SND_NOSTOP | SND_NOWAIT));
  media::StopEffect();
}

TEST(Effects, ResourceSoundsThroughTheFinder) {
  Buf w = Wave(11025, 8, 1, 1102);
  HMODULE module = reinterpret_cast<HMODULE>(0x1000);
  // Resource ids travel in the name pointer, so the finder compares the pointer's value and never
  // reads through it. It captures locals by reference and has to be removed before they go.
  media::SetWaveResourceFinder([&](HMODULE m, const char* name) -> media::Bytes {
    if (m == module && reinterpret_cast<std::uintptr_t>(name) == 166) return media::Bytes(w);
    return {};
  });
  EXPECT_TRUE(PlaySound(reinterpret_cast<LPCSTR>(std::uintptr_t(166)), module, SND_RESOURCE | SND_ASYNC));
  EXPECT_TRUE(media::CurrentEffect().playing);
  EXPECT_FALSE(PlaySound(reinterpret_cast<LPCSTR>(std::uintptr_t(167)), module, SND_RESOURCE | SND_ASYNC));
  media::SetWaveResourceFinder(nullptr);
  // The id that was found before now fails, so the finder was its only source.
  EXPECT_FALSE(PlaySound(reinterpret_cast<LPCSTR>(std::uintptr_t(166)), module, SND_RESOURCE | SND_ASYNC));
}

TEST(Volume, KeptInsideTheProcess) {
  DWORD v = 0;
  ASSERT_EQ(waveOutGetVolume(nullptr, &v), MMSYSERR_NOERROR);
  // Full volume on both sides is the starting value; this holds only if nothing earlier in the
  // process has set it.
  EXPECT_EQ(v, 0xFFFFFFFFu);
  EXPECT_EQ(waveOutSetVolume(nullptr, 0), MMSYSERR_NOERROR);
  EXPECT_EQ(midiOutSetVolume(nullptr, 0x80004000u), MMSYSERR_NOERROR);
  waveOutGetVolume(nullptr, &v);
  EXPECT_EQ(v, 0u);
  midiOutGetVolume(nullptr, &v);
  EXPECT_EQ(v, 0x80004000u) << "music volume is separate from the effect volume";
  EXPECT_EQ(waveOutSetVolume(reinterpret_cast<HWAVEOUT>(1), 0), MMSYSERR_INVALHANDLE);
  EXPECT_EQ(waveOutGetVolume(nullptr, nullptr), MMSYSERR_INVALPARAM);
  // A silenced channel still keeps a waited sound's time.
  Buf w = Wave(11025, 8, 1, 3308);
  // 3308 frames at 11025 are 0.3 s.
  auto t0 = Clock::now();
  PlaySound(Mem(w), nullptr, SND_MEMORY);
  EXPECT_GE(Since(t0), 0.25);
  // Puts the effect volume back for whatever runs next in the process.
  waveOutSetVolume(nullptr, 0xFFFFFFFFu);
}
