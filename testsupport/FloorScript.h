#pragma once
// What the games' floor tests share beyond the run itself: the automation script as a player
// plays a table (the log-in, a purchase by card, a press and its step, the money read from the
// Cash-out dialog) and the player's movements as casino-admin lists them.
#include <string>
#include <vector>

#include "testsupport/FloorRun.h"

namespace casino::testing {

std::string Quote(const std::string &s);

class FloorScript {
public:
  explicit FloorScript(const FloorRun &run) : run_(run) {}
  FloorScript &operator<<(const std::string &line) {
    text_ += line + "\n";
    return *this;
  }
  // The dump's file, written when the script reaches this line.
  std::string Dump(const std::string &name);
  void Shot(const std::string &name);
  // The start-up dialog closed and the game chosen in the lobby by its button.
  void OpenGame(int lobbyButton);
  // The log-in dialog the table opens (the name typed over the one offered), the server's
  // greeting closed when `greeting`, and the table ready: `then` enabled (Buy: open).
  void LogIn(const std::string &user, const std::string &password,
             bool greeting = true, int then = 1035);
  // A chip dragged from the rack onto the table.
  void Drag(int fromX, int fromY, int toX, int toY);
  // A game button pressed and its step over: the program idle with `next` enabled.
  void Press(int id, int next);
  // What the Cash-out dialog offers (the chips on the table), read and left without cashing
  // out; the dump's file.
  std::string CheckMoney(const std::string &name);
  // The table left by its Exit button (1037) and the lobby back: `lobbyButton` enabled.
  void BackToLobby(int lobbyButton);
  const std::string &Text() const { return text_; }

  static std::string Enabled(int id) {
    return "wait enabled id " + std::to_string(id);
  }

private:
  const FloorRun &run_;
  std::string text_ = "timeout 30000\n";
};

// The purchase as a player makes it: the amount typed, the card chosen as the way to pay,
// its details typed; the server's thanks ("Information") is left open.
void BuyByCard(FloorScript &s, int dollars);

// "1" or "0": whether the first window with that id in a dump is enabled; "?" none.
std::string Enabled(const std::string &dump, int id);

// One line of `casino-admin ledger`: "ID DATE TIME KIND AMOUNT NOTE".
struct Movement {
  int id = 0;
  std::string kind;
  long cents = 0;
  std::string note;
};
// The player's movements, oldest first.
std::vector<Movement> Ledger(const FloorRun &run, const std::string &user);
// One "KIND CENTS NOTE" line per movement.
std::string Movements(const std::vector<Movement> &ledger);
// The balance after each round of `game`: the movements up to the next round's first stake
// (a movement of that game noted `deal`, taken), or to the first movement of another kind.
std::vector<long> BalanceAfterRounds(const std::vector<Movement> &ledger,
                                     const std::string &game);
// The same with each movement's id first.
std::string Show(const std::vector<Movement> &ledger);

} // namespace casino::testing
