#pragma once
// The ledger's database connections, shared by the files that implement Ledger (Ledger.cpp,
// LedgerRounds.cpp). Not for use outside the ledger.
#include <semaphore.h>
#include <sqlite3.h>

#include <cerrno>

#include <condition_variable>
#include <string>
#include <string_view>
#include <unordered_map>

#include "outside/server/src/Ledger.h"

namespace casino::server {

struct Ledger::Conn {
  sqlite3* db = nullptr;
  std::unordered_map<const char*, sqlite3_stmt*> stmts;

  // A prepared statement kept for the connection's life, reset and unbound.
  sqlite3_stmt* Stmt(const char* sql) {
    auto it = stmts.find(sql);
    if (it != stmts.end()) {
      sqlite3_reset(it->second);
      sqlite3_clear_bindings(it->second);
      return it->second;
    }
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) return nullptr;
    stmts.emplace(sql, s);
    return s;
  }
  bool Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
  // A statement without parameters or rows (BEGIN, COMMIT, SAVEPOINT), kept prepared.
  bool Run(const char* sql) {
    sqlite3_stmt* s = Stmt(sql);
    if (!s) return false;
    bool ok = sqlite3_step(s) == SQLITE_DONE;
    sqlite3_reset(s);
    return ok;
  }
  ~Conn() {
    for (auto& [sql, s] : stmts) sqlite3_finalize(s);
    sqlite3_close_v2(db);
  }
};

// A connection borrowed from the pool for one operation.
class Ledger::Use {
 public:
  explicit Use(Ledger& l) : l_(l), c_(l.Acquire()) {}
  ~Use() {
    if (c_) l_.Release(c_);
  }
  Conn* operator->() { return c_; }
  Conn& operator*() { return *c_; }
  explicit operator bool() const { return c_ != nullptr; }

 private:
  Ledger& l_;
  Conn* c_;
};

// One caller's work waiting for the next commit (Ledger::Write). It is woken once, through a
// semaphore, which its poster may still touch after the waiter has gone on and freed it.
struct Ledger::Job {
  enum class State { Waiting, Lead, Done };
  const std::function<LedgerResult(Conn&)>* work = nullptr;
  LedgerResult result = LedgerResult::Failed;
  State state = State::Waiting;
  sem_t posted;
  Job() { sem_init(&posted, 0, 0); }
  ~Job() { sem_destroy(&posted); }
  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;
  void Post(State s) {
    state = s;
    sem_post(&posted);
  }
  void Wait() {
    while (sem_wait(&posted) != 0 && errno == EINTR) {
    }
  }
};

namespace ledgerdb {

// An account's newest movements: the newest of those it paid and of those it received, each
// read backwards along its index, so the cost is the limit's and not the account's history.
inline constexpr const char* kRecentMovementsSql =
    "SELECT id, at, from_id, to_id, amount, kind, note FROM ("
    "SELECT * FROM (SELECT * FROM movements WHERE from_id = ?1 ORDER BY id DESC LIMIT ?2) UNION ALL "
    "SELECT * FROM (SELECT * FROM movements WHERE to_id = ?1 ORDER BY id DESC LIMIT ?2)) "
    "ORDER BY id DESC LIMIT ?2";

inline void BindText(sqlite3_stmt* s, int i, std::string_view t) {
  sqlite3_bind_text(s, i, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
}
inline void BindBlob(sqlite3_stmt* s, int i, const std::string& b) {
  sqlite3_bind_blob(s, i, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
}
inline std::string Column(sqlite3_stmt* s, int i) {
  const void* p = sqlite3_column_blob(s, i);
  int n = sqlite3_column_bytes(s, i);
  return p ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string();
}

}  // namespace ledgerdb
}  // namespace casino::server
