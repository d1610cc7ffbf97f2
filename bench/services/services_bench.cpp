// The protocol's hot paths: framing a round query, reading a reply, and the asynchronous
// fetch at rest (its CPU time while the request waits on the server).
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/base/CodePage.h"
#include "services/ClientNetwork.h"
#include "services/Reply.h"

namespace {

// Maps 0 to itself and 1..255 one-to-one onto 1..255: 7 shares no factor with 255, so no two
// inputs meet. 1 gives 8, 37 gives 1 + 259 % 255 = 5, and 255 gives 1.
const unsigned char* Table() {
  static unsigned char t[256];
  for (int i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i == 0 ? 0 : 1 + (i * 7) % 255);
  return t;
}

void BM_FrameRoundQuery(benchmark::State& state) {
  const std::string request =
      "bet&sConn=8f3a9c2e7b1d4f60&iBet0=5&iBet1=0&iBet2=25&x17=10&x23=5&x0=1&iChips=250&iFree=0";
  const unsigned char* table = Table();
  for (auto _ : state) {
    // Built afresh on each pass because the two calls below change q in place; the joining is
    // therefore part of the measured time.
    std::string q = "request=" + request + "&iId=" + tavrin::MakeRequestId(1766092800, 40123) +
                    "&sLang=ENG&sClientID=A1B2C3_P100_S200&sAdvid=AD7&sVer=3.2.1";
    tavrin::Substitute(q, table);
    // Comes after the substitution, whose output can be any non-zero byte: '&' (38) becomes 12, a
    // control character.
    tavrin::Escape(q);
    benchmark::DoNotOptimize(q);
  }
}
BENCHMARK(BM_FrameRoundQuery);

void BM_GetVariableThirtyPairs(benchmark::State& state) {
  std::string reply;
  // With sMsg these make thirty pairs. The two names looked up are the last two, so a search from
  // the front passes the others first; iVal28 holds 28 * 37 = 1036.
  for (int i = 0; i < 29; ++i) reply += "iVal" + std::to_string(i) + "=" + std::to_string(i * 37) + "|";
  reply += "sMsg=Your bet has been placed";
  const unsigned codePage = platform::base::GetCodePage();
  for (auto _ : state) {
    int n = 0;
    std::string text;
    benchmark::DoNotOptimize(tavrin::ReadIntValue(reply, "iVal28", &n, codePage));
    benchmark::DoNotOptimize(tavrin::ReadTextValue(reply, "sMsg", &text, codePage));
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_GetVariableThirtyPairs);

// A session whose one request waits until released, as a slow server does.
class HeldRequest final : public tavrin::IHttpRequest {
 public:
  // Holds references into the session that made it, so it must not outlive that session.
  HeldRequest(std::mutex& m, std::condition_variable& cv, bool& go) : m_(m), cv_(cv), go_(go) {}
  bool Open(const std::string&, DWORD) override {
    std::unique_lock l(m_);
    // The predicate lets a release that came before the wait pass straight through, and sends
    // spurious wakeups back to sleep.
    cv_.wait(l, [&] { return go_; });
    return true;
  }
  long Read(void*, std::size_t) override { return 0; }
  int Status() const override { return 200; }
  void Close() override {}

 private:
  std::mutex& m_;
  std::condition_variable& cv_;
  bool& go_;
};

class HeldSession final : public tavrin::IHttpSession {
 public:
  bool Ok() const override { return true; }
  std::unique_ptr<tavrin::IHttpRequest> NewRequest() override { return std::make_unique<HeldRequest>(m, cv, go); }
  void Cancel() override {}
  std::mutex m;
  std::condition_variable cv;
  bool go = false;
};

// CPU seconds the calling thread spends in an asynchronous request that waits 200 ms.
void BM_AsyncFetchAtRest(benchmark::State& state) {
  double cpu = 0;
  for (auto _ : state) {
    HeldSession* held = nullptr;
    tavrin::NetworkSeams seams;
    seams.makeSession = [&] {
      auto s = std::make_unique<HeldSession>();
      // Ownership goes to the caller; this raw pointer is valid only while the session lives.
      held = s.get();
      return s;
    };
    CClientNetwork network(seams);
    network.SetQueryPrefix("http://casino.test/casino?");
    std::thread release([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      while (!held) std::this_thread::yield();
      {
        // Set under the mutex, so the change can't fall between the waiter's test of go and its
        // sleep.
        std::lock_guard l(held->m);
        held->go = true;
      }
      held->cv.notify_all();
    });
    timespec a, b;
    // This clock counts the calling thread alone, and time blocked costs it nothing.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
    network.DoQuery("bet", 1);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
    // Joined inside the pass, since the thread uses locals of this scope and the session's
    // members.
    release.join();
    // The nanosecond part may be negative and still adds up: 1.9 s to 2.1 s is 1 - 0.8 = 0.2.
    cpu += double(b.tv_sec - a.tv_sec) + double(b.tv_nsec - a.tv_nsec) / 1e9;
  }
  state.counters["cpu_ms_per_request"] = benchmark::Counter(cpu * 1000 / double(state.iterations()));
}
BENCHMARK(BM_AsyncFetchAtRest)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
