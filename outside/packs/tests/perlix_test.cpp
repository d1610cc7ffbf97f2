// The Let It Ride pack holds the table's texts with the conversions the control passes, its
// language code and toolbar layout, and its sounds.
#include <gtest/gtest.h>

#include "outside/packs/tests/GamePack.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/res/Resources.h"
#include "platform/res/PackBinding.h"

TEST(Perlix, TextsLayoutAndSounds) {
  CInitLangD bind(0);
  (void)bind;
  const struct {
    UINT id;
    const char* conversions;
  } texts[] = {{10001, ""}, {10004, "i"}, {10005, "i"}, {10006, ""},  {10700, ""}, {10701, ""},
               {10702, ""}, {10703, "i"}, {10704, ""}, {10705, ""}, {11000, ""}};
  for (const auto& t : texts) {
    std::string text;
    ASSERT_TRUE(platform::res::LoadText(t.id, text)) << t.id;
    EXPECT_FALSE(text.empty()) << t.id;
    EXPECT_EQ(Conversions(text), t.conversions) << t.id << ": " << text;
  }
  std::string layout;
  ASSERT_TRUE(platform::res::LoadText(11002, layout));
  EXPECT_EQ(std::count(layout.begin(), layout.end(), ','), 8);
  for (int id : {208, 210, 236, 239}) EXPECT_GT(platform::res::FindWave(id).size, 44u) << id;
}
