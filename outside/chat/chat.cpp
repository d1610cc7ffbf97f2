// chat.exe: the stand-in chat program. It takes the bridge's messages from the socket handed
// to it ("--channel FD") and shows what it receives, one line per message: on the log named
// by CASINO_CHAT_LOG, else on standard output. It keeps no connection to any chat server.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "services/ChatWire.h"

namespace {

const char* Name(std::uint32_t message) {
  switch (message) {
    case 0x0400 + 55: return "connect";
    case 0x0400 + 56: return "login";
    case 0x0400 + 57: return "terminate";
    case 0x0400 + 58: return "send";
    case 0x0400 + 59: return "disconnect";
    case 0x0400 + 60: return "show";
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  int fd = -1;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--channel") == 0) fd = std::atoi(argv[i + 1]);
  if (fd < 0) {
    std::fprintf(stderr, "usage: chat.exe --channel FD\n");
    return 2;
  }
  std::FILE* log = stdout;
  if (const char* path = std::getenv("CASINO_CHAT_LOG"); path && *path) {
    log = std::fopen(path, "a");
    if (!log) {
      std::fprintf(stderr, "chat.exe: cannot open %s\n", path);
      return 1;
    }
  }
  std::fprintf(log, "started\n");
  std::fflush(log);
  std::string buffer;
  char chunk[4096];
  for (;;) {
    tavrin::ChatRecord r;
    bool bad = false;
    while (tavrin::TakeChatRecord(buffer, r, bad)) {
      const char* name = Name(r.message);
      if (!name) {
        std::fprintf(log, "unknown %u\n", r.message);
      } else if (r.message == 0x0400 + 60) {
        std::fprintf(log, "show %u\n", r.wParam);
      } else if (r.message == 0x0400 + 55 || r.message == 0x0400 + 56 || r.message == 0x0400 + 58) {
        // The length travels beside the atom; a text that does not match it is not taken.
        if (std::size_t(r.lParam) != r.text.size())
          std::fprintf(log, "%s refused: length %d for %zu bytes\n", name, r.lParam, r.text.size());
        else
          std::fprintf(log, "%s %d [%s]\n", name, r.lParam, r.text.c_str());
      } else {
        std::fprintf(log, "%s\n", name);
      }
      std::fflush(log);
      if (r.message == 0x0400 + 57) return 0;
    }
    if (bad) {
      std::fprintf(log, "malformed message\n");
      return 1;
    }
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    buffer.append(chunk, std::size_t(n));
  }
  std::fprintf(log, "closed\n");
  return 0;
}
