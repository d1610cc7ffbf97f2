#pragma once
// What one account or address may try in a while: failed log-ins, and messages sent without a
// session. Counts live in memory, as sessions do.
#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace casino::server {

// At most `most` events of a key in any window of `window`.
class RateLimit {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  RateLimit(int most, std::chrono::seconds window, Clock clock = nullptr);

  // True while the key has had fewer than `most` events in the window.
  bool Allowed(const std::string& key);
  void Add(const std::string& key);
  // Allowed, and then counted.
  bool Take(const std::string& key);

 private:
  std::chrono::steady_clock::time_point Now() const;
  void Expire(std::deque<std::chrono::steady_clock::time_point>& times, std::chrono::steady_clock::time_point now);
  bool AllowedLocked(const std::string& key, std::chrono::steady_clock::time_point now);
  void AddLocked(const std::string& key, std::chrono::steady_clock::time_point now);

  int most_;
  std::chrono::seconds window_;
  Clock clock_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::deque<std::chrono::steady_clock::time_point>> events_;
};

struct Guards {
  // Five wrong passwords for one account, or twenty from one address, in a quarter of an hour;
  // then log-ins wait, the right password too.
  RateLimit failedByAccount{5, std::chrono::minutes(15)};
  RateLimit failedByAddress{20, std::chrono::minutes(15)};
  // Messages without a session: five from an address and a hundred in all in ten minutes.
  RateLimit messagesByAddress{5, std::chrono::minutes(10)};
  RateLimit messagesInAll{100, std::chrono::minutes(10)};
};

}  // namespace casino::server
