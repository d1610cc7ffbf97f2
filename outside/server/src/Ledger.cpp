#include "outside/server/src/Ledger.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <unordered_map>

#include "outside/server/src/LedgerDb.h"
#include "outside/server/src/Random.h"

namespace casino::server {
namespace {

constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;

const char* const kSchema = R"(
CREATE TABLE IF NOT EXISTS accounts(
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE COLLATE NOCASE,
  salt BLOB NOT NULL,
  hash BLOB NOT NULL,
  iterations INTEGER NOT NULL,
  email TEXT NOT NULL DEFAULT '',
  balance INTEGER NOT NULL DEFAULT 0,
  card_status INTEGER NOT NULL DEFAULT 0,
  payout TEXT NOT NULL DEFAULT '',
  kind INTEGER NOT NULL DEFAULT 0,
  created INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS movements(
  id INTEGER PRIMARY KEY,
  at INTEGER NOT NULL,
  from_id INTEGER NOT NULL REFERENCES accounts(id),
  to_id INTEGER NOT NULL REFERENCES accounts(id),
  amount INTEGER NOT NULL CHECK(amount > 0),
  kind TEXT NOT NULL,
  note TEXT NOT NULL DEFAULT '');
CREATE INDEX IF NOT EXISTS movements_from ON movements(from_id);
CREATE INDEX IF NOT EXISTS movements_to ON movements(to_id);
CREATE TABLE IF NOT EXISTS rounds(
  account INTEGER NOT NULL REFERENCES accounts(id),
  game TEXT NOT NULL,
  state TEXT NOT NULL,
  at INTEGER NOT NULL,
  PRIMARY KEY(account, game));
CREATE TABLE IF NOT EXISTS messages(
  id INTEGER PRIMARY KEY,
  at INTEGER NOT NULL,
  kind TEXT NOT NULL,
  user TEXT NOT NULL,
  verified INTEGER NOT NULL,
  body TEXT NOT NULL);
INSERT OR IGNORE INTO accounts(id, name, salt, hash, iterations, kind, created)
  VALUES (1, '~house', x'', x'', 0, 1, 0), (2, '~bank', x'', x'', 0, 2, 0), (3, '~jackpot', x'', x'', 0, 1, 0);
)";

std::string Hash(std::string_view password, const std::string& salt, int iterations) {
  unsigned char out[kHashBytes];
  PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                    reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                    iterations, EVP_sha256(), sizeof out, out);
  return std::string(reinterpret_cast<char*>(out), sizeof out);
}

long long Now() { return static_cast<long long>(std::time(nullptr)); }

}  // namespace

using namespace ledgerdb;

namespace {

const char* const kAccountColumns = "id, name, email, balance, card_status, payout, kind";

void ReadAccount(sqlite3_stmt* s, Account* out) {
  out->id = sqlite3_column_int64(s, 0);
  out->name = Column(s, 1);
  out->email = Column(s, 2);
  out->balance = sqlite3_column_int64(s, 3);
  out->cardStatus = sqlite3_column_int(s, 4);
  out->payout = Column(s, 5);
  out->kind = sqlite3_column_int(s, 6);
}

}  // namespace

Ledger::~Ledger() {
  {
    std::lock_guard<std::mutex> lock(checkpointMutex_);
    stopping_ = true;
  }
  checkpointWake_.notify_all();
  if (checkpointer_.joinable()) checkpointer_.join();
  for (Conn* c : all_) delete c;
}

void Ledger::Checkpoints() {
  std::unique_lock<std::mutex> lock(checkpointMutex_);
  long long lastCommits = commits_;
  int quiet = 0;
  while (!stopping_) {
    checkpointWake_.wait_for(lock, std::chrono::milliseconds(100), [this] { return stopping_ || checkpointAsked_; });
    if (stopping_) break;
    bool asked = checkpointAsked_.exchange(false);
    // Half the bound (a writer asks), a quarter, or a log left behind by a ledger that went quiet.
    long long now = commits_;
    quiet = now == lastCommits ? quiet + 1 : 0;
    lastCommits = now;
    if (!asked && logPages_ < kLogPages / 4 && !(logPages_ > 0 && quiet >= 5)) continue;
    lock.unlock();
    bool restarted = false;
    {
      Use c(*this);
      if (c) {
        // Most of the log is copied, and the copy made durable, while writers go on; the rest,
        // and the restart of the log, between two commits.
        {
          std::lock_guard<std::mutex> copy(copyMutex_);
          // Each pass copies what came during the one before, so that little is left for the
          // writers to wait for.
          for (int pass = 0, log = 0, copied = 0; pass < 3; ++pass)
            if (sqlite3_wal_checkpoint_v2(c->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &copied) != SQLITE_OK ||
                log - copied < 16 || logPages_ > kLogPages)
              break;
          sqlite3_file* file = nullptr;
          if (sqlite3_file_control(c->db, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file &&
              file->pMethods)
            file->pMethods->xSync(file, SQLITE_SYNC_NORMAL);
        }
        std::lock_guard<std::mutex> write(writeMutex_);
        restarted = Checkpoint(*c, true);
      }
    }
    lock.lock();
    // A log held back (by a reader of another process) is tried again at the next tick.
    if (!restarted) checkpointWake_.wait_for(lock, std::chrono::milliseconds(100), [this] { return stopping_; });
  }
}

namespace {

// A restarting checkpoint waits for the readers that still use the log: they hold it for a
// moment only, so it waits in short steps, and gives up after about 20 ms.
int BrieflyBusy(void*, int count) {
  if (count >= 200) return 0;
  std::this_thread::sleep_for(std::chrono::microseconds(100));
  return 1;
}

}  // namespace

// Copies the whole log into the database, so that the next commit writes it again from its
// start (the file keeps its size, within journal_size_limit); called with writeMutex_ held, so
// no writer of this process waits behind it. A reader of another process that holds the log
// back is waited for only briefly: the next checkpoint tries again.
bool Ledger::Checkpoint(Conn& c, bool wait) {
  std::unique_lock<std::mutex> copy(copyMutex_, std::defer_lock);
  if (wait) copy.lock();
  else if (!copy.try_lock()) return false;
  sqlite3_busy_handler(c.db, BrieflyBusy, nullptr);
  bool restarted = sqlite3_wal_checkpoint_v2(c.db, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr) == SQLITE_OK;
  if (restarted) logPages_ = 0;
  sqlite3_busy_timeout(c.db, 10000);
  return restarted;
}

Ledger::Conn* Ledger::Acquire() {
  {
    std::lock_guard<std::mutex> lock(poolMutex_);
    if (!pool_.empty()) {
      Conn* c = pool_.back();
      pool_.pop_back();
      return c;
    }
  }
  auto* c = new Conn;
  if (sqlite3_open_v2(path_.c_str(), &c->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    delete c;
    return nullptr;
  }
  sqlite3_busy_timeout(c->db, 10000);
  c->Exec("PRAGMA foreign_keys=ON");
  c->Exec(fullSync_ ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
  c->Exec("PRAGMA wal_autocheckpoint=0");
  c->Exec("PRAGMA journal_size_limit=4194304");
  // After each commit: how many pages the log holds now.
  sqlite3_wal_hook(
      c->db,
      [](void* self, sqlite3*, const char*, int pages) {
        static_cast<Ledger*>(self)->logPages_ = pages;
        return SQLITE_OK;
      },
      this);
  std::lock_guard<std::mutex> lock(poolMutex_);
  all_.push_back(c);
  return c;
}

// The connection every write goes through (with writeMutex_ held): its cache of the pages it
// wrote stays valid from one transaction to the next, as no other connection of this process
// writes.
Ledger::Conn* Ledger::Writer() {
  if (!writer_) writer_ = Acquire();
  return writer_;
}

void Ledger::Release(Conn* c) {
  std::lock_guard<std::mutex> lock(poolMutex_);
  pool_.push_back(c);
}

bool Ledger::Open(const std::string& path, bool fullSync, std::string& error) {
  // SQLite's count of the memory it holds takes a global lock around every allocation, which all
  // connections then share; nothing here reads the count. (Refused, harmlessly, once SQLite is
  // in use.)
  static std::once_flag quiet;
  std::call_once(quiet, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
  path_ = path;
  fullSync_ = fullSync;
  // Balances, names and password hashes: for the server's user alone. The log and its index
  // take the database's permissions when SQLite makes them; older ones are narrowed too.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = "cannot open the ledger " + path;
    return false;
  }
  ::close(fd);
  for (const char* suffix : {"", "-wal", "-shm"}) ::chmod((path + suffix).c_str(), 0600);
  Use c(*this);
  if (!c) {
    error = "cannot open the ledger " + path;
    return false;
  }
  char* msg = nullptr;
  std::lock_guard<std::mutex> lock(writeMutex_);
  if (sqlite3_exec(c->db, "PRAGMA journal_mode=WAL", nullptr, nullptr, &msg) != SQLITE_OK ||
      sqlite3_exec(c->db, kSchema, nullptr, nullptr, &msg) != SQLITE_OK) {
    error = std::string("ledger ") + path + ": " + (msg ? msg : sqlite3_errmsg(c->db));
    sqlite3_free(msg);
    return false;
  }
  if (!checkpointer_.joinable()) checkpointer_ = std::thread([this] { Checkpoints(); });
  return true;
}

LedgerResult Ledger::CreateAccount(std::string_view name, std::string_view password, std::string_view email,
                                   long long* id) {
  if (name.empty() || name.front() == '~') return LedgerResult::Invalid;
  std::string salt(kSaltBytes, '\0');
  RandomBytes(salt.data(), salt.size());
  int rounds = passwordRounds_;
  std::string hash = Hash(password, salt, rounds);
  return Write([&](Conn& c) {
    sqlite3_stmt* s = c.Stmt(
        "INSERT INTO accounts(name, salt, hash, iterations, email, created) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    if (!s) return LedgerResult::Failed;
    BindText(s, 1, name);
    BindBlob(s, 2, salt);
    BindBlob(s, 3, hash);
    sqlite3_bind_int(s, 4, rounds);
    BindText(s, 5, email);
    sqlite3_bind_int64(s, 6, Now());
    int rc = sqlite3_step(s);
    if (rc == SQLITE_CONSTRAINT) return LedgerResult::Exists;
    if (rc != SQLITE_DONE) return LedgerResult::Failed;
    if (id) *id = sqlite3_last_insert_rowid(c.db);
    return LedgerResult::Ok;
  });
}

LedgerResult Ledger::CheckPassword(std::string_view name, std::string_view password, Account* out) {
  std::string salt, hash;
  int iterations = 0;
  Account a;
  {
    Use c(*this);
    if (!c) return LedgerResult::Failed;
    static const std::string sql =
        std::string("SELECT ") + kAccountColumns + ", salt, hash, iterations FROM accounts WHERE name = ?1 AND kind = 0";
    sqlite3_stmt* s = c->Stmt(sql.c_str());
    if (!s) return LedgerResult::Failed;
    BindText(s, 1, name);
    int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE) {
      // Spend the same time as for a real account, so a name cannot be told from a password.
      Hash(password, std::string(kSaltBytes, '\0'), passwordRounds_);
      return LedgerResult::NoAccount;
    }
    if (rc != SQLITE_ROW) return LedgerResult::Failed;
    ReadAccount(s, &a);
    salt = Column(s, 7);
    hash = Column(s, 8);
    iterations = sqlite3_column_int(s, 9);
    sqlite3_reset(s);
  }
  std::string got = Hash(password, salt, iterations);
  if (got.size() != hash.size() || CRYPTO_memcmp(got.data(), hash.data(), got.size()) != 0)
    return LedgerResult::WrongPassword;
  if (iterations < passwordRounds_) {
    // A hash of an older, weaker work factor is made again now that the password is known.
    int rounds = passwordRounds_;
    RandomBytes(salt.data(), salt.size());
    std::string stronger = Hash(password, salt, rounds);
    Write([&](Conn& c) {
      sqlite3_stmt* s = c.Stmt("UPDATE accounts SET salt = ?2, hash = ?3, iterations = ?4 WHERE id = ?1 AND hash = ?5");
      if (!s) return LedgerResult::Failed;
      sqlite3_bind_int64(s, 1, a.id);
      BindBlob(s, 2, salt);
      BindBlob(s, 3, stronger);
      sqlite3_bind_int(s, 4, rounds);
      BindBlob(s, 5, hash);
      return sqlite3_step(s) == SQLITE_DONE ? LedgerResult::Ok : LedgerResult::Failed;
    });
  }
  if (out) *out = std::move(a);
  return LedgerResult::Ok;
}

bool Ledger::Find(std::string_view name, Account* out) {
  Use c(*this);
  if (!c) return false;
  static const std::string sql = std::string("SELECT ") + kAccountColumns + " FROM accounts WHERE name = ?1";
  sqlite3_stmt* s = c->Stmt(sql.c_str());
  if (!s) return false;
  BindText(s, 1, name);
  bool found = sqlite3_step(s) == SQLITE_ROW;
  if (found && out) ReadAccount(s, out);
  sqlite3_reset(s);
  return found;
}

bool Ledger::Get(long long id, Account* out) {
  Use c(*this);
  if (!c) return false;
  static const std::string sql = std::string("SELECT ") + kAccountColumns + " FROM accounts WHERE id = ?1";
  sqlite3_stmt* s = c->Stmt(sql.c_str());
  if (!s) return false;
  sqlite3_bind_int64(s, 1, id);
  bool found = sqlite3_step(s) == SQLITE_ROW;
  if (found && out) ReadAccount(s, out);
  sqlite3_reset(s);
  return found;
}

bool Ledger::SetCardStatus(long long id, int status) {
  return Write([&](Conn& c) {
    sqlite3_stmt* s = c.Stmt("UPDATE accounts SET card_status = ?2 WHERE id = ?1 AND kind = 0");
    if (!s) return LedgerResult::Failed;
    sqlite3_bind_int64(s, 1, id);
    sqlite3_bind_int(s, 2, status);
    return sqlite3_step(s) == SQLITE_DONE && sqlite3_changes(c.db) == 1 ? LedgerResult::Ok : LedgerResult::NoAccount;
  }) == LedgerResult::Ok;
}

bool Ledger::SetPayout(long long id, std::string_view payout) {
  return Write([&](Conn& c) {
    sqlite3_stmt* s = c.Stmt("UPDATE accounts SET payout = ?2 WHERE id = ?1 AND kind = 0");
    if (!s) return LedgerResult::Failed;
    sqlite3_bind_int64(s, 1, id);
    BindText(s, 2, payout);
    return sqlite3_step(s) == SQLITE_DONE && sqlite3_changes(c.db) == 1 ? LedgerResult::Ok : LedgerResult::NoAccount;
  }) == LedgerResult::Ok;
}

// One entry and both balances, inside the caller's transaction.
LedgerResult Ledger::MoveLocked(Conn& c, long long from, long long to, long long amount, std::string_view kind,
                                std::string_view note, long long* id) {
  if (amount <= 0 || from == to) return LedgerResult::Invalid;
  // A player's balance is checked in the statement that takes the money.
  sqlite3_stmt* take =
      c.Stmt("UPDATE accounts SET balance = balance - ?2 WHERE id = ?1 AND (kind != 0 OR balance >= ?2)");
  if (!take) return LedgerResult::Failed;
  sqlite3_bind_int64(take, 1, from);
  sqlite3_bind_int64(take, 2, amount);
  if (sqlite3_step(take) != SQLITE_DONE) return LedgerResult::Failed;
  if (sqlite3_changes(c.db) != 1) {
    sqlite3_stmt* s = c.Stmt("SELECT 1 FROM accounts WHERE id = ?1");
    if (!s) return LedgerResult::Failed;
    sqlite3_bind_int64(s, 1, from);
    bool exists = sqlite3_step(s) == SQLITE_ROW;
    sqlite3_reset(s);
    return exists ? LedgerResult::Insufficient : LedgerResult::NoAccount;
  }
  sqlite3_stmt* give = c.Stmt("UPDATE accounts SET balance = balance + ?2 WHERE id = ?1");
  if (!give) return LedgerResult::Failed;
  sqlite3_bind_int64(give, 1, to);
  sqlite3_bind_int64(give, 2, amount);
  if (sqlite3_step(give) != SQLITE_DONE || sqlite3_changes(c.db) != 1) return LedgerResult::NoAccount;
  sqlite3_stmt* ins =
      c.Stmt("INSERT INTO movements(at, from_id, to_id, amount, kind, note) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
  if (!ins) return LedgerResult::Failed;
  sqlite3_bind_int64(ins, 1, Now());
  sqlite3_bind_int64(ins, 2, from);
  sqlite3_bind_int64(ins, 3, to);
  sqlite3_bind_int64(ins, 4, amount);
  BindText(ins, 5, kind);
  BindText(ins, 6, note);
  if (sqlite3_step(ins) != SQLITE_DONE) return LedgerResult::Failed;
  if (id) *id = sqlite3_last_insert_rowid(c.db);
  return LedgerResult::Ok;
}

LedgerResult Ledger::Write(const std::function<LedgerResult(Conn&)>& work) {
  Job job;
  job.work = &work;
  bool lead = false;
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(&job);
    lead = !writing_;
    writing_ = true;
  }
  // Woken once: either the work is committed, or this caller commits for everyone waiting now.
  if (!lead) {
    job.Wait();
    if (job.state == Job::State::Done) return job.result;
  }
  std::vector<Job*> batch;
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    batch.swap(queue_);
  }
  WriteBatch(batch);
  Job* next = nullptr;
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    if (queue_.empty()) writing_ = false;
    else next = queue_.front();
  }
  // The first of those who came meanwhile commits next, while this one wakes its batch.
  if (next) next->Post(Job::State::Lead);
  for (Job* j : batch)
    if (j != &job) j->Post(Job::State::Done);
  return job.result;
}

void Ledger::WriteBatch(const std::vector<Job*>& batch) {
  for (Job* j : batch) j->result = LedgerResult::Failed;
  std::lock_guard<std::mutex> lock(writeMutex_);
  Conn* c = Writer();
  if (!c || !c->Run("BEGIN IMMEDIATE")) return;
  bool one = batch.size() == 1;
  bool any = false;
  for (Job* j : batch) {
    // A caller whose work fails takes back its own changes only.
    if (!one && !c->Run("SAVEPOINT step")) continue;
    j->result = (*j->work)(*c);
    if (!one) {
      if (j->result != LedgerResult::Ok) c->Run("ROLLBACK TO step");
      c->Run("RELEASE step");
    }
    any = any || j->result == LedgerResult::Ok;
  }
  if (!any || !c->Run("COMMIT")) {
    c->Exec("ROLLBACK");
    for (Job* j : batch)
      if (j->result == LedgerResult::Ok) j->result = LedgerResult::Failed;
    return;
  }
  ++commits_;
  if (logPages_ > kLogPages) {
    // Unless the checkpoint thread is copying already: it restarts the log right after.
    Checkpoint(*c, false);
  } else if (logPages_ >= kLogPages / 2 && !checkpointAsked_.exchange(true)) {
    std::lock_guard<std::mutex> wake(checkpointMutex_);
    checkpointWake_.notify_one();
  }
}

LedgerResult Ledger::Transfer(long long from, long long to, long long amount, std::string_view kind,
                              std::string_view note, long long* movementId) {
  return Write([&](Conn& c) { return MoveLocked(c, from, to, amount, kind, note, movementId); });
}

LedgerResult Ledger::Settle(long long player, long long stake, long long win, std::string_view game,
                            std::string_view note, long long* balance, long long* roundId) {
  if (stake < 0 || win < 0) return LedgerResult::Invalid;
  return Write([&](Conn& c) {
    LedgerResult r = LedgerResult::Ok;
    long long first = 0, second = 0;
    if (stake > 0) r = MoveLocked(c, player, kHouse, stake, game, note, &first);
    if (r == LedgerResult::Ok && win > 0) r = MoveLocked(c, kHouse, player, win, game, note, &second);
    if (r != LedgerResult::Ok) return r;
    sqlite3_stmt* s = c.Stmt("SELECT balance FROM accounts WHERE id = ?1 AND kind = 0");
    sqlite3_bind_int64(s, 1, player);
    if (sqlite3_step(s) != SQLITE_ROW) r = LedgerResult::NoAccount;
    else if (balance) *balance = sqlite3_column_int64(s, 0);
    sqlite3_reset(s);
    if (roundId) *roundId = first ? first : second;
    return r;
  });
}

std::vector<Movement> Ledger::Movements(long long account, int limit) {
  std::vector<Movement> out;
  Use c(*this);
  if (!c) return out;
  sqlite3_stmt* s = c->Stmt(kRecentMovementsSql);
  if (!s) return out;
  sqlite3_bind_int64(s, 1, account);
  sqlite3_bind_int(s, 2, limit);
  while (sqlite3_step(s) == SQLITE_ROW) {
    Movement m;
    m.id = sqlite3_column_int64(s, 0);
    m.at = sqlite3_column_int64(s, 1);
    m.from = sqlite3_column_int64(s, 2);
    m.to = sqlite3_column_int64(s, 3);
    m.amount = sqlite3_column_int64(s, 4);
    m.kind = Column(s, 5);
    m.note = Column(s, 6);
    out.push_back(std::move(m));
  }
  sqlite3_reset(s);
  return out;
}

bool Ledger::HasMovement(long long id, Movement* out) {
  Use c(*this);
  if (!c) return false;
  sqlite3_stmt* s = c->Stmt("SELECT id, at, from_id, to_id, amount, kind, note FROM movements WHERE id = ?1");
  if (!s) return false;
  sqlite3_bind_int64(s, 1, id);
  bool found = sqlite3_step(s) == SQLITE_ROW;
  if (found && out) {
    out->id = sqlite3_column_int64(s, 0);
    out->at = sqlite3_column_int64(s, 1);
    out->from = sqlite3_column_int64(s, 2);
    out->to = sqlite3_column_int64(s, 3);
    out->amount = sqlite3_column_int64(s, 4);
    out->kind = Column(s, 5);
    out->note = Column(s, 6);
  }
  sqlite3_reset(s);
  return found;
}

Ledger::Books Ledger::Totals() {
  Books b;
  Use c(*this);
  if (!c) return b;
  // One read transaction, so the sums see one state of the books.
  c->Exec("BEGIN");
  sqlite3_stmt* s = c->Stmt("SELECT kind, SUM(balance) FROM accounts GROUP BY kind");
  while (s && sqlite3_step(s) == SQLITE_ROW) {
    long long sum = sqlite3_column_int64(s, 1);
    switch (sqlite3_column_int(s, 0)) {
      case 0: b.players = sum; break;
      case 1: b.house = sum; break;
      default: b.bank += sum; break;
    }
  }
  if (s) sqlite3_reset(s);
  s = c->Stmt("SELECT COUNT(*) FROM movements");
  if (s && sqlite3_step(s) == SQLITE_ROW) b.movements = sqlite3_column_int64(s, 0);
  if (s) sqlite3_reset(s);
  // Accounts whose balance differs from what their entries add up to.
  s = c->Stmt(
      "SELECT COUNT(*) FROM accounts a WHERE a.balance != "
      "COALESCE((SELECT SUM(amount) FROM movements WHERE to_id = a.id), 0) - "
      "COALESCE((SELECT SUM(amount) FROM movements WHERE from_id = a.id), 0)");
  long long wrong = -1;
  if (s && sqlite3_step(s) == SQLITE_ROW) wrong = sqlite3_column_int64(s, 0);
  if (s) sqlite3_reset(s);
  c->Exec("COMMIT");
  b.balanced = wrong == 0 && b.players + b.house + b.bank == 0;
  return b;
}

bool Ledger::RecordMessage(std::string_view kind, std::string_view user, bool verified, std::string_view body) {
  return Write([&](Conn& c) {
    sqlite3_stmt* s = c.Stmt("INSERT INTO messages(at, kind, user, verified, body) VALUES (?1, ?2, ?3, ?4, ?5)");
    if (!s) return LedgerResult::Failed;
    sqlite3_bind_int64(s, 1, Now());
    BindText(s, 2, kind);
    BindText(s, 3, user);
    sqlite3_bind_int(s, 4, verified ? 1 : 0);
    BindText(s, 5, body);
    return sqlite3_step(s) == SQLITE_DONE ? LedgerResult::Ok : LedgerResult::Failed;
  }) == LedgerResult::Ok;
}

std::string UtcTime(long long seconds) {
  char when[32];
  time_t t = static_cast<time_t>(seconds);
  struct tm tm {};
  gmtime_r(&t, &tm);
  strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &tm);
  return when;
}

const char* ToString(LedgerResult r) {
  switch (r) {
    case LedgerResult::Ok: return "ok";
    case LedgerResult::NoAccount: return "no such account";
    case LedgerResult::WrongPassword: return "wrong password";
    case LedgerResult::Insufficient: return "not enough money";
    case LedgerResult::Exists: return "the account exists";
    case LedgerResult::Invalid: return "invalid";
    case LedgerResult::Failed: return "database failure";
    case LedgerResult::Conflict: return "changed meanwhile";
  }
  return "?";
}

}  // namespace casino::server
