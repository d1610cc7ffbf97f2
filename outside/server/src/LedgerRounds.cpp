// Rounds kept open across requests: their saved state changes with their money, in one
// transaction, so a killed server never holds a stake without the round it belongs to.
#include <ctime>

#include "outside/server/src/Ledger.h"
#include "outside/server/src/LedgerDb.h"

namespace casino::server {

using namespace ledgerdb;

LedgerResult Ledger::RoundStep(long long player, std::string_view game, std::string_view before,
                               std::string_view after, long long stake, long long win, std::string_view note,
                               long long* balance) {
  return RoundStep(player, game, before, after, stake, win, note, balance, {});
}

// Hands Write one piece of work that changes the saved state and then moves the money. An empty
// `before` claims that no round is saved; an empty `after` keeps none. `*balance` is written only
// once every move is Ok and the account row is found.
LedgerResult Ledger::RoundStep(long long player, std::string_view game, std::string_view before,
                               std::string_view after, long long stake, long long win, std::string_view note,
                               long long* balance, const std::vector<Move>& also) {
  if (stake < 0 || win < 0) return LedgerResult::Invalid;
  // Side transfers may not touch the player, whose balance here changes by stake and win alone.
  for (const Move& m : also)
    if (m.amount <= 0 || m.from == player || m.to == player) return LedgerResult::Invalid;
  return Write([&](Conn& c) {
    // The saved state changes only from `before`: the statement that writes it is the check.
    sqlite3_stmt* s = nullptr;
    // Four cases: "" to A inserts, A to B updates, B to "" deletes, and "" to "" only checks that
    // no row exists. Numbered parameters keep their positions in all four, so the binding below is
    // shared.
    if (!before.empty())
      s = after.empty() ? c.Stmt("DELETE FROM rounds WHERE account = ?1 AND game = ?2 AND state = ?3")
                        : c.Stmt("UPDATE rounds SET state = ?4, at = ?5 WHERE account = ?1 AND game = ?2 AND state = ?3");
    else
      s = after.empty() ? c.Stmt("SELECT 1 FROM rounds WHERE account = ?1 AND game = ?2")
                        : c.Stmt("INSERT OR IGNORE INTO rounds(account, game, state, at) VALUES (?1, ?2, ?4, ?5)");
    if (!s) return LedgerResult::Failed;
    sqlite3_bind_int64(s, 1, player);
    BindText(s, 2, game);
    if (!before.empty()) BindText(s, 3, before);
    if (!after.empty()) {
      BindText(s, 4, after);
      sqlite3_bind_int64(s, 5, static_cast<long long>(std::time(nullptr)));
    }
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (before.empty() && after.empty()) {
      if (rc == SQLITE_ROW) return LedgerResult::Conflict;
      if (rc != SQLITE_DONE) return LedgerResult::Failed;
    } else {
      if (rc != SQLITE_DONE) return LedgerResult::Failed;
      // If two requests both hold A, the first writes B and the second matches no row, so it stops
      // here before any money moves. An ignored insert also counts 0. SQLite's count is that of
      // the latest write, so it is read before the transfers.
      if (sqlite3_changes(c.db) != 1) return LedgerResult::Conflict;
    }
    // The stake first: it must be covered before the cards it pays for are seen.
    LedgerResult r = LedgerResult::Ok;
    if (stake > 0) r = MoveLocked(c, player, kHouse, stake, game, note, nullptr);
    for (const Move& m : also)
      if (r == LedgerResult::Ok) r = MoveLocked(c, m.from, m.to, m.amount, game, note, nullptr);
    if (r == LedgerResult::Ok && win > 0) r = MoveLocked(c, kHouse, player, win, game, note, nullptr);
    if (r != LedgerResult::Ok) return r;
    s = c.Stmt("SELECT balance FROM accounts WHERE id = ?1 AND kind = 0");
    sqlite3_bind_int64(s, 1, player);
    if (sqlite3_step(s) != SQLITE_ROW) r = LedgerResult::NoAccount;
    else if (balance) *balance = sqlite3_column_int64(s, 0);
    sqlite3_reset(s);
    return r;
  });
}

// True with an empty `*state` means no round is saved; false means the read failed, and Ride then
// refuses the step.
bool Ledger::SavedRound(long long player, std::string_view game, std::string* state) {
  Use c(*this);
  if (!c) return false;
  sqlite3_stmt* s = c->Stmt("SELECT state FROM rounds WHERE account = ?1 AND game = ?2");
  if (!s) return false;
  sqlite3_bind_int64(s, 1, player);
  BindText(s, 2, game);
  int rc = sqlite3_step(s);
  // Column copies the bytes before the reset, which ends the life of SQLite's pointer.
  if (state) *state = rc == SQLITE_ROW ? Column(s, 0) : std::string();
  sqlite3_reset(s);
  return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

}  // namespace casino::server
