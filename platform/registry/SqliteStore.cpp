// The file store: one SQLite database shared by every process of the installation.
//
// WAL lets readers run beside a writer; every change is one BEGIN IMMEDIATE transaction,
// so a writer takes the lock before it reads what it is about to change and two writers
// never deadlock on an upgrade. Contention waits in SQLite's busy handler; the rare busy
// results that handler does not cover (a snapshot gone stale, recovery) restart the call,
// so callers never see them. Names and data are blobs: bytes above 127 stay as they are.
#include <sqlite3.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/registry/Backends.h"

namespace platform::registry {

namespace {

// One wait in the busy handler. Run and Prepare restart on top of it, so a call outlives a single
// timeout: a lock held for 12 s costs about two failed waits and succeeds in the third.
constexpr int kBusyTimeoutMs = 5000;
// Compared only after an attempt has failed, so a call can overrun it by its last wait: an attempt
// begun at 59 s may still spend about 5 s in the busy handler.
constexpr auto kGiveUpAfter = std::chrono::seconds(60);
constexpr int kApplicationId = 0x43524547;  // marks the file as a registry
constexpr int kSchemaVersion = 1;

// Every statement leaves existing rows alone, so the script can run at each opening.
// UNIQUE(parent, fold) makes two spellings one key, and its index serves Child and the order in
// EnumKey. AUTOINCREMENT keeps a deleted key's id from being given out again; without it a stale
// handle could land on a newer key. The root gets id 1, which must match kRootKey, and parent 0,
// an id no key has.
const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS keys("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, parent INTEGER NOT NULL,"
    " name BLOB NOT NULL, fold BLOB NOT NULL, UNIQUE(parent, fold));"
    "CREATE TABLE IF NOT EXISTS vals("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, key INTEGER NOT NULL,"
    " name BLOB NOT NULL, fold BLOB NOT NULL, type INTEGER NOT NULL, data BLOB NOT NULL,"
    " UNIQUE(key, fold));"
    "CREATE INDEX IF NOT EXISTS vals_order ON vals(key, id);"
    "INSERT OR IGNORE INTO keys(id, parent, name, fold) VALUES(1, 0, x'', x'');";

// Extended codes carry the primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
// 0xFF is 5, SQLITE_BUSY.
bool IsBusy(int rc) { return (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED; }

// A statement in use: bound on the way in, reset on the way out.
class Statement {
 public:
  // Null stands for a failed prepare; check ok() before Bind or Step.
  Statement(sqlite3_stmt* stmt) : stmt_(stmt) {}
  // A SELECT left on its row would keep the read transaction alive past COMMIT, and a cached
  // statement cannot be bound again until it is reset. Clearing the bindings drops the pointers
  // into the caller's buffers.
  ~Statement() {
    if (stmt_) {
      sqlite3_reset(stmt_);
      sqlite3_clear_bindings(stmt_);
    }
  }
  // A copy would reset the shared statement when it dies, under the one still in use. Use can
  // still return by value because C++17 builds the result in place.
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return stmt_ != nullptr; }
  // Parameters count from 1, while the columns in Int and Blob count from 0.
  Statement& Bind(int i, std::int64_t v) {
    sqlite3_bind_int64(stmt_, i, v);
    return *this;
  }
  // SQLITE_STATIC makes SQLite keep the pointer without copying, so the bytes must stay alive
  // until the last Step.
  Statement& Bind(int i, std::string_view v) {
    // A zero-length blob must still be a blob, not NULL.
    sqlite3_bind_blob64(stmt_, i, v.empty() ? "" : v.data(), v.size(), SQLITE_STATIC);
    return *this;
  }
  int Step() { return sqlite3_step(stmt_); }
  std::int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }
  // The pointer is fetched before the size, the order SQLite asks for. A zero-length blob comes
  // back as a null pointer and becomes an empty string.
  std::string Blob(int col) const {
    const void* p = sqlite3_column_blob(stmt_, col);
    int n = sqlite3_column_bytes(stmt_, col);
    return p ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string();
  }

 private:
  // Borrowed from the store's cache, which finalizes it.
  sqlite3_stmt* stmt_;
};

// The outcome of one attempt: an SQLite failure restarts (busy) or fails the call,
// otherwise result is the registry's answer.
struct Outcome {
  int sqlite = SQLITE_OK;
  // Counts only while sqlite is SQLITE_OK. ERROR_FILE_NOT_FOUND, for instance, is a valid answer
  // here, and its transaction is committed like that of a success.
  LONG result = ERROR_SUCCESS;
};
Outcome Failed(int rc) { return Outcome{rc, ERROR_REGISTRY_IO_FAILED}; }
Outcome Answer(LONG result) { return Outcome{SQLITE_OK, result}; }

// One connection, its prepared statements and the mutex that guards both. Each public method
// passes its work to Run as a body; Use, Exists, Child and Walk expect to be called inside such a
// body. A body must not call a public method: the mutex is not recursive and SQLite does not nest
// BEGIN.
class SqliteStore final : public Store {
 public:
  explicit SqliteStore(sqlite3* db) : db_(db) {}
  // Statements go first, because sqlite3_close refuses a connection that still has unfinalized
  // ones.
  ~SqliteStore() override {
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    sqlite3_close(db_);
  }

  // Sets the connection up and makes sure the file holds a registry.
  bool Prepare(std::string& error) {
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    sqlite3_extended_result_codes(db_, 1);
    auto deadline = std::chrono::steady_clock::now() + kGiveUpAfter;
    for (;;) {
      int rc = Setup(error);
      if (rc == SQLITE_OK) return true;
      // Setup leaves no transaction open when it fails, so a busy result can simply start it again
      // from the top.
      if (!IsBusy(rc) || std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  // The whole walk reads one snapshot, so a deletion by another process cannot fall between two
  // segments. The out id is written only when every segment was found.
  LONG Open(KeyId parent, const Path& path, KeyId& out) override {
    return Run(false, [&]() -> Outcome { return Walk(parent, path, out); });
  }

  // Follows the path and adds what is missing. For A\B\C with only A present, Child finds A, B is
  // inserted below it, the lookup of C below the new B misses, and C is inserted too. An empty
  // path gives the parent, with created false.
  LONG Create(KeyId parent, const Path& path, KeyId& out, bool& created) override {
    return Run(true, [&]() -> Outcome {
      // Reset inside the body, since a busy attempt may have set it before being rolled back.
      created = false;
      // No foreign key protects the parent column, so inserting below a deleted key would succeed
      // and leave an unreachable row.
      Outcome o = Exists(parent);
      if (o.sqlite != SQLITE_OK || o.result != ERROR_SUCCESS) return o;
      KeyId at = parent;
      for (std::string_view segment : path) {
        std::string fold = FoldName(segment);
        KeyId child = 0;
        o = Child(at, fold, child);
        if (o.sqlite != SQLITE_OK) return o;
        if (o.result == ERROR_SUCCESS) {
          at = child;
          continue;
        }
        Statement insert = Use("INSERT INTO keys(parent, name, fold) VALUES(?, ?, ?)");
        if (!insert.ok()) return Failed(sqlite3_errcode(db_));
        insert.Bind(1, at).Bind(2, segment).Bind(3, fold);
        if (int rc = insert.Step(); rc != SQLITE_DONE) return Failed(rc);
        // The rowid belongs to the connection; the mutex held by Run keeps another thread's insert
        // from coming in between.
        at = sqlite3_last_insert_rowid(db_);
        created = true;
      }
      out = at;
      return Answer(ERROR_SUCCESS);
    });
  }

  // The write lock is taken before the subkey check, so no other process can add a child between
  // the check and the deletion.
  LONG Delete(KeyId parent, const Path& path) override {
    return Run(true, [&]() -> Outcome {
      KeyId key = 0;
      Outcome o = Walk(parent, path, key);
      if (o.sqlite != SQLITE_OK || o.result != ERROR_SUCCESS) return o;
      {
        Statement any = Use("SELECT 1 FROM keys WHERE parent = ? LIMIT 1");
        if (!any.ok()) return Failed(sqlite3_errcode(db_));
        any.Bind(1, key);
        int rc = any.Step();
        if (rc == SQLITE_ROW) return Answer(ERROR_ACCESS_DENIED);
        if (rc != SQLITE_DONE) return Failed(rc);
      }
      // The tables are not linked by a cascade. Values left behind would stay in the file for
      // good, as their key id is not given out again.
      for (const char* sql : {"DELETE FROM vals WHERE key = ?", "DELETE FROM keys WHERE id = ?"}) {
        Statement del = Use(sql);
        if (!del.ok()) return Failed(sqlite3_errcode(db_));
        del.Bind(1, key);
        if (int rc = del.Step(); rc != SQLITE_DONE) return Failed(rc);
      }
      return Answer(ERROR_SUCCESS);
    });
  }

  // The index is a position in fold order, counted afresh on each call. Keys made or deleted
  // between two calls shift the positions after them.
  LONG EnumKey(KeyId key, DWORD index, std::string& name) override {
    return Run(false, [&]() -> Outcome {
      Outcome o = Exists(key);
      if (o.sqlite != SQLITE_OK || o.result != ERROR_SUCCESS) return o;
      Statement st = Use("SELECT name FROM keys WHERE parent = ? ORDER BY fold LIMIT 1 OFFSET ?");
      if (!st.ok()) return Failed(sqlite3_errcode(db_));
      st.Bind(1, key).Bind(2, static_cast<std::int64_t>(index));
      int rc = st.Step();
      if (rc == SQLITE_DONE) return Answer(ERROR_NO_MORE_ITEMS);
      if (rc != SQLITE_ROW) return Failed(rc);
      name = st.Blob(0);
      return Answer(ERROR_SUCCESS);
    });
  }

  // Ordering by id gives the order of first insertion. A value that is deleted and set again gets
  // a new id and moves to the end.
  LONG EnumValue(KeyId key, DWORD index, ValueEntry& out) override {
    return Run(false, [&]() -> Outcome {
      Outcome o = Exists(key);
      if (o.sqlite != SQLITE_OK || o.result != ERROR_SUCCESS) return o;
      Statement st = Use("SELECT name, type, data FROM vals WHERE key = ? ORDER BY id LIMIT 1 OFFSET ?");
      if (!st.ok()) return Failed(sqlite3_errcode(db_));
      st.Bind(1, key).Bind(2, static_cast<std::int64_t>(index));
      return ReadValue(st, ERROR_NO_MORE_ITEMS, out);
    });
  }

  LONG Query(KeyId key, std::string_view name, ValueEntry& out) override {
    std::string fold = FoldName(name);
    return Run(false, [&]() -> Outcome {
      // Asked first so that a deleted key is told apart from a missing value: ERROR_KEY_DELETED
      // against ERROR_FILE_NOT_FOUND.
      Outcome o = Exists(key);
      if (o.sqlite != SQLITE_OK || o.result != ERROR_SUCCESS) return o;
      Statement st = Use("SELECT name, type, data FROM vals WHERE key = ? AND fold = ?");
      if (!st.ok()) return Failed(sqlite3_errcode(db_));
      st.Bind(1, key).Bind(2, fold);
      return ReadValue(st, ERROR_FILE_NOT_FOUND, out);
    });
  }

  LONG Set(KeyId key, std::string_view name, DWORD type, std::string_view data) override {
    std::string fold = FoldName(name);
    return Run(true, [&]() -> Outcome {
      Outcome o = Exists(key);
      if (o.sqlite != SQLITE_OK || o.result != ERROR_SUCCESS) return o;
      {
        // An existing value keeps its name and its place in the enumeration.
        Statement update = Use("UPDATE vals SET type = ?, data = ? WHERE key = ? AND fold = ?");
        if (!update.ok()) return Failed(sqlite3_errcode(db_));
        update.Bind(1, static_cast<std::int64_t>(type)).Bind(2, data).Bind(3, key).Bind(4, fold);
        if (int rc = update.Step(); rc != SQLITE_DONE) return Failed(rc);
        // SQLite counts the rows matched, even when the new data equals the old, so zero really
        // means that the value is not there yet and must be inserted.
        if (sqlite3_changes(db_) > 0) return Answer(ERROR_SUCCESS);
      }
      Statement insert = Use("INSERT INTO vals(key, name, fold, type, data) VALUES(?, ?, ?, ?, ?)");
      if (!insert.ok()) return Failed(sqlite3_errcode(db_));
      insert.Bind(1, key).Bind(2, name).Bind(3, fold).Bind(4, static_cast<std::int64_t>(type)).Bind(5, data);
      if (int rc = insert.Step(); rc != SQLITE_DONE) return Failed(rc);
      return Answer(ERROR_SUCCESS);
    });
  }

  LONG DeleteValue(KeyId key, std::string_view name) override {
    std::string fold = FoldName(name);
    return Run(true, [&]() -> Outcome {
      Outcome o = Exists(key);
      if (o.sqlite != SQLITE_OK || o.result != ERROR_SUCCESS) return o;
      Statement del = Use("DELETE FROM vals WHERE key = ? AND fold = ?");
      if (!del.ok()) return Failed(sqlite3_errcode(db_));
      del.Bind(1, key).Bind(2, fold);
      if (int rc = del.Step(); rc != SQLITE_DONE) return Failed(rc);
      return Answer(sqlite3_changes(db_) > 0 ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
    });
  }

 private:
  // Runs several statements split by semicolons and stops at the first failure. It binds nothing,
  // so it suits fixed text only.
  int Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

  int Setup(std::string& error) {
    auto fail = [&](int rc) {
      error = sqlite3_errstr(rc);
      return rc;
    };
    // The journal mode is kept in the file: only the first opener changes it.
    {
      sqlite3_stmt* st = nullptr;
      int rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &st, nullptr);
      if (rc != SQLITE_OK) return fail(rc);
      rc = sqlite3_step(st);
      std::string mode = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "";
      sqlite3_finalize(st);
      if (rc != SQLITE_ROW) return fail(rc);
      if (mode != "wal") {
        error = "the file cannot be shared (journal mode " + mode + ")";
        return SQLITE_ERROR;
      }
    }
    // The log is reused after each checkpoint; the limit keeps a burst of writes from
    // leaving a large file behind.
    if (int rc = Exec("PRAGMA synchronous=NORMAL; PRAGMA journal_size_limit=1048576"); rc != SQLITE_OK)
      return fail(rc);
    // The mark is read under the write lock, so of two processes opening a new file the second
    // waits and then finds it marked.
    if (int rc = Exec("BEGIN IMMEDIATE"); rc != SQLITE_OK) return fail(rc);
    int rc = SQLITE_OK;
    int appId = 0;
    {
      sqlite3_stmt* st = nullptr;
      rc = sqlite3_prepare_v2(db_, "PRAGMA application_id", -1, &st, nullptr);
      if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        appId = sqlite3_column_int(st, 0);
        rc = SQLITE_OK;
      }
      sqlite3_finalize(st);
    }
    // Zero is what an unmarked file reports, a new one included; it is accepted and marked below.
    // Another program's id is refused before the schema is added.
    if (rc == SQLITE_OK && appId != 0 && appId != kApplicationId) {
      Exec("ROLLBACK");
      error = "the file is not a registry";
      return SQLITE_ERROR;
    }
    if (rc == SQLITE_OK) rc = Exec(kSchema);
    if (rc == SQLITE_OK && appId == 0) {
      std::string pragmas = "PRAGMA application_id=" + std::to_string(kApplicationId) +
                            "; PRAGMA user_version=" + std::to_string(kSchemaVersion);
      rc = Exec(pragmas.c_str());
    }
    if (rc == SQLITE_OK) rc = Exec("COMMIT");
    if (rc != SQLITE_OK) {
      // A COMMIT that fails as busy leaves the transaction open, and the next BEGIN would then
      // fail. If SQLite has already rolled back, this one's error is ignored.
      Exec("ROLLBACK");
      return fail(rc);
    }
    return SQLITE_OK;
  }

  // Cached statements, keyed by their (literal) text.
  Statement Use(const char* sql) {
    auto it = statements_.find(sql);
    if (it != statements_.end()) return Statement(it->second);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
      sqlite3_finalize(stmt);
      return Statement(nullptr);
    }
    statements_.emplace(sql, stmt);
    return Statement(stmt);
  }

  // One row of name, type and data, or `none` when there is no row.
  static Outcome ReadValue(Statement& st, LONG none, ValueEntry& out) {
    int rc = st.Step();
    if (rc == SQLITE_DONE) return Answer(none);
    if (rc != SQLITE_ROW) return Failed(rc);
    out = ValueEntry{st.Blob(0), static_cast<DWORD>(st.Int(1)), st.Blob(2)};
    return Answer(ERROR_SUCCESS);
  }

  Outcome Exists(KeyId key) {
    Statement st = Use("SELECT 1 FROM keys WHERE id = ?");
    if (!st.ok()) return Failed(sqlite3_errcode(db_));
    st.Bind(1, key);
    int rc = st.Step();
    if (rc == SQLITE_ROW) return Answer(ERROR_SUCCESS);
    if (rc == SQLITE_DONE) return Answer(ERROR_KEY_DELETED);
    return Failed(rc);
  }

  Outcome Child(KeyId parent, std::string_view fold, KeyId& out) {
    Statement st = Use("SELECT id FROM keys WHERE parent = ? AND fold = ?");
    if (!st.ok()) return Failed(sqlite3_errcode(db_));
    st.Bind(1, parent).Bind(2, fold);
    int rc = st.Step();
    if (rc == SQLITE_DONE) return Answer(ERROR_FILE_NOT_FOUND);
    if (rc != SQLITE_ROW) return Failed(rc);
    out = st.Int(0);
    return Answer(ERROR_SUCCESS);
  }

  Outcome Walk(KeyId parent, const Path& path, KeyId& out) {
    Outcome o = Exists(parent);
    if (o.sqlite != SQLITE_OK || o.result != ERROR_SUCCESS) return o;
    KeyId at = parent;
    for (std::string_view segment : path) {
      // The parent is passed by value, so `at` can serve as input and output. The temporary fold
      // lives until the full expression ends, after Child has stepped and reset its statement.
      o = Child(at, FoldName(segment), at);
      if (o.sqlite != SQLITE_OK || o.result != ERROR_SUCCESS) return o;
    }
    out = at;
    return Answer(ERROR_SUCCESS);
  }

  // One call, as one transaction, restarted while the database is busy.
  template <class Body>
  LONG Run(bool write, Body&& body) {
    // Held through restarts and sleeps: the connection carries one transaction at a time, and
    // other threads of this process queue here.
    std::lock_guard lock(mutex_);
    auto deadline = std::chrono::steady_clock::now() + kGiveUpAfter;
    for (;;) {
      // A plain BEGIN takes no lock until the first read, so lookups do not queue behind a writer.
      int rc = Exec(write ? "BEGIN IMMEDIATE" : "BEGIN");
      Outcome o;
      if (rc == SQLITE_OK) {
        try {
          o = body();
        } catch (...) {  // out of memory: the connection must not stay inside a transaction
          Exec("ROLLBACK");
          throw;
        }
        // Any registry answer commits, refusals included, so a body must refuse before it changes
        // anything.
        rc = o.sqlite == SQLITE_OK ? Exec("COMMIT") : o.sqlite;
        if (rc != SQLITE_OK) Exec("ROLLBACK");
      }
      if (rc == SQLITE_OK) return o.result;
      // A restart runs the whole body again, which is why bodies set their outputs afresh.
      if (!IsBusy(rc) || std::chrono::steady_clock::now() > deadline) return ERROR_REGISTRY_IO_FAILED;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  std::mutex mutex_;
  sqlite3* db_;
  std::unordered_map<const char*, sqlite3_stmt*> statements_;
};

}  // namespace

StorePtr OpenSqliteStore(const std::string& path, std::string& error) {
  sqlite3* db = nullptr;
  // NOMUTEX drops SQLite's own locking of the connection; the mutex in Run takes its place.
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open usually still yields a handle, which holds the message and has to be closed.
    // It is null only when there was no memory for it.
    error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return nullptr;
  }
  auto store = std::make_shared<SqliteStore>(db);
  // Dropping the store here closes the connection through its destructor.
  if (!store->Prepare(error)) return nullptr;
  return store;
}

}  // namespace platform::registry
