// The video poker pack holds the machine's texts, which must fit the values the control formats
// into them (the checked formatting refuses a text that does not), its language code and toolbar
// layout, and the sounds it carries.
#include <gtest/gtest.h>

#include <string>

#include "GamePack.h"
#include "platform/base/Format.h"
#include "platform/res/PackBinding.h"

TEST(Quarnix, TextsLayoutAndSounds) {
  CInitLangD bind(0);
  (void)bind;
  using platform::base::Formatted;
  EXPECT_NE(Formatted(PackText(10004), 27).find("27"), std::string::npos);       // free coins won
  EXPECT_NE(Formatted(PackText(10035), 75.0).find("75"), std::string::npos);     // cents
  EXPECT_NE(Formatted(PackText(10036), 12.5).find("12.50"), std::string::npos);  // dollars
  ExpectPlainTexts({10006u, 10032u, 10034u, 10037u, 10600u});
  // The toolbar's 28-pixel buttons sit below the message line (545 to 570) inside the 600 rows.
  const int top = ExpectEnglishAndLayout();
  EXPECT_GE(top, 570);
  EXPECT_LE(top + 28, 600);
  for (int id : {208, 239, 292}) EXPECT_GT(platform::res::FindWave(id).size, 44u) << id;
}
