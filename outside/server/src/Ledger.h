#pragma once
// Accounts and the money ledger in SQLite (WAL). Every movement of money is one transaction that
// writes the entry and both balances, so the balances always equal the sum of the entries and
// the sum of all balances is 0: the bank account (the world outside: purchases and cash-outs)
// goes negative by what players brought in. Statements bind every value; none is spliced in.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <cstdint>
#include <mutex>
#include <thread>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace casino::server {

struct Account {
  long long id = 0;
  std::string name;
  std::string email;
  long long balance = 0;  // cents
  int cardStatus = 0;
  std::string payout;     // payout details given at cash-out
  int kind = 0;           // 0 player, 1 house, 2 bank
};

struct Movement {
  long long id = 0;
  long long at = 0;  // seconds since 1970
  long long from = 0, to = 0;
  long long amount = 0;  // cents, > 0
  std::string kind, note;

  // The amount as the account sees it: positive when it came in.
  long long For(long long account) const { return to == account ? amount : -amount; }
};

// "YYYY-MM-DD HH:MM:SS" in UTC.
std::string UtcTime(long long seconds);

enum class LedgerResult { Ok, NoAccount, WrongPassword, Insufficient, Exists, Invalid, Failed, Conflict };

class Ledger {
 public:
  static constexpr long long kHouse = 1;
  static constexpr long long kBank = 2;
  // The progressive jackpot the poker tables' side bets feed (a house account).
  static constexpr long long kJackpot = 3;

  Ledger() = default;
  ~Ledger();
  Ledger(const Ledger&) = delete;
  Ledger& operator=(const Ledger&) = delete;

  // PBKDF2-SHA256 rounds of new password hashes; a hash of fewer rounds is made again at the
  // account's next good log-in.
  static constexpr int kPasswordRounds = 600000;
  // The write-ahead log is copied into the database and started again at the latest once it
  // holds this many pages (the checkpoint thread copies it from a quarter, at once from a half,
  // or in a quiet moment), so it stays under 4 MB whatever is played.
  static constexpr int kLogPages = 1000;

  // Opens (or creates) the database, readable by this user only. fullSync: every commit reaches
  // the disk before the reply, not only the operating system, so a power failure loses nothing
  // either (a killed process loses nothing committed either way).
  bool Open(const std::string& path, bool fullSync, std::string& error);
  // The work factor of password hashes made from now on (tests lower it).
  void SetPasswordRounds(int rounds) { passwordRounds_ = rounds > 0 ? rounds : kPasswordRounds; }

  LedgerResult CreateAccount(std::string_view name, std::string_view password, std::string_view email,
                             long long* id = nullptr);
  LedgerResult CheckPassword(std::string_view name, std::string_view password, Account* out);
  bool Find(std::string_view name, Account* out);
  bool Get(long long id, Account* out);
  bool SetCardStatus(long long id, int status);
  bool SetPayout(long long id, std::string_view payout);

  // One movement. A player's account never goes below 0; the house and the bank may.
  LedgerResult Transfer(long long from, long long to, long long amount, std::string_view kind,
                        std::string_view note, long long* movementId = nullptr);
  // A round settled at once: the stake from the player to the house and the winnings back, in
  // one transaction. The round id is its first movement's.
  LedgerResult Settle(long long player, long long stake, long long win, std::string_view game,
                      std::string_view note, long long* balance, long long* roundId);

  // A round kept open across requests (a card game's hand): each step pays the winnings and takes
  // the stake of this step and saves the round's state, all in one transaction. The step applies
  // only while the saved state is still `before` (empty: no round saved), else Conflict, so two
  // requests of one player never both act on one state. `after` empty forgets the round.
  // The stake must be covered by the balance before the winnings come in. Implemented in
  // LedgerRounds.cpp.
  LedgerResult RoundStep(long long player, std::string_view game, std::string_view before,
                         std::string_view after, long long stake, long long win, std::string_view note,
                         long long* balance);
  // A movement between two accounts that a round step makes besides its stake and winnings.
  struct Move {
    long long from, to, amount;
  };
  // RoundStep with further movements in the same transaction, after the stake and before the
  // winnings (a side bet's share into the jackpot, the jackpot won).
  LedgerResult RoundStep(long long player, std::string_view game, std::string_view before,
                         std::string_view after, long long stake, long long win, std::string_view note,
                         long long* balance, const std::vector<Move>& also);
  // The saved state of the player's round of a game; empty when none.
  bool SavedRound(long long player, std::string_view game, std::string* state);

  // The newest movements of an account, newest first.
  std::vector<Movement> Movements(long long account, int limit);
  bool HasMovement(long long id, Movement* out = nullptr);

  // Commits made so far by this process (several requests' work may share one).
  long long Commits() const { return commits_; }

  struct Books {
    long long players = 0, house = 0, bank = 0;  // balances by kind
    long long movements = 0;
    bool balanced = false;  // every balance equals its entries, and all sum to 0
  };
  Books Totals();

  // Messages from players ("contact", "saf"): kept for the operator, never sent on.
  bool RecordMessage(std::string_view kind, std::string_view user, bool verified, std::string_view body);

 private:
  struct Conn;
  Conn* Acquire();
  void Release(Conn* c);
  Conn* Writer();
  class Use;
  LedgerResult MoveLocked(Conn& c, long long from, long long to, long long amount, std::string_view kind,
                          std::string_view note, long long* id);

  // Every write runs here. Callers that wait while a commit is under way join the next one:
  // each caller's work in a savepoint of its own, one transaction and one commit for them all,
  // and each caller returns only after that commit.
  LedgerResult Write(const std::function<LedgerResult(Conn&)>& work);
  struct Job;
  void WriteBatch(const std::vector<Job*>& batch);

  std::string path_;
  bool fullSync_ = true;
  int passwordRounds_ = kPasswordRounds;
  std::mutex poolMutex_;
  std::vector<Conn*> pool_;
  std::vector<Conn*> all_;
  std::mutex writeMutex_;  // one transaction at a time inside the process; busy_timeout between processes
  Conn* writer_ = nullptr;  // under writeMutex_
  std::mutex queueMutex_;
  std::vector<Job*> queue_;
  bool writing_ = false;

  // The log is copied into the database and started again by a thread of its own as it fills or
  // the ledger goes quiet, and by the writer whose commit takes it past kLogPages; never by a reader.
  void Checkpoints();
  // wait: for a checkpoint that is copying already, else none is made.
  bool Checkpoint(Conn& c, bool wait);
  std::atomic<int> logPages_{0};
  std::atomic<long long> commits_{0};
  std::atomic<bool> checkpointAsked_{false};  // the log is half full
  std::mutex checkpointMutex_;
  // One checkpoint at a time: a second one fails at once while the first copies, and the log
  // would grow past its bound.
  std::mutex copyMutex_;
  std::condition_variable checkpointWake_;
  bool stopping_ = false;
  std::thread checkpointer_;
};

const char* ToString(LedgerResult r);

}  // namespace casino::server
