// The Caribbean stud pack holds the table's texts, which must fit the values the control formats
// into them (the checked formatting refuses a text that does not), its language code and toolbar
// layout, and the dealer's calls.
#include <gtest/gtest.h>

#include <string>

#include "GamePack.h"
#include "platform/base/Format.h"
#include "platform/res/PackBinding.h"

TEST(Kastrix, TextsLayoutAndSounds) {
  CInitLangD bind(0);
  (void)bind;
  using platform::base::Formatted;
  EXPECT_NE(Formatted(PackText(10004), 27).find("27"), std::string::npos);   // free chips won
  EXPECT_NE(Formatted(PackText(10005), 40).find("$40"), std::string::npos);  // dollars won
  EXPECT_NE(Formatted(PackText(10401), 500).find("$500"), std::string::npos);  // the side bet's award
  const std::string hands = Formatted(PackText(10400), "FLUSH", "2 PAIRS");
  EXPECT_LT(hands.find("FLUSH"), hands.find("2 PAIRS")) << "the player's hand first: " << hands;
  ExpectPlainTexts({10001u, 10006u, 10010u, 10037u, 10402u, 10403u, 10404u, 10405u, 10406u, 10407u, 10408u});
  // The toolbar's buttons sit below the message line (522 to 547) inside the 600 rows.
  const int top = ExpectEnglishAndLayout();
  EXPECT_GE(top, 547);
  EXPECT_LE(top + 28, 600);
  for (int id = 289; id <= 301; ++id) EXPECT_GT(platform::res::FindWave(id).size, 44u) << id;
  for (int id : {208, 210, 236, 239}) EXPECT_GT(platform::res::FindWave(id).size, 44u) << id;
}
