// The keno pack holds the table's texts, which format the values the control passes, its
// language code and toolbar layout, and its sounds.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "GamePack.h"
#include "platform/res/PackBinding.h"

TEST(Tumrix, TextsLayoutAndSounds) {
  CInitLangD bind(0);
  (void)bind;
  auto text = PackText;
  char out[200];
  std::snprintf(out, sizeof out, text(10004).c_str(), 12);  // free chips won
  EXPECT_NE(std::string(out).find("12"), std::string::npos) << out;
  std::snprintf(out, sizeof out, text(10035).c_str(), 75.0);  // a win below a dollar, in cents
  EXPECT_NE(std::string(out).find("75"), std::string::npos) << out;
  std::snprintf(out, sizeof out, text(10036).c_str(), 12.5);  // dollars with cents
  EXPECT_NE(std::string(out).find("12.50"), std::string::npos) << out;
  ExpectPlainTexts({10006u, 10800u});
  ExpectEnglishAndLayout();
  for (int id : {208, 210, 1000, 1001, 1002, 1004}) EXPECT_GT(platform::res::FindWave(id).size, 44u) << id;
}
