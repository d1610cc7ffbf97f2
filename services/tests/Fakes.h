#pragma once
// Stand-ins for the network client's seams: a scripted internet session, a manual clock,
// and a message queue that records what was posted and dispatched.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <mutex>
#include <string>
#include <vector>

#include "services/Seams.h"

namespace tavrin::test {

// What one URL answers. The first script whose prefix starts the URL is used.
struct Script {
  bool opens = true;        // false: no response at all
  int status = 200;
  std::string body;
  std::vector<long> chunks; // read sizes in order (after them, what is left, then 0)
  int failAtRead = -1;      // this read (0-based) fails
  bool hold = false;        // Open waits until Release or a cancel
};

class FakeHttp {
 public:
  void Add(const std::string& prefix, Script s) {
    std::lock_guard l(m);
    scripts.emplace_back(prefix, std::move(s));
  }
  void Release() {
    {
      std::lock_guard l(m);
      released = true;
    }
    cv.notify_all();
  }
  std::vector<std::string> Urls() {
    std::lock_guard l(m);
    return urls;
  }
  std::unique_ptr<IHttpSession> NewSession();

  std::mutex m;
  std::condition_variable cv;
  std::vector<std::pair<std::string, Script>> scripts;
  std::vector<std::string> urls;
  std::vector<std::size_t> readSizes;  // the n of every Read
  bool released = false;
  bool cancelled = false;
  int active = 0;
  std::atomic<int> openCount{0};
};

class FakeRequest final : public IHttpRequest {
 public:
  explicit FakeRequest(FakeHttp& h) : h_(h) {}
  bool Open(const std::string& url, DWORD) override {
    std::unique_lock l(h_.m);
    h_.active++;
    open_ = true;
    h_.urls.push_back(url);
    h_.openCount++;
    const Script* found = nullptr;
    for (auto& [prefix, s] : h_.scripts)
      if (url.rfind(prefix, 0) == 0) {
        found = &s;
        break;
      }
    if (!found) return false;
    s_ = *found;
    if (s_.hold) {
      h_.cv.wait(l, [&] { return h_.released || h_.cancelled; });
      if (h_.cancelled) return false;
    }
    return s_.opens;
  }
  long Read(void* buffer, std::size_t n) override {
    {
      std::lock_guard l(h_.m);
      h_.readSizes.push_back(n);
      if (h_.cancelled) return -1;
    }
    int index = reads_++;
    if (index == s_.failAtRead) return -1;
    std::size_t want = index < int(s_.chunks.size()) ? std::size_t(s_.chunks[index]) : s_.body.size() - pos_;
    want = std::min({want, n, s_.body.size() - pos_});
    std::memcpy(buffer, s_.body.data() + pos_, want);
    pos_ += want;
    return long(want);
  }
  int Status() const override { return s_.status; }
  void Close() override {
    std::lock_guard l(h_.m);
    if (open_ && --h_.active == 0) h_.cancelled = false;
    open_ = false;
  }
  ~FakeRequest() override { Close(); }

 private:
  FakeHttp& h_;
  bool open_ = false;
  Script s_;
  std::size_t pos_ = 0;
  int reads_ = 0;
};

class FakeSession final : public IHttpSession {
 public:
  explicit FakeSession(FakeHttp& h) : h_(h) {}
  bool Ok() const override { return true; }
  std::unique_ptr<IHttpRequest> NewRequest() override { return std::make_unique<FakeRequest>(h_); }
  void Cancel() override {
    {
      std::lock_guard l(h_.m);
      if (h_.active) h_.cancelled = true;  // as the platform's: only the request under way
    }
    h_.cv.notify_all();
  }

 private:
  FakeHttp& h_;
};

inline std::unique_ptr<IHttpSession> FakeHttp::NewSession() { return std::make_unique<FakeSession>(*this); }

class ManualClock final : public IClock {
 public:
  std::time_t Seconds() override { return seconds; }
  DWORD Milliseconds() override { return ms; }
  std::atomic<std::time_t> seconds{1000};
  std::atomic<DWORD> ms{0};
};

struct Posted {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const Posted&) const = default;
};

// Windows are any non-null handle not in `dead`. Messages queued with Queue() are what the
// pump finds; PumpUntil dispatches them (WM_COMMAND dropped) and counts its sleeps.
class FakeQueue final : public IMessageQueue {
 public:
  BOOL Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    std::lock_guard l(m);
    posted.push_back({window, message, wParam, lParam});
    if (afterPost) afterPost(posted.back());
    return TRUE;
  }
  BOOL IsWindow(HWND window) override {
    std::lock_guard l(m);
    return window && !dead.count(window);
  }
  void* BeginBusy() override {
    busy++;
    return this;
  }
  void EndBusy(void* previous) override {
    if (previous == this) busy--;
  }
  void Queue(UINT message) {
    {
      std::lock_guard l(m);
      queue.push_back(message);
    }
    cv.notify_all();
  }
  void PumpUntil(const std::function<bool()>& done) override {
    std::unique_lock l(m);
    pumping = true;
    cv.notify_all();
    while (!done()) {
      while (!queue.empty()) {
        UINT msg = queue.front();
        queue.pop_front();
        if (msg == 0x0111) continue;  // WM_COMMAND
        dispatched.push_back(msg);
        if (onDispatch) {
          l.unlock();
          onDispatch(msg);
          l.lock();
        }
      }
      if (done()) break;
      sleeps++;
      cv.wait(l);
    }
    pumping = false;
  }
  void Wake() override {
    { std::lock_guard l(m); wakes++; }
    cv.notify_all();
  }

  std::mutex m;
  std::condition_variable cv;
  std::vector<Posted> posted;
  std::function<void(const Posted&)> afterPost;
  std::function<void(UINT)> onDispatch;
  std::set<HWND> dead;
  std::deque<UINT> queue;
  std::vector<UINT> dispatched;
  int sleeps = 0;
  int wakes = 0;
  bool pumping = false;
  std::atomic<int> busy{0};
};

}  // namespace tavrin::test
