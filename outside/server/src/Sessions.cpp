/*
 * Maps random tokens to sessions whose age counts from their last use. Open adds an entry, Use
 * checks and renews it, and Close removes it, all under one mutex. Expired entries go when Use
 * meets them or when Open sweeps.
 */
#include "outside/server/src/Sessions.h"

#include "outside/server/src/Random.h"

namespace casino::server {

// Folds only the ASCII letters A to Z; other bytes must match exactly.
bool SameUser(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

Sessions::Sessions(std::chrono::seconds idle, Clock clock) : idle_(idle), clock_(std::move(clock)) {}

std::chrono::steady_clock::time_point Sessions::Now() const {
  return clock_ ? clock_() : std::chrono::steady_clock::now();
}

// The caller must hold the mutex. The full walk runs at most once per idle period, so most log-ins
// skip it.
void Sessions::Sweep(std::chrono::steady_clock::time_point now) {
  if (now - lastSweep_ < idle_) return;
  lastSweep_ = now;
  for (auto it = map_.begin(); it != map_.end();)
    it = now - it->second.last > idle_ ? map_.erase(it) : std::next(it);
}

std::string Sessions::Open(long long account, const std::string& user) {
  std::string token = RandomToken(16);
  auto now = Now();
  std::lock_guard<std::mutex> lock(mutex_);
  Sweep(now);
  map_[token] = Entry{Session{token, account, user}, now};
  return token;
}

std::optional<Session> Sessions::Use(const std::string& token, const std::string* user) {
  auto now = Now();
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = map_.find(token);
  if (it == map_.end()) return std::nullopt;
  if (now - it->second.last > idle_) {
    map_.erase(it);
    return std::nullopt;
  }
  // A wrong name is refused without ending the session or renewing its time.
  if (user && !SameUser(*user, it->second.s.user)) return std::nullopt;
  it->second.last = now;
  return it->second.s;
}

void Sessions::Close(const std::string& token) {
  std::lock_guard<std::mutex> lock(mutex_);
  map_.erase(token);
}

std::size_t Sessions::Count() {
  std::lock_guard<std::mutex> lock(mutex_);
  return map_.size();
}

}  // namespace casino::server
