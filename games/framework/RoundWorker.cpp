#include "games/framework/RoundWorker.h"

#include <vector>

#include "platform/base/Thread.h"
#include "platform/base/Time.h"
#include "platform/ui/Window.h"
#include "games/framework/GameStartBlock.h"
#include "games/framework/ReplyReader.h"

namespace casino::framework {

namespace {

// Waits for the step's condition; false when the control set the abort flag meanwhile.
bool WaitReady(RoundStep& step) {
  while (step.ready && !step.ready(step)) {
    Sleep(100);
    if (step.abort.load()) {
      MessageBeep(0xFFFFFFFF);
      return false;
    }
  }
  return !step.abort.load();
}

void Post(RoundStep& step, int status, LPARAM lParam, std::string reply) {
  {
    std::lock_guard<std::mutex> guard(step.lock);
    step.reply = std::move(reply);
    step.status = status;
  }
  // A control that began to close gets nothing: it is no longer waiting for the result.
  if (step.abort.load()) return;
  if (step.post) step.post(status, lParam);
}

}  // namespace

bool RunRoundStep(RoundStep& step) {
  step.threadId = GetCurrentThreadId();
  if (step.freeRound) {
    const LPARAM outcome = step.freeOutcome ? step.freeOutcome() : 0;
    if (!WaitReady(step)) return false;
    Post(step, kResultFree, outcome, std::string());
    return !step.abort.load();
  }
  std::string reply;
  bool answered = false;
  for (;;) {
    if (step.abort.load()) return false;
    reply.clear();
    ++step.queries;
    answered = step.network && step.network->Query(step.query, reply);
    if (!WaitReady(step)) return false;
    if (answered || !step.retry || !step.askRetry) break;
    // The abort flag is read on both sides of the question, so a closing control never
    // sends a real-money step again.
    step.asking = 1;
    bool again = step.askRetry();
    step.asking = 0;
    if (step.abort.load()) return false;
    if (!again) break;
  }
  int status = kResultNoReply;
  LPARAM lParam = 0;
  if (answered) {
    std::optional<int> ok = ReplyReader(reply).Int("iOk");
    if (!ok) {
      status = kResultNoReply;
    } else if (*ok == 0) {
      status = kResultRefused;
    } else {
      step.network->UpdateConnectionTime();
      status = kResultGood;
      if (step.judge) status = step.judge(reply, &lParam);
    }
  }
  Post(step, status, lParam, std::move(reply));
  return !step.abort.load();
}

RoundWorker::~RoundWorker() { Stop(); }

bool RoundWorker::Start(std::shared_ptr<RoundStep> step) {
  if (thread_ || !step) return false;
  step_ = step;
  // The thread holds its own reference: it may outlive this worker when it was abandoned.
  thread_ = platform::base::StartThread([step]() -> DWORD {
    RunRoundStep(*step);
    return 0;
  });
  if (!thread_) {
    step_.reset();
    return false;
  }
  return true;
}

void RoundWorker::Finished() {
  if (!thread_) return;
  // The thread posts as its last act, so this wait is short.
  WaitForSingleObject(thread_, INFINITE);
  CloseHandle(thread_);
  thread_ = nullptr;
  step_.reset();
}

bool RoundWorker::Stop(DWORD milliseconds) {
  if (!thread_) return true;
  step_->abort = 1;
  if (step_->network) {
    DWORD id = step_->threadId.load();
    if (id != 0) step_->network->Cancel(id);
  }
  if (step_->asking.load() && step_->endQuestion && step_->endQuestion()) milliseconds = 0;
  bool ended = WaitForSingleObject(thread_, milliseconds) == WAIT_OBJECT_0;
  if (!ended) TerminateThread(thread_, 1);  // abandons it: its waits and request end early
  CloseHandle(thread_);
  thread_ = nullptr;
  step_.reset();
  return ended;
}

bool AskRetryFromWorker(HWND control, HWND frame, const std::string& text, const std::string& caption) {
  if (frame) {
    ShowWindow(frame, SW_MINIMIZE);
    SetWindowPos(frame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  }
  int answer = MessageBox(control, text.c_str(), caption.c_str(), MB_OKCANCEL | MB_ICONEXCLAMATION);
  if (frame) {
    ShowWindow(frame, SW_RESTORE);
    SetWindowPos(frame, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  }
  return answer == IDOK;
}

bool EndRetryBoxes(HWND top, const std::string& caption) {
  struct Search {
    HWND top;
    const std::string* caption;
    std::vector<HWND> boxes;
  } search{top, &caption, {}};
  EnumWindows(
      [](HWND hwnd, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        char text[256] = {};
        GetWindowText(hwnd, text, sizeof text);
        // A box of this table with the question's caption and its OK and Cancel buttons.
        if (GetWindow(hwnd, GW_OWNER) == s->top && *s->caption == text && GetDlgItem(hwnd, IDOK) &&
            GetDlgItem(hwnd, IDCANCEL))
          s->boxes.push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  for (HWND box : search.boxes) DestroyWindow(box);  // its loop ends with no answer: no resend
  return !search.boxes.empty();
}

std::function<void(int, LPARAM)> ResultPoster(HWND control) {
  return [control](int status, LPARAM lParam) {
    // The handle is generation-counted and checked again under the queue lock.
    if (IsWindow(control)) PostMessage(control, WM_GAME_RESULT, WPARAM(status), lParam);
  };
}

}  // namespace casino::framework
