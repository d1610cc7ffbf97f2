#pragma once
// Local servers for the internet session's tests: an HTTP(S) server on a free loopback
// port, and raw sockets for a refused and a stalled connection.
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace nettest {

// Runs an httplib server on 127.0.0.1 with a port of the system's choice. Handlers that
// must stall wait on Hold(), which returns when the server is stopped.
class TestServer {
 public:
  explicit TestServer(std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>())
      : server_(std::move(server)) {
    server_->set_keep_alive_timeout(1);
  }
  ~TestServer() { Stop(); }

  httplib::Server& operator*() { return *server_; }
  httplib::Server* operator->() { return server_.get(); }

  // Starts listening; call after the handlers are set.
  void Start() {
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  void Stop() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable()) {
      server_->stop();
      thread_.join();
    }
  }

  // Blocks a handler until the server stops.
  void Hold() {
    std::unique_lock lock(mutex_);
    cv_.wait_for(lock, std::chrono::seconds(60), [this] { return released_; });
  }

  int Port() const { return port_; }
  std::string Url(const std::string& path, const char* scheme = "http") const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable cv_;
  bool released_ = false;
};

// A loopback TCP socket bound to a free port. Listen(0) and never accepting makes a
// server that takes the connection and never answers: the kernel completes the
// hand-shake by itself. Not listening at all makes the port refuse connections.
class RawSocket {
 public:
  RawSocket() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~RawSocket() {
    for (int fd : clients_)
      if (fd >= 0) ::close(fd);
    ::close(fd_);
  }
  void Listen(int backlog) { ::listen(fd_, backlog); }
  int Fd() const { return fd_; }

  // Fills a backlog of 0 with one connection, so further connection attempts get no
  // answer at all (their SYN is dropped) and hang until a connect time-out.
  bool FillBacklog() {
    int c = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port_);
    clients_[0] = c;
    return ::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }

  int Port() const { return port_; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  int fd_ = -1;
  int port_ = 0;
  int clients_[1] = {-1};
};

}  // namespace nettest
