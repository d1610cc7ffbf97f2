#pragma once
// Log-in sessions ("sConn"): a random token that belongs to one account and expires after a
// time without use. Kept in memory: a restarted server asks every player to log in again.
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace casino::server {

struct Session {
  std::string token;
  long long account = 0;
  std::string user;
};

class Sessions {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  explicit Sessions(std::chrono::seconds idle, Clock clock = nullptr);

  std::string Open(long long account, const std::string& user);
  // The session of a token that has not expired, used now (which keeps it alive); when a user
  // name is given it must be the session's own (names compare without regard to case).
  std::optional<Session> Use(const std::string& token, const std::string* user);
  void Close(const std::string& token);
  std::size_t Count();

 private:
  struct Entry {
    Session s;
    std::chrono::steady_clock::time_point last;
  };
  std::chrono::steady_clock::time_point Now() const;
  void Sweep(std::chrono::steady_clock::time_point now);

  std::chrono::seconds idle_;
  Clock clock_;
  std::mutex mutex_;
  std::unordered_map<std::string, Entry> map_;
  std::chrono::steady_clock::time_point lastSweep_{};
};

bool SameUser(const std::string& a, const std::string& b);

}  // namespace casino::server
