#pragma once
// The cashier: "buy" (chips from the card on file, or a payment demand), "credit" (a card or
// electronic-cheque payment) and "cashout" (both stages). Card and account numbers are checked
// and then kept only masked (the last four digits); nothing is logged.
#include <memory>
#include <string>

#include "outside/server/src/Games.h"

namespace casino::server {

// Card status of an account (the log-in's "iCcstatus").
enum CardStatus { kNoCard = 0, kCardOnFile = 1, kCardBlocked = 2 };

// "1234567890123456" -> "****3456": every digit of a run of 8 or more (the spaces, hyphens,
// dots and slashes people write inside numbers count with it) but the last four becomes "*".
std::string MaskNumbers(const std::string& text);
// The card-number check digit (Luhn).
bool LuhnValid(const std::string& digits);

// site: the installation's site number; on site 2 a cash-out's first stage only checks and
// offers the payout details, and the second stage pays out.
std::unique_ptr<GameModule> MakeCashier(int site);

}  // namespace casino::server
