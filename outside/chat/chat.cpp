// chat.exe: the stand-in chat program. It takes the bridge's messages from the socket handed
// to it ("--channel FD") and shows what it receives in a small window, one line per message,
// and on the log named by CASINO_CHAT_LOG (none: the lines stay in the window, the casino's
// terminal stays quiet). It keeps no connection to any chat server.
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "platform/base/Thread.h"
#include "platform/gfx/Gdi.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"
#include "services/ChatWire.h"

namespace {

constexpr UINT kShowLine = WM_APP + 1;  // lParam: a std::string* the window takes over
constexpr UINT kChannelClosed = WM_APP + 2;
constexpr UINT kShowFlag = WM_APP + 3;  // wParam: the bridge's show flag
constexpr std::size_t kLinesKept = 40;

std::FILE* g_log = nullptr;
std::deque<std::string> g_lines;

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

std::string Describe(const tavrin::ChatRecord& r) {
  const char* name = Name(r.message);
  char line[400];
  if (!name) {
    std::snprintf(line, sizeof line, "unknown %u", r.message);
  } else if (r.message == 0x0400 + 60) {
    std::snprintf(line, sizeof line, "show %u", r.wParam);
  } else if (r.message == 0x0400 + 55 || r.message == 0x0400 + 56 || r.message == 0x0400 + 58) {
    // The length travels beside the atom; a text that does not match it is not taken.
    if (std::size_t(r.lParam) != r.text.size())
      std::snprintf(line, sizeof line, "%s refused: length %d for %zu bytes", name, r.lParam, r.text.size());
    else
      std::snprintf(line, sizeof line, "%s %d [%s]", name, r.lParam, r.text.c_str());
  } else {
    std::snprintf(line, sizeof line, "%s", name);
  }
  return line;
}

void Log(const std::string& line) {
  if (!g_log) return;
  std::fprintf(g_log, "%s\n", line.c_str());
  std::fflush(g_log);
}

LRESULT ChatProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kShowLine: {
      std::string* line = reinterpret_cast<std::string*>(lParam);
      Log(*line);
      g_lines.push_back(*line);
      if (g_lines.size() > kLinesKept) g_lines.pop_front();
      delete line;
      InvalidateRect(hwnd, nullptr, TRUE);
      if (wParam == 0x0400 + 57) PostQuitMessage(0);
      return 0;
    }
    case kShowFlag:
      ShowWindow(hwnd, wParam ? SW_SHOW : SW_HIDE);
      return 0;
    case kChannelClosed:
      Log("closed");
      PostQuitMessage(0);
      return 0;
    case WM_CLOSE:  // the player hides the window; the bridge decides when the program ends
      ShowWindow(hwnd, SW_HIDE);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
      SetBkMode(dc, TRANSPARENT);
      int y = 4;
      for (const std::string& line : g_lines) {
        TextOut(dc, 6, y, line.c_str(), int(line.size()));
        y += 16;
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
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
  if (const char* path = std::getenv("CASINO_CHAT_LOG"); path && *path) {
    g_log = std::fopen(path, "a");
    if (!g_log) {
      std::fprintf(stderr, "chat.exe: cannot open %s\n", path);
      return 1;
    }
  }
  // The program's screen is the chat window's size: its OS window shows nothing else.
  setenv("CASINO_DESKTOP", "360x260", 0);
  WNDCLASS wc;
  wc.lpfnWndProc = ChatProc;
  wc.lpszClassName = "CasinoChat";
  wc.hbrBackground = reinterpret_cast<HBRUSH>(std::uintptr_t(COLOR_WINDOW + 1));
  RegisterClass(&wc);
  // Hidden until the bridge shows it.
  HWND window = CreateWindowEx(0, "CasinoChat", "Chat", WS_POPUP, 0, 0, 360, 260, nullptr, nullptr, nullptr, nullptr);
  if (!window) {
    std::fprintf(stderr, "chat.exe: no window\n");
    return 1;
  }
  Log("started");

  // The channel is read on a worker; each message reaches the window through its queue.
  HANDLE reader = platform::base::StartThread([fd, window]() -> DWORD {
    std::string buffer;
    char chunk[4096];
    for (;;) {
      tavrin::ChatRecord r;
      bool bad = false;
      while (tavrin::TakeChatRecord(buffer, r, bad)) {
        PostMessage(window, kShowLine, r.message, reinterpret_cast<LPARAM>(new std::string(Describe(r))));
        if (r.message == 0x0400 + 60) PostMessage(window, kShowFlag, r.wParam, 0);
        if (r.message == 0x0400 + 57) return 0;
      }
      if (bad) {
        PostMessage(window, kShowLine, 0, reinterpret_cast<LPARAM>(new std::string("malformed message")));
        break;
      }
      ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      buffer.append(chunk, std::size_t(n));
    }
    PostMessage(window, kChannelClosed, 0, 0);
    return 0;
  });
  if (!reader) return 1;
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  // Lines still queued behind the end are shown on the log too.
  while (PeekMessage(&msg, nullptr, kShowLine, kShowLine, PM_REMOVE)) DispatchMessage(&msg);
  ::shutdown(fd, SHUT_RDWR);  // a reader still waiting on the channel ends
  WaitForSingleObject(reader, 2000);
  CloseHandle(reader);
  ::close(fd);
  DestroyWindow(window);
  return 0;
}
