// The sound service: the music list from ".mus" files, the choice of music per module and its
// remembered title, sounds found through the resource chain and their waits, pausing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "Fixtures.h"
#include "Host.h"
#include "outside/identity/CIDObj.h"
#include "platform/media/Media.h"
#include "platform/media/Sound.h"
#include "platform/res/Resources.h"
#include "services/ClientMultimedia.h"
#include "services/ClientSettings.h"
#include "services/Globals.h"
#include "services/MusicFile.h"
#include "platform/res/PackBinding.h"

using namespace wtest;

namespace {

// A MIDI file of one note, then the trailer.
std::vector<std::uint8_t> Music(int category, const std::string& title) {
  std::vector<std::uint8_t> v = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
                                 'M', 'T', 'r', 'k', 0, 0, 0, 12,
                                 0, 0x90, 60, 100, 96, 0x80, 60, 0, 0, 0xFF, 0x2F, 0};
  std::vector<std::uint8_t> t(4);
  Put32(t, 0, std::uint32_t(category));
  t.push_back('x');
  t.push_back(0);
  t.insert(t.end(), title.begin(), title.end());
  t.push_back(0);
  v.insert(v.end(), t.begin(), t.end());
  std::vector<std::uint8_t> l(4);
  Put32(l, 0, std::uint32_t(t.size()));
  v.insert(v.end(), l.begin(), l.end());
  return v;
}

class Multimedia : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    std::system("mkdir -p Sounds/Music");
    dir.Write("Sounds/Music/a.mus", Music(9999, "Lantern Lounge"));
    dir.Write("Sounds/Music/b.mus", Music(1, "Blackjack Swing"));
    dir.Write("Sounds/Music/c.mus", Music(1, "Second Table"));
    dir.Write("Sounds/Music/d.mus", {1, 2, 3, 4, 5});
    auto bad = Music(2, "Short");
    Put32(bad, bad.size() - 4, 5);
    dir.Write("Sounds/Music/e.mus", bad);
    ASSERT_TRUE(host.Open(0, 0, 50, 50));
    root = "SOFTWARE\\WidgetsTest\\" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }
  void TearDown() override {
    SetGlobalClasses(nullptr, nullptr, nullptr, nullptr, nullptr);
    host.DestroyWindow();
  }
  void Services(CClientMultimedia& mm, CClientSettings& settings, CCIDObj& identity, int module, const char* name) {
    identity.SetModuleID(module);
    identity.SetModuleName(name);
    SetGlobalClasses(nullptr, &mm, &settings, &identity, nullptr);
  }
  TempDir dir;
  Host host;
  std::string root;
};

}  // namespace

TEST_F(Multimedia, ListTitlesAndChoice) {
  CClientMultimedia mm;
  ASSERT_TRUE(mm.CreateMultimediaWindow(&host));
  ASSERT_EQ(mm.GetMusicCount(), 3);  // the five-byte file and the short trailer are left out
  CString title;
  ASSERT_TRUE(mm.GetMidiTitle(1, title));
  EXPECT_STREQ(title, "Blackjack Swing");
  EXPECT_FALSE(mm.GetMidiTitle(3, title));
  EXPECT_TRUE(title.IsEmpty());
  EXPECT_EQ(mm.GetDefaultMidi(1, ""), 1);
  EXPECT_EQ(mm.GetDefaultMidi(1, "lantern LOUNGE"), 0);  // a title wins from any category
  EXPECT_EQ(mm.GetDefaultMidi(1, "Second Table"), 2);
  EXPECT_EQ(mm.GetDefaultMidi(7, "Gone"), 0);  // nothing matched: the first file stands in
  EXPECT_EQ(mm.PlayGameMidi(7, "Gone"), 0);
  EXPECT_EQ(mm.GetCurrentMidi(), -1);
  EXPECT_EQ(mm.PlayGameMidi(1, nullptr), 1);
  EXPECT_EQ(mm.GetCurrentMidi(), 1);
  EXPECT_EQ(platform::media::OpenSequences().size(), 1u);
  EXPECT_EQ(mm.PlayGameMidi(1, "blackjack swing"), 1);  // already playing: nothing changes
  EXPECT_EQ(platform::media::OpenSequences().size(), 1u);
  EXPECT_EQ(mm.PlayGameMidi(9999, nullptr), 1);
  EXPECT_EQ(mm.GetCurrentMidi(), 0);
  EXPECT_EQ(platform::media::OpenSequences().size(), 1u);
  // A reload keeps the current music by its title.
  dir.Write("Sounds/Music/0.mus", Music(4, "Roulette Waltz"));
  mm.LoadMusicFiles();
  EXPECT_EQ(mm.GetMusicCount(), 4);
  EXPECT_EQ(mm.GetCurrentMidi(), 1);
  EXPECT_TRUE(platform::media::OpenSequences().empty());  // the music is not restarted
  EXPECT_EQ(mm.StopMidi(), 1);
  EXPECT_EQ(mm.GetCurrentMidi(), -1);
}

TEST_F(Multimedia, PieceEndingPlaysItAgain) {
  CClientMultimedia mm;
  ASSERT_TRUE(mm.CreateMultimediaWindow(&host));
  // The window layer is meant to hand the sequencer its PostMessage at start-up; until it
  // does, the test does.
  platform::media::SetMessagePoster([](HWND h, UINT m, WPARAM w, LPARAM l) { return PostMessage(h, m, w, l) != 0; });
  ASSERT_EQ(mm.PlayGameMidi(1, nullptr), 1);
  const auto start = std::chrono::steady_clock::now();
  // The piece is half a second long; it ends and starts again from the window's notice.
  platform::media::SequenceStatus st;
  bool replayed = false;
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(20) && !replayed) {
    Drain();
    ::Sleep(20);
    auto open = platform::media::OpenSequences();
    ASSERT_EQ(open.size(), 1u);
    platform::media::GetSequenceStatus(open[0], &st);
    replayed = std::chrono::steady_clock::now() - start > std::chrono::milliseconds(1500) &&
               st.mode == platform::media::Mode::Playing;
  }
  EXPECT_TRUE(replayed);
  mm.StopMidi();
}

TEST_F(Multimedia, ModuleServicesRememberTheTitleAndTheSwitches) {
  CCIDObj identity;
  {
    CClientSettings settings(root.c_str());
    CClientMultimedia mm;
    Services(mm, settings, identity, 3, "Kastrel");
    ASSERT_TRUE(mm.CreateMultimediaWindow(&host));
    // No title saved and no music of its own: the first file plays.
    mm.StartAppServices();
    EXPECT_EQ(mm.GetCurrentMidi(), 0);
    mm.FinishAppServices();
    EXPECT_EQ(mm.GetCurrentMidi(), -1);
    CString title;
    ASSERT_TRUE(settings.GetSetting("App_Kastrel", "Music", title));
    EXPECT_STREQ(title, "Lantern Lounge");
    int music = 0;
    ASSERT_TRUE(settings.GetSetting("MMedia", "Music", music));
    EXPECT_EQ(music, 1);

    // A saved title no longer in the list: the module's first music, else none.
    settings.SetSetting("App_Ombrel", "Music", "Gone", 0);
    Services(mm, settings, identity, 1, "Ombrel");
    mm.StartAppServices();
    EXPECT_EQ(mm.GetCurrentMidi(), 1);
    mm.FinishAppServices();
    settings.SetSetting("App_Kastrel", "Music", "Gone", 0);
    Services(mm, settings, identity, 3, "Kastrel");
    mm.StartAppServices();
    EXPECT_EQ(mm.GetCurrentMidi(), -1);
    mm.FinishAppServices();
    ASSERT_TRUE(settings.GetSetting("MMedia", "Music", music));
    EXPECT_EQ(music, 0);

    // Music off: nothing plays; the sound switch is read as it stands.
    settings.SetSetting("MMedia", "Sound", 0);
    Services(mm, settings, identity, 1, "Ombrel");
    mm.StartAppServices();
    EXPECT_EQ(mm.GetCurrentMidi(), -1);
    EXPECT_EQ(mm.SoundEnabled(), 0);
    SetGlobalClasses(nullptr, nullptr, nullptr, nullptr, nullptr);
  }
}

TEST_F(Multimedia, SoundsComeFromTheChainAndWaitTheirLength) {
  CInitD bind(1);
  CClientMultimedia mm;
  EXPECT_EQ(mm.PlayResourceSound(4321, 0, 0), 0);  // none: no wait either
  platform::res::Resource r = platform::res::FindWave(166);
  ASSERT_TRUE(r);
  const std::uint32_t wait = widgets::WaveWaitMs(r.data, r.size);
  ASSERT_GT(wait, 0u);
  EXPECT_EQ(mm.PlayResourceSound(166, 0, 1), 1);
  EXPECT_TRUE(platform::media::CurrentEffect().playing);
  mm.StopSound();
  mm.EnableSound(0);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(mm.PlayResourceSound(166, 0, 0), 1);  // off: 1, and the wait all the same
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(wait) - std::chrono::milliseconds(20));
  EXPECT_FALSE(platform::media::CurrentEffect().playing);
}

TEST_F(Multimedia, PauseSilencesSoundsOnlyWhenTheyAreOn) {
  CClientMultimedia mm;
  waveOutSetVolume(nullptr, 0x80008000u);
  mm.EnableSound(0);
  mm.PauseAppServices(1);
  DWORD v = 0;
  waveOutGetVolume(nullptr, &v);
  EXPECT_EQ(v, 0x80008000u);
  mm.PauseAppServices(0);
  mm.EnableSound(1);
  mm.PauseAppServices(1);
  waveOutGetVolume(nullptr, &v);
  EXPECT_EQ(v, 0u);
  mm.PauseAppServices(0);
  waveOutGetVolume(nullptr, &v);
  EXPECT_EQ(v, 0x80008000u);
}
