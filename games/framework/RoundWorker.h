#pragma once
// The round worker: one thread per round step that sends the step's query, waits until the
// table may show the outcome, asks whether to retry a failed request, judges the reply and
// posts WM_GAME_RESULT. Everything the thread touches is in a shared-owned RoundStep, never
// the control itself, so a control being destroyed can stop waiting for a thread that is
// past its time and leave it to end on its own.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/base/Types.h"

namespace casino::framework {

// WM_GAME_RESULT statuses.
constexpr int kResultGood = 1;
constexpr int kResultFree = 0;
constexpr int kResultNoReply = -1;
constexpr int kResultUnusable = -2;
constexpr int kResultRefused = -3;

// What the round thread uses of the process's network client: the one seam between a
// round step and the network (the reply is read with ReplyReader, as the client reads it).
class RoundNetwork {
 public:
  virtual ~RoundNetwork() = default;
  // Synchronous; true when a reply arrived, which `reply` then holds (the thread's own
  // copy, so a later request of another thread cannot replace it before the UI reads it).
  virtual bool Query(const std::string& query, std::string& reply) = 0;
  virtual void UpdateConnectionTime() = 0;
  // Ends the request the given platform thread runs, if any; any thread may call it.
  virtual void Cancel(DWORD threadId) = 0;
};

// A step's state, shared by the control (UI thread) and its round thread.
struct RoundStep {
  std::string query;       // built on the UI thread before the start
  bool freeRound = false;  // PlayMode 2: nothing is sent
  // A free round's outcome worked out on the round's thread (a local deal or draw); it is
  // posted as the result's lParam. Null: 0.
  std::function<LPARAM()> freeOutcome;
  bool retry = false;      // the game asks whether to resend a failed request
  // The wait before judging, tested every 100 ms; null: judge at once.
  std::function<bool(const RoundStep&)> ready;
  // The retry question (on the worker); true: send the same query again.
  std::function<bool()> askRetry;
  // Takes the retry question off the screen when the control closes while it is asked
  // (UI thread); true when a question was showing.
  std::function<bool()> endQuestion;
  // Games that read the reply on the thread may turn a good reply into -2 and give lParam.
  std::function<int(const std::string& reply, LPARAM* lParam)> judge;
  // Posts the result to the control window if it still exists.
  std::function<void(int status, LPARAM lParam)> post;
  std::shared_ptr<RoundNetwork> network;

  std::atomic<int> animationDone{0};
  std::atomic<int> abort{0};
  std::atomic<DWORD> threadId{0};
  std::atomic<int> queries{0};  // how many times the query was sent
  std::atomic<int> asking{0};   // the retry question is being asked

  // Written by the thread before it posts; read by the UI after WM_GAME_RESULT.
  std::mutex lock;
  std::string reply;
  int status = 0;
};

// The thread's work, run on the calling thread (tests call it directly). Returns true
// when it posted, false when it ended on the abort flag.
bool RunRoundStep(RoundStep& step);

// One running step of a control: start, the result's arrival, and the stop at destruction.
class RoundWorker {
 public:
  RoundWorker() = default;
  ~RoundWorker();  // stops a step still running
  RoundWorker(const RoundWorker&) = delete;
  RoundWorker& operator=(const RoundWorker&) = delete;

  // Starts the step's thread; false when a step still runs or no thread could start.
  bool Start(std::shared_ptr<RoundStep> step);
  bool Running() const { return thread_ != nullptr; }
  std::shared_ptr<RoundStep> Step() const { return step_; }

  // WM_GAME_RESULT arrived: the thread is past its post; join it.
  void Finished();

  // The control is being destroyed: abort flag, the request cancelled or the retry question
  // taken down, a wait of at most `milliseconds` for the thread. Returns true when the
  // thread ended within the time; a thread past its time is abandoned, its step kept alive
  // by the thread itself. A question on the screen runs in a loop of the UI thread below
  // this call, so its thread can end only once the caller has returned: it is not waited
  // for (it sees the abort flag and ends without sending or posting).
  bool Stop(DWORD milliseconds = 10000);

 private:
  HANDLE thread_ = nullptr;
  std::shared_ptr<RoundStep> step_;
};

// The retry question as the framework shows it from a worker: the floor frame minimised
// and topmost meanwhile, a plain box owned by the control (text 10031, caption 10016,
// OK and Cancel with the exclamation icon), the frame restored afterwards.
bool AskRetryFromWorker(HWND control, HWND frame, const std::string& text, const std::string& caption);
// Destroys the retry boxes of a control whose top-level window is `top` (UI thread); true
// when there was one.
bool EndRetryBoxes(HWND top, const std::string& caption);

// Posts WM_GAME_RESULT (status, lParam) to the window while it exists.
std::function<void(int, LPARAM)> ResultPoster(HWND control);

}  // namespace casino::framework

class CClientNetwork;
namespace casino::framework {
// The process's network client as the round thread uses it. The reply is copied right
// after the request, while the buttons that could start another request are disabled.
std::shared_ptr<RoundNetwork> ClientRoundNetwork(CClientNetwork* network);

}  // namespace casino::framework
