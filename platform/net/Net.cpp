#include "platform/net/Net.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <stop_token>
#include <functional>

#include "platform/base/Thread.h"

namespace platform::net {
namespace {

using Clock = std::chrono::steady_clock;

// Received data waiting for Read is kept below this; beyond it the transfer is paused,
// so a slow reader never makes us hold a whole download in memory.
constexpr std::size_t kPauseAt = 256 * 1024;
constexpr long kMaxRedirects = 10;
constexpr long kIdlePollMs = 1000;
constexpr const char* kSchemes = "http,https";

bool GlobalInit() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
  return ok;
}

long PositiveFromEnv(const char* name, long fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  errno = 0;
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (errno != 0 || *end != '\0' || value <= 0) return fallback;
  return value;
}

bool IsTlsFailure(CURLcode c) {
  switch (c) {
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_USE_SSL_FAILED:
      return true;
    default:
      return false;
  }
}

// Only an absolute http or https URL is fetched; curl would otherwise guess a scheme for
// "host/path" and speak many other protocols.
bool SchemeAllowed(const std::string& url) {
  CURLU* u = curl_url();
  if (!u) return false;
  bool ok = false;
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char* scheme = nullptr;
    if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK && scheme) {
      ok = std::strcmp(scheme, "http") == 0 || std::strcmp(scheme, "https") == 0;
      curl_free(scheme);
    }
  }
  curl_url_cleanup(u);
  return ok;
}

}  // namespace

Settings SettingsFromEnvironment() {
  Settings s;
  s.connectTimeoutMs = PositiveFromEnv("CASINO_NET_CONNECT_TIMEOUT_MS", s.connectTimeoutMs);
  s.stallTimeoutMs = PositiveFromEnv("CASINO_NET_STALL_TIMEOUT_MS", s.stallTimeoutMs);
  if (const char* ca = std::getenv("CASINO_NET_CA_FILE")) s.caFile = ca;
  return s;
}

const char* ErrorName(Error e) {
  switch (e) {
    case Error::None: return "no error";
    case Error::BadUrl: return "URL refused";
    case Error::Busy: return "session busy";
    case Error::NotOpen: return "request not open";
    case Error::NoSession: return "internet session unavailable";
    case Error::Connect: return "connection failed";
    case Error::ConnectTimeout: return "connection timed out";
    case Error::Stalled: return "server stopped sending";
    case Error::Cancelled: return "cancelled";
    case Error::Tls: return "secure connection failed";
    case Error::Transfer: return "transfer failed";
  }
  return "unknown error";
}

struct Session::Impl {
  Settings settings;
  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  std::mutex mutex;                  // guards active
  struct RequestState* active = nullptr;
};

// The state of one request; the session points at it while it owns the session.
struct RequestState {
  Session::Impl* s;
  std::atomic<bool> cancelled{false};

  enum class Phase { Idle, Open, Done, Failed } phase = Phase::Idle;
  bool attached = false;  // easy handle added to the multi handle
  bool connected = false;
  bool headersDone = false;
  bool transferDone = false;
  bool paused = false;
  // The request went out, and nothing of an answer has come back since (see OnConnected).
  bool sentUnanswered = false;
  bool resendRefused = false;
  CURLcode result = CURLE_OK;
  int status = 0;
  Clock::time_point lastActivity;

  std::string buffer;  // received, not yet read: buffer[readPos..]
  std::size_t readPos = 0;
  curl_slist* headers = nullptr;
  // A platform thread that is abandoned (TerminateThread) cancels the request it runs.
  std::optional<std::stop_callback<std::function<void()>>> onThreadStop;

  Error error = Error::None;
  std::string errorText;
  char curlError[CURL_ERROR_SIZE] = {};

  explicit RequestState(Session::Impl* session) : s(session) {}

  std::size_t Buffered() const { return buffer.size() - readPos; }

  void WakeUp() {
    if (s->multi) curl_multi_wakeup(s->multi);
  }

  void Release() {
    if (attached) {
      curl_multi_remove_handle(s->multi, s->easy);
      attached = false;
    }
    if (headers) {
      curl_slist_free_all(headers);
      headers = nullptr;
    }
    std::lock_guard lock(s->mutex);
    if (s->active == this) s->active = nullptr;
  }

  bool Fail(Error e, const char* detail = nullptr) {
    error = e;
    errorText = ErrorName(e);
    if (detail && *detail) {
      errorText += ": ";
      errorText += detail;
    }
    phase = Phase::Failed;
    Release();
    return false;
  }

  bool FailFromCurl(CURLcode c) {
    if (resendRefused) return Fail(Error::Transfer, "the connection closed before the reply");
    Error e = Error::Transfer;
    if (c == CURLE_UNSUPPORTED_PROTOCOL || c == CURLE_URL_MALFORMAT)
      e = Error::BadUrl;
    else if (c == CURLE_COULDNT_RESOLVE_HOST || c == CURLE_COULDNT_RESOLVE_PROXY || c == CURLE_COULDNT_CONNECT)
      e = Error::Connect;
    else if (c == CURLE_OPERATION_TIMEDOUT)
      e = connected ? Error::Stalled : Error::ConnectTimeout;
    else if (IsTlsFailure(c))
      e = Error::Tls;
    return Fail(e, curlError[0] ? curlError : curl_easy_strerror(c));
  }

  void NoteStatus() {
    long code = 0;
    if (curl_easy_getinfo(s->easy, CURLINFO_RESPONSE_CODE, &code) == CURLE_OK) status = int(code);
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    auto* r = static_cast<RequestState*>(self);
    size_t n = size * count;
    r->lastActivity = Clock::now();
    r->headersDone = true;
    r->sentUnanswered = false;
    if (n == 0) return 0;
    if (r->Buffered() >= kPauseAt) {
      r->paused = true;
      return CURL_WRITEFUNC_PAUSE;  // curl keeps this chunk and hands it over again on resume
    }
    if (r->readPos > 0 && r->readPos == r->buffer.size()) {
      r->buffer.clear();
      r->readPos = 0;
    }
    r->buffer.append(data, n);
    return n;
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* r = static_cast<RequestState*>(self);
    size_t n = size * count;
    r->lastActivity = Clock::now();
    r->sentUnanswered = false;
    bool blank = (n == 2 && data[0] == '\r' && data[1] == '\n') || (n == 1 && data[0] == '\n');
    if (blank) {
      long code = 0;
      curl_easy_getinfo(r->s->easy, CURLINFO_RESPONSE_CODE, &code);
      // Interim and redirect responses are not the answer; for a redirect that is not
      // followed the body or the end of the transfer says the headers are done.
      if (code >= 200 && !(code >= 300 && code < 400)) r->headersDone = true;
    }
    return n;
  }

  // Called once connected (and after TLS), before each request is sent: from here on the
  // stall time-out applies. A redirect sends again after an answer; a second send with no
  // answer in between is the library resending on a fresh connection because a reused one
  // closed before the reply. The server may have acted on the first (a bet, a purchase), so
  // the request fails instead: it is sent once.
  static int OnConnected(void* self, char*, char*, int, int) {
    auto* r = static_cast<RequestState*>(self);
    if (r->sentUnanswered) {
      r->resendRefused = true;
      return CURL_PREREQFUNC_ABORT;
    }
    r->sentUnanswered = true;
    r->connected = true;
    r->lastActivity = Clock::now();
    return CURL_PREREQFUNC_OK;
  }

  // Drives the transfer until ready() holds or the transfer ends; false on failure.
  template <class Ready>
  bool Pump(Ready ready) {
    for (;;) {
      if (cancelled.load()) return Fail(Error::Cancelled);
      int running = 0;
      CURLMcode mc = curl_multi_perform(s->multi, &running);
      if (mc != CURLM_OK) return Fail(Error::Transfer, curl_multi_strerror(mc));
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(s->multi, &left)) {
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == s->easy) {
          transferDone = true;
          result = msg->data.result;
        }
      }
      if (ready() || transferDone) return true;
      if (cancelled.load()) return Fail(Error::Cancelled);
      long waitMs = kIdlePollMs;
      if (connected && !paused) {
        auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastActivity).count();
        if (idle >= s->settings.stallTimeoutMs) return Fail(Error::Stalled);
        waitMs = std::min<long>(waitMs, s->settings.stallTimeoutMs - long(idle));
      }
      // Returns early on socket activity, on curl's own timers and on Cancel's wake-up.
      mc = curl_multi_poll(s->multi, nullptr, 0, int(std::max<long>(waitMs, 1)), nullptr);
      if (mc != CURLM_OK) return Fail(Error::Transfer, curl_multi_strerror(mc));
    }
  }

  void Reset() {
    onThreadStop.reset();
    Release();
    phase = Phase::Idle;
    connected = headersDone = transferDone = paused = sentUnanswered = resendRefused = false;
    result = CURLE_OK;
    status = 0;
    buffer.clear();
    readPos = 0;
    curlError[0] = '\0';
  }

  bool Open(std::string_view urlView, DWORD flags) {
    Reset();
    error = Error::None;
    errorText.clear();
    onThreadStop.emplace(platform::base::CurrentStopToken(), std::function<void()>([this] {
                           cancelled.store(true);
                           WakeUp();
                         }));
    if (cancelled.load()) return Fail(Error::Cancelled);
    if (!s->easy || !s->multi) return Fail(Error::NoSession);
    std::string url(urlView);
    if (url.find('\0') != std::string::npos || !SchemeAllowed(url))
      return Fail(Error::BadUrl, "only http and https URLs are fetched");
    {
      std::lock_guard lock(s->mutex);
      if (s->active && s->active != this) {
        error = Error::Busy;
        errorText = ErrorName(Error::Busy);
        phase = Phase::Failed;
        return false;
      }
      s->active = this;
    }

    CURL* e = s->easy;
    curl_easy_reset(e);  // keeps the connection cache, drops every option
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, kSchemes);
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, kSchemes);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // A cancel during a slow name lookup must not wait for the lookup: its thread is left
    // to finish on its own.
    curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, s->settings.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_PROXY_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_PROXY_SSL_VERIFYHOST, 2L);
    if (!s->settings.caFile.empty()) {
      curl_easy_setopt(e, CURLOPT_CAINFO, s->settings.caFile.c_str());
      curl_easy_setopt(e, CURLOPT_PROXY_CAINFO, s->settings.caFile.c_str());
    }
    curl_easy_setopt(e, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, curlError);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &RequestState::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &RequestState::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, &RequestState::OnConnected);
    curl_easy_setopt(e, CURLOPT_PREREQDATA, this);
    if (flags & INTERNET_FLAG_RELOAD) {
      headers = curl_slist_append(headers, "Cache-Control: no-cache");
      headers = curl_slist_append(headers, "Pragma: no-cache");
      curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers);
    }

    lastActivity = Clock::now();
    if (curl_multi_add_handle(s->multi, e) != CURLM_OK) return Fail(Error::NoSession);
    attached = true;
    phase = Phase::Open;

    if (!Pump([this] { return headersDone; })) return false;
    NoteStatus();
    if (transferDone && result != CURLE_OK && !headersDone) return FailFromCurl(result);
    return true;
  }

  long Read(void* out, std::size_t n) {
    if (n == 0) return 0;
    if (phase == Phase::Failed) return -1;
    if (phase == Phase::Idle) {
      error = Error::NotOpen;
      errorText = ErrorName(error);
      return -1;
    }
    if (cancelled.load()) return Fail(Error::Cancelled), -1;
    auto* dst = static_cast<char*>(out);
    std::size_t copied = 0;
    for (;;) {
      std::size_t take = std::min(n - copied, Buffered());
      if (take) {
        std::memcpy(dst + copied, buffer.data() + readPos, take);
        readPos += take;
        copied += take;
      }
      if (copied == n) return long(copied);
      // The buffer is empty now.
      buffer.clear();
      readPos = 0;
      if (phase == Phase::Done) return long(copied);
      if (paused) {
        paused = false;
        lastActivity = Clock::now();
        curl_easy_pause(s->easy, CURLPAUSE_CONT);  // may hand over the held chunk at once
        continue;
      }
      if (transferDone) {
        NoteStatus();
        if (result != CURLE_OK) {
          FailFromCurl(result);
          return copied ? long(copied) : -1;
        }
        phase = Phase::Done;
        Release();  // the session is free for the next request
        return long(copied);
      }
      if (!Pump([this] { return Buffered() > 0; })) return copied ? long(copied) : -1;
    }
  }
};

Session::Session() : Session(SettingsFromEnvironment()) {}

Session::Session(const Settings& settings) : impl_(std::make_unique<Impl>()) {
  impl_->settings = settings;
  if (impl_->settings.connectTimeoutMs <= 0) impl_->settings.connectTimeoutMs = Settings{}.connectTimeoutMs;
  if (impl_->settings.stallTimeoutMs <= 0) impl_->settings.stallTimeoutMs = Settings{}.stallTimeoutMs;
  if (!GlobalInit()) return;
  impl_->multi = curl_multi_init();
  impl_->easy = curl_easy_init();
  if (!impl_->multi || !impl_->easy) {
    if (impl_->easy) curl_easy_cleanup(impl_->easy);
    if (impl_->multi) curl_multi_cleanup(impl_->multi);
    impl_->easy = nullptr;
    impl_->multi = nullptr;
  }
}

Session::~Session() {
  if (impl_->easy) curl_easy_cleanup(impl_->easy);
  if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

bool Session::Ok() const { return impl_->easy && impl_->multi; }

const Settings& Session::GetSettings() const { return impl_->settings; }

void Session::Cancel() {
  std::lock_guard lock(impl_->mutex);
  if (impl_->active) {
    impl_->active->cancelled.store(true);
    impl_->active->WakeUp();
  }
}

struct Request::Impl : RequestState {
  using RequestState::RequestState;
};

Request::Request(Session& session) : impl_(std::make_unique<Impl>(session.impl_.get())) {}

Request::~Request() { impl_->Reset(); }

bool Request::Open(std::string_view url, DWORD flags) { return impl_->Open(url, flags); }

long Request::Read(void* buf, std::size_t n) { return impl_->Read(buf, n); }

int Request::Status() const { return impl_->status; }

void Request::Cancel() {
  impl_->cancelled.store(true);
  impl_->WakeUp();
}

void Request::Close() { impl_->Reset(); }

Error Request::LastError() const { return impl_->error; }

std::string Request::LastErrorText() const { return impl_->errorText; }

}  // namespace platform::net
