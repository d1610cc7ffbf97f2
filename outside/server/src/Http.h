#pragma once
// The server's HTTP/1.1 layer: GET requests on a loopback address, kept-alive connections,
// replies with a length. Built for clients that may be hostile: a connection that is idle or
// sends its request slowly holds no worker (the workers watch every connection together; the
// one woken by a connection's bytes reads them and, while the request's head is not whole,
// gives the connection back to the watch), each request's head must arrive within a
// time and a size, a body is refused before it is read, and one address holds only so many
// connections.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace casino::server {

struct HttpRequest {
  std::string method;
  std::string target;  // as sent: path and query
  std::string path;    // the path with its escapes undone
  std::string_view query() const {
    size_t q = target.find('?');
    return q == std::string::npos ? std::string_view() : std::string_view(target).substr(q + 1);
  }
  std::string peer;  // the client's address
};

struct HttpResponse {
  int status = 200;
  std::string type = "text/plain";
  std::string body;
  std::string file;  // sent in place of the body when set
  // Fault modes for tests: the length of the whole reply announced and half of it sent, or
  // the connection closed with no answer.
  enum class Send { Whole, Half, Nothing } send = Send::Whole;
};

struct HttpLimits {
  int threads = 32;                 // workers: requests handled at once
  std::size_t maxTarget = 16384;    // path and query
  std::size_t maxHead = 32768;      // request line and headers
  int headSeconds = 5;              // a request's head arrives within this from its first byte
  int idleSeconds = 5;              // a kept-alive connection waits this long for its next request
  int perAddress = 64;              // connections open at once from one address
  int connections = 4096;           // connections open at once in all
};

class HttpServer {
 public:
  using Handler = std::function<void(const HttpRequest&, HttpResponse&)>;
  HttpServer();
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds (port 0: a free one), so that Port() is known before anything is served.
  bool Listen(const std::string& host, int port, std::string& error);
  // Serves on threads of its own.
  void Serve(const HttpLimits& limits, Handler handler);
  int Port() const;
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace casino::server
