// The slot machines' pack holds their texts, which must fit the values the control formats into
// them and the 50 characters of the machine's message line, its language code and toolbar
// layout, and the sound of coins going back to the tray.
#include <gtest/gtest.h>

#include <string>

#include "GamePack.h"
#include "platform/base/Format.h"
#include "platform/res/PackBinding.h"

TEST(Dorvix, TextsLayoutAndSounds) {
  CInitLangD bind(0);
  (void)bind;
  using platform::base::Formatted;
  const std::string formatted[] = {Formatted(PackText(10004), 27), Formatted(PackText(10035), 75.0),
                                   Formatted(PackText(10036), 1250.5)};
  EXPECT_NE(formatted[0].find("27"), std::string::npos) << formatted[0];      // free coins won
  EXPECT_NE(formatted[1].find("75"), std::string::npos) << formatted[1];      // cents
  EXPECT_NE(formatted[2].find("1250.50"), std::string::npos) << formatted[2];  // dollars
  for (const std::string& t : formatted) EXPECT_LE(t.size(), 50u) << t;
  ExpectPlainTexts({10006u, 10032u, 10033u, 10034u});
  for (UINT id : {10006u, 10032u, 10033u, 10034u}) EXPECT_LE(PackText(id).size(), 50u) << id;
  const int top = ExpectEnglishAndLayout();
  EXPECT_GE(top, 570);  // below the message line (545 to 570)
  EXPECT_LE(top + 28, 600);
  EXPECT_GT(platform::res::FindWave(208).size, 44u);
}
