// The round thread: result codes for each reply, the wait for the table, the retry question,
// and a control stopping its thread during the request, the wait and the question.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <thread>

#include "games/framework/RoundWorker.h"
#include "platform/base/Thread.h"

using namespace casino::framework;
using namespace std::chrono_literals;

namespace {

// A scripted server: each query takes the next answer; a hanging one blocks until cancelled
// (or, when deaf, until released by the test).
class FakeNetwork : public RoundNetwork {
 public:
  // Built by position from braces, so the order of the fields matters: {true, "iOk=1"} leaves hang
  // and deaf false, {false, "", true} hangs until Cancel, and {false, "", true, true} hangs until
  // Release.
  struct Answer {
    bool replied;
    std::string reply;
    bool hang = false;
    bool deaf = false;  // ignores Cancel
  };
  std::deque<Answer> answers;
  std::vector<std::string> queries;
  // Atomic because the tests read these counters without the mutex while the round's thread may
  // still be running.
  std::atomic<int> connectionUpdates{0};
  std::atomic<int> cancels{0};
  std::atomic<bool> inQuery{false};

  bool Query(const std::string& query, std::string& reply) override {
    Answer a;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      queries.push_back(query);
      // An unscripted query fails like a lost reply, but it has already been recorded above, so
      // the tests that count queries still notice it.
      if (answers.empty()) return false;
      a = answers.front();
      answers.pop_front();
      if (a.hang) {
        inQuery = true;
        wake_.notify_all();
        // Waiting gives up the mutex, so Cancel, Release and QueryCount can get in while the query
        // hangs. Either way out returns false and leaves the caller's reply untouched.
        wake_.wait(lock, [&] { return released_ || (!a.deaf && cancelled_); });
        inQuery = false;
        return false;
      }
    }
    reply = a.reply;
    return a.replied;
  }
  void UpdateConnectionTime() override { ++connectionUpdates; }
  void Cancel(DWORD) override {
    std::lock_guard<std::mutex> lock(mutex_);
    ++cancels;
    // Never reset: after one Cancel, a later hanging answer that is not deaf returns at once.
    cancelled_ = true;
    wake_.notify_all();
  }
  void Release() {
    std::lock_guard<std::mutex> lock(mutex_);
    released_ = true;
    wake_.notify_all();
  }
  // False after 20 seconds, so a round that never reaches the network fails its test instead of
  // blocking it. The flag is set under the same mutex, so a query that began before this call is
  // seen too.
  bool WaitInQuery() {
    std::unique_lock<std::mutex> lock(mutex_);
    return wake_.wait_for(lock, 20s, [&] { return inQuery.load(); });
  }
  size_t QueryCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return queries.size();
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool cancelled_ = false;
  bool released_ = false;
};

// What was posted to the control.
struct Posts {
  std::mutex mutex;
  std::condition_variable arrived;
  std::vector<std::pair<int, LPARAM>> results;
  // The returned function keeps a bare pointer to this object, so the Posts must outlive any
  // thread that may still post through it.
  std::function<void(int, LPARAM)> Poster() {
    return [this](int status, LPARAM lParam) {
      std::lock_guard<std::mutex> lock(mutex);
      results.emplace_back(status, lParam);
      arrived.notify_all();
    };
  }
  // Satisfied by n posts or more; a test that needs an exact number checks Count as well.
  bool WaitFor(size_t n, std::chrono::milliseconds limit = 20s) {
    std::unique_lock<std::mutex> lock(mutex);
    return arrived.wait_for(lock, limit, [&] { return results.size() >= n; });
  }
  size_t Count() {
    std::lock_guard<std::mutex> lock(mutex);
    return results.size();
  }
};

// The step shares ownership of the network but only refers to posts. Retry, judge, ready and the
// free round settings keep their defaults until a test sets them.
std::shared_ptr<RoundStep> MakeStep(std::shared_ptr<FakeNetwork> net, Posts& posts) {
  auto step = std::make_shared<RoundStep>();
  step->query = "black&sConn=abc&iBet=5";
  step->network = net;
  step->post = posts.Poster();
  return step;
}

}  // namespace

TEST(FwRoundStep, ResultCodeForEachReply) {
  struct Case {
    const char* what;
    std::vector<FakeNetwork::Answer> answers;
    bool retry;
    std::vector<bool> retryAnswers;
    int status;
    size_t queries;
  } cases[] = {
      {"good", {{true, "iOk=1|iCard=4"}}, false, {}, kResultGood, 1},
      {"other non-zero iOk", {{true, "iOk=2"}}, false, {}, kResultGood, 1},
      {"refused", {{true, "iOk=0|sMsg=no"}}, false, {}, kResultRefused, 1},
      {"no iOk", {{true, "sMsg=odd"}}, false, {}, kResultNoReply, 1},
      // As the network client reads them: an empty value is 0, a run of digits and "-" its
      // C conversion, anything else before the "|" no value at all.
      {"empty iOk", {{true, "iOk=|sMsg=no"}}, false, {}, kResultRefused, 1},
      {"iOk 1-2", {{true, "iOk=1-2"}}, false, {}, kResultGood, 1},
      {"iOk 1x", {{true, "iOk=1x|sMsg=odd"}}, false, {}, kResultNoReply, 1},
      {"iOk in a value", {{true, "sMsg=iOk=1"}}, false, {}, kResultNoReply, 1},
      {"no reply, no question", {{false, ""}}, false, {}, kResultNoReply, 1},
      {"no reply, retry then good", {{false, ""}, {true, "iOk=1"}}, true, {true}, kResultGood, 2},
      {"no reply, given up", {{false, ""}, {false, ""}}, true, {true, false}, kResultNoReply, 2},
  };
  for (const Case& c : cases) {
    auto net = std::make_shared<FakeNetwork>();
    net->answers.assign(c.answers.begin(), c.answers.end());
    Posts posts;
    auto step = MakeStep(net, posts);
    step->retry = c.retry;
    // Answers are taken from the front, and an exhausted script says no, which ends the retries.
    // For {true, false} the first lost reply is answered with OK, the second with Cancel: two
    // queries and kResultNoReply.
    auto retryAnswers = std::make_shared<std::deque<bool>>(c.retryAnswers.begin(), c.retryAnswers.end());
    step->askRetry = [retryAnswers] {
      bool again = !retryAnswers->empty() && retryAnswers->front();
      if (!retryAnswers->empty()) retryAnswers->pop_front();
      return again;
    };
    EXPECT_TRUE(RunRoundStep(*step)) << c.what;
    ASSERT_EQ(posts.Count(), 1u) << c.what;
    EXPECT_EQ(posts.results[0].first, c.status) << c.what;
    EXPECT_EQ(step->status, c.status) << c.what;
    ASSERT_EQ(net->queries.size(), c.queries) << c.what;
    for (const std::string& q : net->queries) EXPECT_EQ(q, "black&sConn=abc&iBet=5") << c.what;  // resent as it was
    // Only a good result counts as connection activity here; a refusal is a reply too, yet it must
    // leave the count at 0.
    EXPECT_EQ(net->connectionUpdates.load(), c.status == kResultGood ? 1 : 0) << c.what;
    // An empty script proves that the question was asked at least as often as the case expects.
    EXPECT_TRUE(retryAnswers->empty()) << c.what;
  }
}

TEST(FwRoundStep, FreeRoundSendsNothingAndGameJudgeMayRefuse) {
  auto net = std::make_shared<FakeNetwork>();
  Posts posts;
  auto step = MakeStep(net, posts);
  step->freeRound = true;
  EXPECT_TRUE(RunRoundStep(*step));
  EXPECT_TRUE(net->queries.empty());
  ASSERT_EQ(posts.Count(), 1u);
  EXPECT_EQ(posts.results[0].first, kResultFree);
  EXPECT_EQ(posts.results[0].second, 0);

  // A free round's local outcome is worked out on the round's thread and travels in the post.
  Posts local;
  auto dealt = MakeStep(net, local);
  dealt->freeRound = true;
  DWORD dealtOn = 0;
  // dealtOn is written before the result is posted, and WaitFor takes the mutex of that post, so
  // the test's thread can read it afterwards without a lock of its own.
  dealt->freeOutcome = [&dealtOn] {
    dealtOn = GetCurrentThreadId();
    return LPARAM(-17);
  };
  RoundWorker worker;
  ASSERT_TRUE(worker.Start(dealt));
  ASSERT_TRUE(local.WaitFor(1));
  worker.Finished();
  EXPECT_EQ(local.results[0].first, kResultFree);
  EXPECT_EQ(local.results[0].second, -17);
  // The id starts at 0, so this check shows that the outcome was worked out at all; without it the
  // comparison with the test's own thread would pass even if the function never ran.
  EXPECT_NE(dealtOn, 0u);
  EXPECT_NE(dealtOn, GetCurrentThreadId());
  EXPECT_TRUE(net->queries.empty());

  Posts judged;
  net->answers.push_back({true, "iOk=1|iCard=99"});
  auto checked = MakeStep(net, judged);
  // The reply carries iOk=1 and would count as good by itself; the judge's verdict must win, and
  // the number it writes must arrive as the post's second value.
  checked->judge = [](const std::string& reply, LPARAM* lParam) {
    *lParam = 7;
    return reply.find("iCard=99") != std::string::npos ? kResultUnusable : kResultGood;
  };
  RunRoundStep(*checked);
  ASSERT_EQ(judged.Count(), 1u);
  EXPECT_EQ(judged.results[0].first, kResultUnusable);
  EXPECT_EQ(judged.results[0].second, 7);
  EXPECT_EQ(checked->reply, "iOk=1|iCard=99");  // the step's own copy for the UI
}

TEST(FwRoundWorker, JudgedOnlyAfterTheAnimation) {
  auto net = std::make_shared<FakeNetwork>();
  net->answers.push_back({true, "iOk=1"});
  Posts posts;
  auto step = MakeStep(net, posts);
  step->ready = [](const RoundStep& s) { return s.animationDone.load() != 0; };
  RoundWorker worker;
  ASSERT_TRUE(worker.Start(step));
  EXPECT_FALSE(worker.Start(step));  // one step at a time
  // Long enough for the request to go out and for a premature result to show up: the query must
  // have been sent by now, while its result is held until animationDone is set.
  std::this_thread::sleep_for(400ms);
  EXPECT_EQ(net->QueryCount(), 1u);
  EXPECT_EQ(posts.Count(), 0u);
  step->animationDone = 1;
  ASSERT_TRUE(posts.WaitFor(1));
  EXPECT_EQ(posts.results[0].first, kResultGood);
  worker.Finished();
  EXPECT_FALSE(worker.Running());
}

TEST(FwRoundWorker, StopDuringTheWaitPostsNothing) {
  auto net = std::make_shared<FakeNetwork>();
  net->answers.push_back({true, "iOk=1"});
  Posts posts;
  auto step = MakeStep(net, posts);
  // animationDone is never set in this test, so only the stop can end the wait.
  step->ready = [](const RoundStep& s) { return s.animationDone.load() != 0; };
  RoundWorker worker;
  ASSERT_TRUE(worker.Start(step));
  while (net->QueryCount() == 0) std::this_thread::sleep_for(10ms);
  EXPECT_TRUE(worker.Stop());
  EXPECT_EQ(posts.Count(), 0u);
  EXPECT_EQ(step->abort.load(), 1);
}

TEST(FwRoundWorker, StopDuringTheRequestCancelsIt) {
  auto net = std::make_shared<FakeNetwork>();
  // Hanging but not deaf: the query returns only because Stop reaches the network's Cancel.
  net->answers.push_back({false, "", true});
  Posts posts;
  auto step = MakeStep(net, posts);
  // With retry on, a cancelled query looks like a lost reply and would normally lead to the
  // question, which is what the count of asked guards against.
  step->retry = true;
  std::atomic<int> asked{0};
  step->askRetry = [&asked] {
    ++asked;
    return true;
  };
  RoundWorker worker;
  ASSERT_TRUE(worker.Start(step));
  ASSERT_TRUE(net->WaitInQuery());
  EXPECT_TRUE(worker.Stop());
  EXPECT_GE(net->cancels.load(), 1);
  EXPECT_EQ(asked.load(), 0);  // a closing control asks nothing
  EXPECT_EQ(net->QueryCount(), 1u);
  EXPECT_EQ(posts.Count(), 0u);
}

TEST(FwRoundWorker, StopDuringTheRetryQuestionNeverResends) {
  auto net = std::make_shared<FakeNetwork>();
  net->answers.push_back({false, ""});
  // A good answer lies ready, so a wrongly resent query would succeed and show up both as a second
  // query and as a post.
  net->answers.push_back({true, "iOk=1"});
  Posts posts;
  auto step = MakeStep(net, posts);
  step->retry = true;
  std::atomic<bool> asking{false};
  // A bare pointer, because a shared one captured in the step's own function would make the step
  // own itself and never be freed.
  RoundStep* raw = step.get();
  step->askRetry = [&asking, raw] {
    asking = true;
    while (!raw->abort.load()) std::this_thread::sleep_for(5ms);
    return true;  // the player pressed OK while the control was closing
  };
  RoundWorker worker;
  ASSERT_TRUE(worker.Start(step));
  while (!asking) std::this_thread::sleep_for(5ms);
  EXPECT_TRUE(worker.Stop());
  EXPECT_EQ(net->QueryCount(), 1u);
  EXPECT_EQ(posts.Count(), 0u);
}

TEST(FwRoundWorker, AThreadPastItsTimeIsLeftWithItsOwnState) {
  // Threads are compared with this baseline, not with zero, since others may already be running in
  // the process.
  int before = platform::base::RunningThreadCount();
  auto net = std::make_shared<FakeNetwork>();
  net->answers.push_back({false, "", true, true});
  Posts posts;
  std::weak_ptr<RoundStep> weak;
  {
    auto step = MakeStep(net, posts);
    weak = step;
    RoundWorker worker;
    ASSERT_TRUE(worker.Start(step));
    ASSERT_TRUE(net->WaitInQuery());
    // The deaf query ignores Cancel, so the 200 ms run out and Stop reports false; the worker then
    // no longer counts the thread as running.
    EXPECT_FALSE(worker.Stop(200));
    EXPECT_FALSE(worker.Running());
  }
  // The worker and the control's reference are gone; the thread still holds the step.
  EXPECT_FALSE(weak.expired());
  net->Release();
  // The worker is gone, so there is nothing left to join; the thread count is polled instead, for
  // at most 2000 times 10 ms, about 20 seconds.
  for (int i = 0; i < 2000 && platform::base::RunningThreadCount() > before; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(platform::base::RunningThreadCount(), before);
  EXPECT_TRUE(weak.expired());
  // Checked after the thread has ended, so a late post would have been counted.
  EXPECT_EQ(posts.Count(), 0u);
}

#include <climits>

#include "games/framework/ReplyReader.h"

// Replies are read as the network client reads them, for the round logic and its tests alike.
TEST(FwReplyReader, ReadsAsTheNetworkClient) {
  // nullopt means that no value could be read, which differs from a value of 0: "iOk=" gives 0,
  // "iOk=1x" gives nothing. The name must begin a field, so "xiOk=1" does not match, and a number
  // too large for an int stops at INT_MAX.
  struct {
    const char* reply;
    std::optional<int> value;
  } ints[] = {
      {"iOk=1", 1},          {"iOk=", 0},           {"iOk=1-2", 1},       {"iOk=-", 0},
      {"iOk=1x", std::nullopt}, {"iOk= 1", std::nullopt}, {"xiOk=1", std::nullopt}, {"sMsg=iOk=1", std::nullopt},
      {"a=1|iOk=-3|b=2", -3}, {"iOk=99999999999", INT_MAX}, {"", std::nullopt},
  };
  for (const auto& c : ints) EXPECT_EQ(ReplyReader(c.reply).Int("iOk"), c.value) << c.reply;
  // A bare line feed inside a text comes back as a carriage return and line feed.
  EXPECT_EQ(ReplyReader("sMsg=two\nlines|iOk=1").Text("sMsg"), "two\r\nlines");
  // A field that is present but empty gives an empty text, while an absent one gives no value.
  EXPECT_EQ(ReplyReader("sMsg=|iOk=1").Text("sMsg"), "");
  EXPECT_EQ(ReplyReader("iOk=1").Text("sMsg"), std::nullopt);
  // A number arithmetic will use is read within its range: outside it the reply is bad.
  EXPECT_EQ(ReplyReader("iAmount=300").IntIn("iAmount", 0, 1000), 300);
  // Out of range gives no value; it is not pulled back to the limit of 1000.
  EXPECT_EQ(ReplyReader("iAmount=30000000").IntIn("iAmount", 0, 1000), std::nullopt);
  EXPECT_EQ(ReplyReader("iAmount=-1").IntIn("iAmount", 0, 1000), std::nullopt);
}
