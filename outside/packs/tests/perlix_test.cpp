// The Let It Ride pack holds the table's texts with the conversions the control passes, its
// language code and toolbar layout, and its sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/res/Resources.h"
#include "platform/res/PackBinding.h"

namespace {

// The conversions of a format text, in order; "%%" is none.
std::string Conversions(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (i + 1 < text.size() && text[i + 1] == '%') {
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    while (j < text.size() && std::strchr("-+ #0123456789.l", text[j])) ++j;
    if (j < text.size()) out += text[j];
    i = j;
  }
  return out;
}

}  // namespace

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
