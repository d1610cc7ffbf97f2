#pragma once
// The common pack Halrix as the framework uses it: its text, sound and cursor ids, and the
// window style of the table's picture buttons. The values are the pack's.
#include "platform/base/Types.h"

namespace casino::framework {

// Texts.
constexpr UINT kTextTableOpen = 10000;        // the table is open for bets
constexpr UINT kTextOverMaximum = 10008;      // with the maximum
constexpr UINT kTextFreeChips = 10011;        // the first press on the free stack
constexpr UINT kTextFreeChipsCaption = 10012;
constexpr UINT kTextErrorCaption = 10016;
constexpr UINT kTextCasinoCaption = 10019;
constexpr UINT kTextLogInAsAnother = 10020;  // with the user name
constexpr UINT kTextContactSent = 10021;
constexpr UINT kTextContactFailed = 10022;
constexpr UINT kTextLoginFailed = 10023;
constexpr UINT kTextLoggedIn = 10024;
constexpr UINT kTextBadReply = 10025;
constexpr UINT kTextLoggedInAgain = 10026;
constexpr UINT kTextLoginAgainFailed = 10027;
constexpr UINT kTextRetryQuestion = 10031;
constexpr UINT kTextLanguage = 11000;         // the pack's language code
constexpr UINT kTextToolbarLayout = 11002;    // the toolbar's top and left edges

// Sounds.
constexpr int kSoundChips = 208;
constexpr int kSoundTableOpen = 210;
constexpr int kSoundCard = 239;

// The rack's drag cursor.
constexpr int kCursorChips = 180;

// WS_CHILD | WS_VISIBLE | BS_OWNERDRAW: the platform's owner-drawn child button.
constexpr DWORD kOwnerDrawButton = 0x5000000B;

}  // namespace casino::framework
