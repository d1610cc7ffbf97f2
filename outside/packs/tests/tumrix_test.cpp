// The keno pack holds the table's texts, which format the values the control passes, its
// language code and toolbar layout, and its sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/res/PackBinding.h"
#include "platform/res/Resources.h"

TEST(Tumrix, TextsLayoutAndSounds) {
  CInitLangD bind(0);
  (void)bind;
  auto text = [](UINT id) {
    std::string t;
    EXPECT_TRUE(platform::res::LoadText(id, t)) << id;
    return t;
  };
  char out[200];
  std::snprintf(out, sizeof out, text(10004).c_str(), 12);  // free chips won
  EXPECT_NE(std::string(out).find("12"), std::string::npos) << out;
  std::snprintf(out, sizeof out, text(10035).c_str(), 75.0);  // a win below a dollar, in cents
  EXPECT_NE(std::string(out).find("75"), std::string::npos) << out;
  std::snprintf(out, sizeof out, text(10036).c_str(), 12.5);  // dollars with cents
  EXPECT_NE(std::string(out).find("12.50"), std::string::npos) << out;
  for (UINT id : {10006u, 10800u}) {
    std::string t = text(id);
    EXPECT_FALSE(t.empty()) << id;
    EXPECT_EQ(t.find('%'), std::string::npos) << id;
  }
  EXPECT_EQ(text(11000), "ENG");
  std::string layout = text(11002);
  EXPECT_EQ(std::count(layout.begin(), layout.end(), ','), 8);
  for (int id : {208, 210, 1000, 1001, 1002, 1004}) EXPECT_GT(platform::res::FindWave(id).size, 44u) << id;
}
