/*
 * Counts recent events per key, each key holding a queue of event times with the oldest first. The
 * public methods read the clock, take the mutex and then call the Locked helpers, which rely on
 * that lock being held.
 */
#include "outside/server/src/Guards.h"

namespace casino::server {

namespace {
// Keys kept before the idle ones are dropped.
constexpr std::size_t kSweepAt = 10000;
}  // namespace

RateLimit::RateLimit(int most, std::chrono::seconds window, Clock clock)
    : most_(most), window_(window), clock_(std::move(clock)) {}

std::chrono::steady_clock::time_point RateLimit::Now() const {
  return clock_ ? clock_() : std::chrono::steady_clock::now();
}

// An event exactly one window old no longer counts: with 15 minutes, one from 12:00:00 is dropped
// at 12:15:00.
void RateLimit::Expire(std::deque<std::chrono::steady_clock::time_point>& times,
                       std::chrono::steady_clock::time_point now) {
  while (!times.empty() && now - times.front() >= window_) times.pop_front();
}

bool RateLimit::AllowedLocked(const std::string& key, std::chrono::steady_clock::time_point now) {
  auto it = events_.find(key);
  if (it == events_.end()) return true;
  Expire(it->second, now);
  return static_cast<int>(it->second.size()) < most_;
}

void RateLimit::AddLocked(const std::string& key, std::chrono::steady_clock::time_point now) {
  // A key whose events have all expired stays in the map until this sweep, which runs only when
  // the map is large.
  if (events_.size() >= kSweepAt) {
    for (auto it = events_.begin(); it != events_.end();) {
      Expire(it->second, now);
      it = it->second.empty() ? events_.erase(it) : std::next(it);
    }
  }
  auto& times = events_[key];
  Expire(times, now);
  times.push_back(now);
  // Only the last `most` events decide anything.
  while (static_cast<int>(times.size()) > most_) times.pop_front();
}

bool RateLimit::Allowed(const std::string& key) {
  auto now = Now();
  std::lock_guard<std::mutex> lock(mutex_);
  return AllowedLocked(key, now);
}

void RateLimit::Add(const std::string& key) {
  auto now = Now();
  std::lock_guard<std::mutex> lock(mutex_);
  AddLocked(key, now);
}

bool RateLimit::Take(const std::string& key) {
  auto now = Now();
  std::lock_guard<std::mutex> lock(mutex_);
  // The check and the count share one lock, so two threads cannot both take a key's last place.
  if (!AllowedLocked(key, now)) return false;
  AddLocked(key, now);
  return true;
}

}  // namespace casino::server
