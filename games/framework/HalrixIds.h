#pragma once
// The common pack Halrix as the framework uses it: its text, sound and cursor ids, and the
// window style of the table's picture buttons. The values are the pack's.
#include "platform/base/Types.h"

namespace casino::framework {

// Texts.
enum HalrixText : UINT {
  kTextTableOpen = 10000,        // the table is open for bets
  kTextOverMaximum = 10008,      // with the maximum
  kTextFreeChips = 10011,        // the first press on the free stack
  kTextFreeChipsCaption = 10012,
  kTextErrorCaption = 10016,
  kTextCasinoCaption = 10019,
  kTextLogInAsAnother = 10020,  // with the user name
  kTextContactSent = 10021,
  kTextContactFailed = 10022,
  kTextLoginFailed = 10023,
  kTextLoggedIn = 10024,
  kTextBadReply = 10025,
  kTextLoggedInAgain = 10026,
  kTextLoginAgainFailed = 10027,
  kTextRetryQuestion = 10031,
  kTextLanguage = 11000,         // the pack's language code
  kTextToolbarLayout = 11002,    // the toolbar's top and left edges
};

// Sounds.
enum HalrixSound : int {
  kSoundChips = 208,
  kSoundTableOpen = 210,
  kSoundCard = 239,
};

// The rack's and the field's hand cursor.
constexpr int kCursorChips = 180;

// WS_CHILD | WS_VISIBLE | BS_OWNERDRAW: the platform's owner-drawn child button.
constexpr DWORD kOwnerDrawButton = 0x5000000B;

}  // namespace casino::framework
