// The library's seams over the platform: the internet session, the clocks, the chat
// program's channel; the message queue is in Queue.cpp.
#include <map>
#include <mutex>

#include "platform/base/Channel.h"
#include "platform/base/Paths.h"
#include "platform/base/Thread.h"
#include "platform/base/Time.h"
#include "platform/net/Net.h"
#include "services/ChatInterface.h"
#include "services/ChatWire.h"
#include "services/Seams.h"

namespace tavrin {
namespace {

class PlatformRequest final : public IHttpRequest {
 public:
  explicit PlatformRequest(platform::net::Session& s) : r_(s) {}
  bool Open(const std::string& url, DWORD flags) override { return r_.Open(url, flags); }
  long Read(void* buffer, std::size_t n) override { return r_.Read(buffer, n); }
  int Status() const override { return r_.Status(); }
  void Close() override { r_.Close(); }

 private:
  platform::net::Request r_;
};

class PlatformSession final : public IHttpSession {
 public:
  bool Ok() const override { return s_.Ok(); }
  std::unique_ptr<IHttpRequest> NewRequest() override { return std::make_unique<PlatformRequest>(s_); }
  void Cancel() override { s_.Cancel(); }

 private:
  platform::net::Session s_;
};

class Clock final : public IClock {
 public:
  std::time_t Seconds() override { return platform::base::Time(); }
  DWORD Milliseconds() override { return GetTickCount(); }
};

// The chat program runs from the installation folder (never a program that happens to lie
// in the current directory) and reads the bridge's messages from the platform's channel,
// its descriptor 3. Atoms are kept here until their message is sent; the text travels with it.
class ChannelChat final : public IChatTransport {
 public:
  DWORD Start() override {
    std::lock_guard lock(mutex_);
    if (!channel_.Start(platform::base::InstallDir() + "/chat.exe", {"--channel", "3"}, 3)) return 0;
    thread_ = DWORD(channel_.ChildId());
    return thread_;
  }

  WORD AddAtom(const std::string& text) override {
    if (text.empty() || text.size() > kChatAtomMax) return 0;
    std::lock_guard lock(mutex_);
    for (int tries = 0; tries < 0x3FFF; ++tries) {
      WORD atom = WORD(0xC000 + (next_++ % 0x3FFF));
      if (atoms_.emplace(atom, text).second) return atom;
    }
    return 0;
  }

  void DeleteAtom(WORD atom) override {
    std::lock_guard lock(mutex_);
    atoms_.erase(atom);
  }

  BOOL Post(DWORD thread, UINT message, WPARAM wParam, LPARAM lParam) override {
    std::lock_guard lock(mutex_);
    if (!channel_.IsOpen() || thread != thread_) return FALSE;
    std::string text;
    bool carriesAtom = message == WM_CHAT_CONNECT || message == WM_CHAT_LOGIN || message == WM_CHAT_SEND;
    auto atom = atoms_.end();
    if (carriesAtom && wParam) {
      atom = atoms_.find(WORD(wParam));
      if (atom == atoms_.end()) return FALSE;
      text = atom->second;
    }
    // A full channel fails the post, as a full thread queue does; nothing blocks.
    if (!channel_.Send(EncodeChatRecord(message, std::uint32_t(wParam), std::int32_t(lParam), text))) return FALSE;
    if (atom != atoms_.end()) atoms_.erase(atom);  // the chat program has it now
    return TRUE;
  }

  void Sleep(DWORD milliseconds) override { ::Sleep(milliseconds); }

 private:
  std::mutex mutex_;
  platform::base::ChildChannel channel_;
  DWORD thread_ = 0;
  unsigned next_ = 0;
  std::map<WORD, std::string> atoms_;
};

}  // namespace

std::unique_ptr<IHttpSession> NewPlatformSession() { return std::make_unique<PlatformSession>(); }

IClock& PlatformClock() {
  static Clock clock;
  return clock;
}

std::unique_ptr<IChatTransport> NewPlatformChatTransport() { return std::make_unique<ChannelChat>(); }

}  // namespace tavrin
