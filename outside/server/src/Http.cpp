/*
 * Answers HTTP requests on worker threads that share one epoll watch list, which holds the
 * listening socket, a sweep timer, a wake event and the open connections. Listen binds the socket,
 * Serve fills the list and starts the workers, and Stop joins them before it closes any
 * connection. A worker woken for a connection marks it busy, answers each whole request in turn
 * through Parse, the handler and Send, then watches the connection again or closes it. One mutex
 * guards the connection table and the counts per address; the busy mark lets a worker use its
 * connection without that lock.
 */
#include "outside/server/src/Http.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace casino::server {
namespace {

using Clock = std::chrono::steady_clock;

// These tags share the 64-bit space of the connection tags, whose low half is a descriptor. Here
// the low half would read as -1, -2 or -3, which no open descriptor has, so the two kinds cannot
// collide.
constexpr std::uint64_t kListenEvent = ~0ull;
constexpr std::uint64_t kWakeEvent = ~0ull - 1;
constexpr std::uint64_t kSweepEvent = ~0ull - 2;
constexpr int kSweepMs = 250;
constexpr int kWriteTimeoutMs = 10000;

// While busy is set, the connection belongs to one worker, which changes the buffer, the deadline
// and the partial mark without the mutex. The sweep therefore looks at the deadline only after it
// has seen busy false under the mutex.
struct Conn {
  int fd = -1;
  std::uint32_t gen = 0;
  std::string peer;
  std::string in;                // bytes read and not yet answered
  Clock::time_point deadline;    // closed when not busy by then
  bool busy = false;             // a worker has it
  bool partial = false;          // part of a request's head has come
  bool armed = false;            // in the watch list
};

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
  }
}

// Sends all n bytes, carrying on after short writes. The time limit applies to each wait for room,
// not to the whole reply, so a slow client that keeps reading is still served. MSG_NOSIGNAL turns
// a write to a closed connection into an error instead of a signal that would end the process.
bool WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::send(fd, p, n, MSG_NOSIGNAL);
    if (w > 0) {
      p += w;
      n -= static_cast<size_t>(w);
    } else if (w < 0 && errno == EINTR) {
      continue;
    } else if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A client that stops reading is given up after a while.
      pollfd pf{fd, POLLOUT, 0};
      if (::poll(&pf, 1, kWriteTimeoutMs) <= 0) return false;
    } else {
      return false;
    }
  }
  return true;
}

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool UnescapePath(std::string_view in, std::string& out) {
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '%') {
      out += in[i];
      continue;
    }
    int hi = 0, lo = 0;
    // Both digits must lie inside the text, so "%4" at the end is refused. "%2F" gives 2 * 16 + 15
    // = 47, which is '/'.
    if (i + 2 >= in.size() || (hi = Hex(in[i + 1])) < 0 || (lo = Hex(in[i + 2])) < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return true;
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A request head (without its blank line) as a request; 0, or the status that refuses it.
int Parse(std::string_view head, const HttpLimits& limits, HttpRequest& req, bool& keep) {
  size_t eol = head.find("\r\n");
  std::string_view line = head.substr(0, eol);
  // The first and the last space bound the target: in "GET /a HTTP/1.1" they are at 3 and 6, so
  // the target is the 2 characters from 4. A line with fewer than two spaces is refused.
  size_t sp1 = line.find(' '), sp2 = line.rfind(' ');
  if (sp1 == std::string_view::npos || sp2 == sp1) return 400;
  req.method = std::string(line.substr(0, sp1));
  std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
  std::string_view version = line.substr(sp2 + 1);
  if (target.size() > limits.maxTarget) return 414;
  if (version != "HTTP/1.1" && version != "HTTP/1.0") return 400;
  keep = version == "HTTP/1.1";
  std::string_view rest = eol == std::string_view::npos ? std::string_view() : head.substr(eol + 2);
  while (!rest.empty()) {
    size_t next = rest.find("\r\n");
    std::string_view h = rest.substr(0, next);
    rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 2);
    size_t colon = h.find(':');
    if (colon == std::string_view::npos) return 400;
    std::string_view name = Trim(h.substr(0, colon)), value = Trim(h.substr(colon + 1));
    // No request here has a body: one announced is refused before any of it is read.
    if (SameText(name, "content-length") && value != "0") return 413;
    if (SameText(name, "transfer-encoding")) return 413;
    if (SameText(name, "connection")) {
      if (SameText(value, "close")) keep = false;
      else if (SameText(value, "keep-alive")) keep = true;
    }
  }
  // The method is checked after the headers, so a POST that announces a body gets 413 and one
  // without a body gets 405.
  if (req.method != "GET" && req.method != "HEAD") return 405;
  if (target.empty() || target.front() != '/') return 400;
  req.target = std::string(target);
  // The query is cut off before the escapes are undone, so an escaped "%3F" stays part of the path
  // instead of starting a query.
  if (!UnescapePath(target.substr(0, target.find('?')), req.path)) return 400;
  return 0;
}

}  // namespace

struct HttpServer::Impl {
  HttpLimits limits;
  Handler handler;
  int listenFd = -1, epollFd = -1, wakeFd = -1, sweepFd = -1;
  int port = 0;
  std::atomic<bool> stopping{false};
  std::vector<std::thread> workers;

  std::mutex mutex;  // the connections, their counts and their watching
  std::unordered_map<int, std::shared_ptr<Conn>> conns;
  std::unordered_map<std::string, int> perAddress;
  std::uint32_t nextGen = 1;

  // Called with the mutex held. EPOLLONESHOT silences the descriptor after one event, so no second
  // worker is woken for it until it is armed again. Arming also reports bytes that are already
  // waiting, so input left in the socket is not forgotten. The tag pairs generation and
  // descriptor: generation 1 with descriptor 7 gives 4294967296 + 7.
  void Arm(Conn& c) {
    epoll_event e{};
    e.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
    e.data.u64 = (static_cast<std::uint64_t>(c.gen) << 32) | static_cast<std::uint32_t>(c.fd);
    epoll_ctl(epollFd, c.armed ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, c.fd, &e);
    c.armed = true;
  }

  // Called with the mutex held and with a shared pointer held by the caller, because erasing the
  // table entry drops the table's own reference while c is still written to below. A second call
  // finds fd at -1 and does nothing.
  void CloseLocked(Conn& c) {
    if (c.fd < 0) return;
    ::close(c.fd);
    auto it = perAddress.find(c.peer);
    if (it != perAddress.end() && --it->second <= 0) perAddress.erase(it);
    conns.erase(c.fd);
    c.fd = -1;
  }

  void Accept() {
    while (true) {
      sockaddr_storage ss{};
      socklen_t len = sizeof ss;
      int fd = ::accept4(listenFd, reinterpret_cast<sockaddr*>(&ss), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) {
        // A client that gave up while queued must not end the loop, since others may wait behind
        // it. Other errors, such as an empty queue, do end it, and the caller then watches the
        // listener again.
        if (errno == EINTR || errno == ECONNABORTED) continue;
        return;
      }
      char text[INET6_ADDRSTRLEN] = "";
      if (ss.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in&>(ss).sin_addr, text, sizeof text);
      else if (ss.ss_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6&>(ss).sin6_addr, text, sizeof text);
      std::lock_guard<std::mutex> lock(mutex);
      // The lookup creates a zero count for a new address. If the connection is refused, that
      // entry is removed again, so refused addresses do not pile up in the map.
      int& mine = perAddress[text];
      if (mine >= limits.perAddress || static_cast<int>(conns.size()) >= limits.connections) {
        if (mine == 0) perAddress.erase(text);
        static const char busy[] = "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        // Sent without waiting because the mutex is held here: a client that does not read must
        // not stall the other workers.
        if (::send(fd, busy, sizeof busy - 1, MSG_NOSIGNAL | MSG_DONTWAIT) < 0) {
        }
        ::close(fd);
        continue;
      }
      int one = 1;
      setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      auto c = std::make_shared<Conn>();
      c->fd = fd;
      // Zero is skipped when the counter wraps, so a live connection's generation is never zero.
      if (nextGen == 0) nextGen = 1;
      c->gen = nextGen++;
      c->peer = text;
      c->deadline = Clock::now() + std::chrono::seconds(limits.headSeconds);
      ++mine;
      conns[fd] = c;
      Arm(*c);
    }
  }

  // Watched once: the one worker its event wakes handles it, then watches it again.
  void Rearm(int fd, std::uint64_t tag) {
    epoll_event e{};
    e.events = EPOLLIN | EPOLLONESHOT;
    e.data.u64 = tag;
    epoll_ctl(epollFd, EPOLL_CTL_MOD, fd, &e);
  }

  // Connections idle too long, or too slow with their request, are closed.
  void Sweep() {
    // Reading clears the timer's expiry. Left unread, it would wake a worker again as soon as the
    // timer is rearmed.
    std::uint64_t ticks;
    if (::read(sweepFd, &ticks, sizeof ticks) < 0) {
    }
    auto now = Clock::now();
    {
      std::lock_guard<std::mutex> lock(mutex);
      // Collected first and closed afterwards, because CloseLocked erases from the table being
      // walked. The shared pointers keep the connections alive meanwhile.
      std::vector<std::shared_ptr<Conn>> late;
      for (auto& [fd, c] : conns)
        if (!c->busy && c->deadline <= now) late.push_back(c);
      for (auto& c : late) CloseLocked(*c);
    }
    Rearm(sweepFd, kSweepEvent);
  }

  // Every worker waits on the watch list itself: the connection whose bytes come wakes one of
  // them, which answers it at once, with no other thread in between.
  void Work() {
    while (!stopping) {
      epoll_event event;
      int n = epoll_wait(epollFd, &event, 1, -1);
      if (n != 1) continue;
      std::uint64_t tag = event.data.u64;
      if (tag == kWakeEvent) return;
      if (tag == kListenEvent) {
        Accept();
        Rearm(listenFd, kListenEvent);
        continue;
      }
      if (tag == kSweepEvent) {
        Sweep();
        continue;
      }
      int fd = static_cast<int>(tag & 0xffffffffu);
      auto gen = static_cast<std::uint32_t>(tag >> 32);
      std::shared_ptr<Conn> c;
      {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = conns.find(fd);
        // The kernel reuses descriptor numbers, so an event for a closed connection may name a
        // newer one. The generation tells them apart, and a stale event is dropped.
        if (it == conns.end() || it->second->gen != gen || it->second->busy) continue;
        c = it->second;
        c->busy = true;
      }
      Serve(c);
    }
  }

  // Answers what has come on the connection; gives it back to the watcher, or closes it.
  void Serve(const std::shared_ptr<Conn>& c) {
    bool eof = false, open = true;
    char buf[16384];
    // Reading stops once more than maxHead is buffered, so a fast sender cannot grow the buffer
    // without bound: with the default limits it holds at most 32768 + 16384 bytes.
    while (c->in.size() <= limits.maxHead) {
      ssize_t r = ::recv(c->fd, buf, sizeof buf, 0);
      if (r > 0) {
        c->in.append(buf, static_cast<size_t>(r));
      } else if (r < 0 && errno == EINTR) {
        continue;
      } else {
        // An empty socket is no end, only a pause. After a real end or an error, the whole
        // requests already buffered are still answered before the connection is closed.
        eof = r == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        break;
      }
    }
    while (open) {
      size_t end = c->in.find("\r\n\r\n");
      if (end == std::string::npos || end > limits.maxHead) {
        if (c->in.size() > limits.maxHead) {
          Refuse(*c, 431);
          open = false;
        } else if (!c->in.empty() && !c->partial) {
          // The deadline is set only when the partial head is first seen. Later pieces do not
          // extend it, so sending one byte at a time gains no time.
          c->partial = true;
          c->deadline = Clock::now() + std::chrono::seconds(limits.headSeconds);
        }
        break;
      }
      std::string head = c->in.substr(0, end);
      // The 4 bytes are the blank line. What follows stays buffered, so requests sent together are
      // answered one after another in this loop.
      c->in.erase(0, end + 4);
      c->partial = false;
      HttpRequest req;
      bool keep = true;
      if (int status = Parse(head, limits, req, keep)) {
        Refuse(*c, status);
        open = false;
        break;
      }
      req.peer = c->peer;
      HttpResponse res;
      handler(req, res);
      if (!Send(*c, res, keep, req.method == "HEAD") || !keep) open = false;
    }
    std::lock_guard<std::mutex> lock(mutex);
    if (!open || eof) {
      CloseLocked(*c);
      return;
    }
    // Busy must be cleared before the connection is watched again, or the worker woken next would
    // drop the event. An unfinished head keeps its running deadline; otherwise the idle time
    // starts now.
    c->busy = false;
    if (!c->partial) c->deadline = Clock::now() + std::chrono::seconds(limits.idleSeconds);
    Arm(*c);
  }

  // The refusal, then the connection's end. What the client sent on is read away without being
  // kept (as far as it has come), so that the close does not reset the refusal away.
  void Refuse(Conn& c, int status) {
    std::string r = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) +
                    "\r\nContent-Type: text/plain\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    WriteAll(c.fd, r.data(), r.size());
    ::shutdown(c.fd, SHUT_WR);
    char buf[16384];
    // At most 16 reads of 16384 bytes, so a client that keeps sending cannot hold the worker here.
    for (int i = 0; i < 16 && ::recv(c.fd, buf, sizeof buf, MSG_DONTWAIT) > 0; ++i) {
    }
  }

  // False when the connection is to be closed.
  bool Send(Conn& c, HttpResponse& res, bool keep, bool headOnly) {
    if (res.send == HttpResponse::Send::Nothing) return false;
    int file = -1;
    std::size_t size = res.body.size();
    if (!res.file.empty()) {
      struct stat st {};
      file = ::open(res.file.c_str(), O_RDONLY | O_CLOEXEC);
      if (file < 0 || ::fstat(file, &st) != 0) {
        if (file >= 0) ::close(file);
        file = -1;
        res.status = 404;
        res.type = "text/plain";
        res.body = "Not found";
        size = res.body.size();
      } else {
        size = static_cast<std::size_t>(st.st_size);
        res.type = "application/octet-stream";
      }
    }
    bool half = res.send == HttpResponse::Send::Half;
    std::string out = "HTTP/1.1 " + std::to_string(res.status) + " " + Reason(res.status) + "\r\nContent-Type: " +
                      res.type + "\r\nContent-Length: " + std::to_string(size) + "\r\n" +
                      (keep && !half ? "" : "Connection: close\r\n") + "\r\n";
    if (!headOnly && file < 0) out.append(res.body, 0, half ? size / 2 : size);
    bool ok = WriteAll(c.fd, out.data(), out.size());
    if (ok && !headOnly && file >= 0) {
      char chunk[65536];
      std::size_t sent = 0, want = half ? size / 2 : size;
      while (ok && sent < want) {
        ssize_t r = ::pread(file, chunk, std::min(sizeof chunk, want - sent), static_cast<off_t>(sent));
        // The file ended before the announced length, or could not be read. The length has already
        // gone out, so only closing the connection can show the client that the reply is
        // incomplete.
        if (r <= 0) {
          ok = false;
          break;
        }
        ok = WriteAll(c.fd, chunk, static_cast<size_t>(r));
        sent += static_cast<size_t>(r);
      }
    }
    if (file >= 0) ::close(file);
    return ok && !half;
  }
};

HttpServer::HttpServer() : impl_(std::make_unique<Impl>()) {}

HttpServer::~HttpServer() { Stop(); }

int HttpServer::Port() const { return impl_->port; }

bool HttpServer::Listen(const std::string& host, int port, std::string& error) {
  Impl& m = *impl_;
  sockaddr_storage ss{};
  socklen_t len = 0;
  // Names are not looked up: apart from "localhost", only numeric IPv4 or IPv6 addresses are
  // accepted.
  std::string h = host == "localhost" ? "127.0.0.1" : host;
  auto* v4 = reinterpret_cast<sockaddr_in*>(&ss);
  auto* v6 = reinterpret_cast<sockaddr_in6*>(&ss);
  if (inet_pton(AF_INET, h.c_str(), &v4->sin_addr) == 1) {
    v4->sin_family = AF_INET;
    v4->sin_port = htons(static_cast<uint16_t>(port));
    len = sizeof *v4;
  } else if (inet_pton(AF_INET6, h.c_str(), &v6->sin6_addr) == 1) {
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(static_cast<uint16_t>(port));
    len = sizeof *v6;
  } else {
    error = "not an address: " + host;
    return false;
  }
  m.listenFd = ::socket(ss.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  int one = 1;
  setsockopt(m.listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (m.listenFd < 0 || ::bind(m.listenFd, reinterpret_cast<sockaddr*>(&ss), len) != 0 ||
      ::listen(m.listenFd, 1024) != 0) {
    error = "cannot listen on " + host + ":" + std::to_string(port) + ": " + std::strerror(errno);
    Stop();
    return false;
  }
  sockaddr_storage bound{};
  socklen_t blen = sizeof bound;
  // Asks for the port actually bound, which differs from the argument when that was 0.
  getsockname(m.listenFd, reinterpret_cast<sockaddr*>(&bound), &blen);
  m.port = ntohs(bound.ss_family == AF_INET ? reinterpret_cast<sockaddr_in&>(bound).sin_port
                                            : reinterpret_cast<sockaddr_in6&>(bound).sin6_port);
  return true;
}

// Needs a successful Listen first and returns once the workers run. They call the handler at the
// same time from several threads, so it must guard any state it shares.
void HttpServer::Serve(const HttpLimits& limits, Handler handler) {
  Impl& m = *impl_;
  m.limits = limits;
  m.handler = std::move(handler);
  // Keep within the descriptors the process may open.
  rlimit fds{};
  // Leaves 64 descriptors for files and other uses: a limit of 1024 allows at most 960
  // connections.
  if (getrlimit(RLIMIT_NOFILE, &fds) == 0 && fds.rlim_cur != RLIM_INFINITY)
    m.limits.connections = std::max(1, std::min(m.limits.connections, static_cast<int>(fds.rlim_cur) - 64));
  m.epollFd = epoll_create1(EPOLL_CLOEXEC);
  m.wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  m.sweepFd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  itimerspec every{};
  // tv_nsec must stay below one second, so kSweepMs must stay below 1000. A late connection can
  // outlive its deadline by about one sweep period.
  every.it_interval.tv_nsec = every.it_value.tv_nsec = kSweepMs * 1000000L;
  timerfd_settime(m.sweepFd, 0, &every, nullptr);
  epoll_event e{};
  e.events = EPOLLIN | EPOLLONESHOT;
  e.data.u64 = kListenEvent;
  epoll_ctl(m.epollFd, EPOLL_CTL_ADD, m.listenFd, &e);
  e.data.u64 = kSweepEvent;
  epoll_ctl(m.epollFd, EPOLL_CTL_ADD, m.sweepFd, &e);
  // Never read: once written, it wakes every worker, each to stop.
  e.events = EPOLLIN;
  e.data.u64 = kWakeEvent;
  epoll_ctl(m.epollFd, EPOLL_CTL_ADD, m.wakeFd, &e);
  m.stopping = false;
  for (int i = 0; i < std::max(1, limits.threads); ++i) m.workers.emplace_back([&m] { m.Work(); });
}

// Also run by the destructor and after a failed Listen; a repeated call finds nothing left to do.
// It must not be called from the handler, since a worker cannot join itself. Requests in progress
// are finished first, and with the workers gone no connection is in use when it is closed.
void HttpServer::Stop() {
  Impl& m = *impl_;
  m.stopping = true;
  if (m.wakeFd >= 0) {
    std::uint64_t one = 1;
    if (::write(m.wakeFd, &one, sizeof one) < 0) {
    }
  }
  for (auto& w : m.workers) w.join();
  m.workers.clear();
  {
    std::lock_guard<std::mutex> lock(m.mutex);
    std::vector<std::shared_ptr<Conn>> all;
    for (auto& [fd, c] : m.conns) all.push_back(c);
    for (auto& c : all) m.CloseLocked(*c);
  }
  for (int* fd : {&m.listenFd, &m.epollFd, &m.wakeFd, &m.sweepFd})
    if (*fd >= 0) {
      ::close(*fd);
      *fd = -1;
    }
}

}  // namespace casino::server
