#pragma once
// The internet session: HTTP(S) GET with streaming reads, for the network client and
// downloads.
//
// A Session holds one connection cache and runs one request at a time; several sessions
// may run in parallel on different threads. A Request is opened, read and closed by one
// thread; Cancel may be called from any thread and ends a blocked Open or Read at once.
// Only http and https are fetched (redirects included); certificates are always checked;
// proxies come from the environment (http_proxy, https_proxy, no_proxy). The time-outs
// are settings (see README.md): nothing waits for ever.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Export.h"
#include "platform/base/Types.h"

// The platform's open flags, as the system's code passes them. There is no cache here:
// every request goes to the server; RELOAD also asks proxies not to serve a cached copy.
constexpr DWORD INTERNET_FLAG_RELOAD = 0x80000000u;
constexpr DWORD INTERNET_FLAG_NO_CACHE_WRITE = 0x04000000u;

namespace platform::net {

struct Settings {
  long connectTimeoutMs = 15000;  // name lookup, TCP and TLS set-up
  long stallTimeoutMs = 30000;    // longest wait for the next byte once connected
  std::string caFile;             // trusted certificates; empty: the system's store
};

// The defaults, overridden by CASINO_NET_CONNECT_TIMEOUT_MS, CASINO_NET_STALL_TIMEOUT_MS
// and CASINO_NET_CA_FILE; a value that is not a positive number keeps the default.
PLATFORM_API Settings SettingsFromEnvironment();

enum class Error {
  None,
  BadUrl,          // malformed, or a scheme other than http and https (also on a redirect)
  Busy,            // the session already runs a request
  NotOpen,         // Read before a successful Open
  NoSession,       // the library could not be set up
  Connect,         // name not found, connection refused
  ConnectTimeout,  // no connection within the connect time-out
  Stalled,         // no data within the stall time-out
  Cancelled,
  Tls,             // certificate refused, TLS failure
  Transfer,        // any other failure while talking to the server
};

PLATFORM_API const char* ErrorName(Error e);

class Request;

class PLATFORM_API Session {
 public:
  Session();  // settings from the environment
  explicit Session(const Settings& settings);
  ~Session();  // no request may be open on it any more
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  bool Ok() const;  // false when the library could not be set up; every Open then fails
  const Settings& GetSettings() const;

  // Cancels the request under way on this session, if any (from any thread).
  void Cancel();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  friend class Request;
};

class PLATFORM_API Request {
 public:
  explicit Request(Session& session);  // the session must outlive the request
  ~Request();
  Request(const Request&) = delete;
  Request& operator=(const Request&) = delete;

  // Sends the GET and waits for the response's status and headers. true: a response came
  // (any status, an error page too: see Status); false: see LastError.
  bool Open(std::string_view url, DWORD flags = 0);

  // Fills buf with n bytes, or fewer when the end of the data or a failure comes first
  // (the next Read then tells which). 0: end of the data. -1: failure (LastError).
  // A Read of 0 bytes returns 0 and changes nothing.
  long Read(void* buf, std::size_t n);

  // HTTP status of the final response (after redirects); 0 when none was received.
  int Status() const;

  // Ends the request (from any thread): a blocked Open or Read returns at once with
  // Error::Cancelled, and so does every later Open or Read of this request.
  void Cancel();

  // Ends the transfer and frees the session for the next request. Safe to repeat.
  void Close();

  Error LastError() const;
  std::string LastErrorText() const;  // readable; never holds the URL

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::net
