// Tambrel in the roulette control's chain: its language code and toolbar layout win over
// the common pack's, and every sound is there in the table's format and timing.
#include <gtest/gtest.h>

#include "outside/packs/tests/GamePack.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "games/framework/FrameworkLogic.h"
#include "platform/res/Resources.h"

extern "C" platform::res::Module* TambrelTestControlStart();

namespace {

using namespace platform::res;
using namespace casino::framework;

std::uint32_t U32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t U16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

Module* Control() {
  static Module* control = TambrelTestControlStart();
  return control;
}

std::vector<std::string> Names(const std::vector<Module*>& chain) {
  std::vector<std::string> names;
  for (Module* m : chain) names.push_back(ModuleName(m));
  return names;
}

TEST(Tambrel, JoinsTheControlsChainInFrontOfTheCommonPack) {
  ASSERT_NE(Control(), nullptr);
  EXPECT_EQ(Names(Chain(Control())), (std::vector<std::string>{"Tambrel.dll", "Halrix.dll"}));

  ModuleScope scope(Control());
  std::string code, layout;
  ASSERT_TRUE(LoadText(11000, code));
  EXPECT_EQ(code, "FRE");
  ASSERT_TRUE(LoadText(11002, layout));
  const ToolbarLayout parsed = ParseToolbarLayout(layout);
  EXPECT_EQ(parsed.top, 570);
  // Settings, Contact, Buy, Cash-out, Rules, Login, Exit, Friend.
  const int left[8] = {0, 74, 296, 373, 449, 668, 736, 525};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(parsed.left[i], left[i]) << kToolbarButtons[i].picture;

  // The table's texts, each with the conversions the control passes, and short enough for
  // the table's message line of 33 characters.
  const struct {
    UINT id;
    const char* conversions;
  } texts[] = {{10002, ""}, {10003, ""}, {10004, "i"}, {10005, "i"}, {10006, ""}, {10009, ""}, {10083, ""}};
  for (const auto& t : texts) {
    std::string text;
    ASSERT_TRUE(LoadText(t.id, text)) << t.id;
    EXPECT_EQ(Conversions(text), t.conversions) << t.id << ": " << text;
    EXPECT_LE(text.size(), 33u) << t.id << ": " << text;
  }

  // The chips' and the open table's sounds, as every table's pack holds them.
  for (UINT id : {208u, 210u}) {
    Resource wave = FindWave(id);
    ASSERT_TRUE(wave) << id;
    EXPECT_STREQ(ModuleName(wave.module), "Tambrel.dll") << id;
  }

  // The common pack still answers what Tambrel does not hold.
  std::string common;
  EXPECT_TRUE(LoadText(10000, common));
  EXPECT_FALSE(common.empty());

  WORD version[4] = {};
  ASSERT_TRUE(ModuleVersion(Chain(Control())[0], version));
  EXPECT_EQ((std::vector<WORD>{version[0], version[1], version[2], version[3]}), (std::vector<WORD>{1, 0, 0, 1}));
}

struct Clip {
  UINT id;
  int bits;
  double shortest, longest;  // seconds
};

std::vector<Clip> Clips() {
  std::vector<Clip> clips = {
      {230, 8, 0.15, 0.17},  // the ball falls into a pocket
      {231, 8, 1.12, 1.14},  // the ball rolling, looped
      {233, 8, 2.69, 2.71},  // betting is closed
      {234, 8, 2.73, 2.75},  // the betting phase, looped
  };
  // The call of number n is 500 + n; "00" is carried as 37. The call of 24 alone is 16-bit.
  for (UINT n = 0; n <= 37; ++n) clips.push_back({500 + n, n == 24 ? 16 : 8, 0.43, 1.06});
  return clips;
}

TEST(Tambrel, EverySoundIsCanonicalMonoPcmAt11025InItsLength) {
  ModuleScope scope(Control());
  for (const Clip& c : Clips()) {
    SCOPED_TRACE(c.id);
    Resource wave = FindWave(c.id);
    ASSERT_TRUE(wave);
    EXPECT_STREQ(ModuleName(wave.module), "Tambrel.dll");
    const auto* b = reinterpret_cast<const std::uint8_t*>(wave.data);
    ASSERT_GE(wave.size, 44u);
    EXPECT_EQ(std::memcmp(b, "RIFF", 4), 0);
    EXPECT_EQ(U32(b + 4), wave.size - 8);
    EXPECT_EQ(std::memcmp(b + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(U32(b + 16), 16u);
    EXPECT_EQ(U16(b + 20), 1);  // PCM
    EXPECT_EQ(U16(b + 22), 1);  // mono
    EXPECT_EQ(U32(b + 24), 11025u);
    const int bytes = c.bits / 8;
    EXPECT_EQ(U32(b + 28), 11025u * bytes);
    EXPECT_EQ(U16(b + 32), bytes);
    EXPECT_EQ(U16(b + 34), c.bits);
    EXPECT_EQ(std::memcmp(b + 36, "data", 4), 0);
    const std::uint32_t data = U32(b + 40);
    ASSERT_EQ(data, wave.size - 44);
    const double seconds = double(data) / bytes / 11025;
    EXPECT_GE(seconds, c.shortest);
    EXPECT_LE(seconds, c.longest);

    // Something is heard: the loudest sample is well above the quantisation.
    int peak = 0;
    for (std::uint32_t i = 0; i < data; i += bytes) {
      const int v = c.bits == 8 ? (b[44 + i] - 128) * 256 : std::int16_t(U16(b + 44 + i));
      peak = std::max(peak, std::abs(v));
    }
    EXPECT_GT(peak, 8000);
  }
}

}  // namespace
