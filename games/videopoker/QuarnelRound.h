#pragma once
// The video poker control's talk with the server and its texts, as plain code: the "draw"
// queries of the deal and the draw, the judge of their replies, the restore block of the
// log-in reply, and the text of a win.
#include <optional>
#include <string>

#include "games/coinmachine/CoinMachine.h"

namespace casino::videopoker {

// "draw&sConn=..&iType=k&iStage=1&iAmount=d.dd": the bet in dollars with cents, so three
// quarters are "0.75".
std::string DealQuery(const std::string& conn, int kind, int coins, int coinValue);
// "draw&sConn=..&iType=k&iStage=2&iC1=..&iC5=..": each held place's card (1 to 52), -1 to draw.
std::string DrawQuery(const std::string& conn, int kind, const int* cards, const bool* held);

// A judged reply: the status of WM_GAME_RESULT (1 good; -1 no reply or no "iOk"; -3 "iOk=0";
// -2 a card missing or outside 1 to 52, a held card changed, or at the draw "iDbalance"
// missing or more than the hand can win), the five cards 0 to 51, and the win in cents.
struct Judged {
  int status = -1;
  int cards[5] = {};
  long long winCents = 0;
};
// held: the cards 0 to 51 the player held at the draw (-1 where not held); null at the deal.
Judged JudgeReply(const std::optional<std::string>& reply, bool draw, const int* held, int coins, int coinValue);

// The restore block of a first log-in: "iRestore=1", "iC1".."iC5" 1 to 52 and "iCoins" 1 to 5,
// all valid or nothing is restored. Cards as 0 to 51.
struct Restore {
  int cards[5] = {};
  int coins = 0;
};
std::optional<Restore> ReadRestore(const std::string& reply);

// A win's message text and its id are the coin machines' own.
using casino::coinmachine::FormatWin;
using casino::coinmachine::WinTextId;

}  // namespace casino::videopoker
