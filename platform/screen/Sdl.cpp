// The SDL screen: one SDL window showing the desktop. Only the UI thread calls SDL,
// except SDL_PushEvent, which other threads use to wake it.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/screen/Internal.h"
#include "platform/ui/Ui.h"

namespace platform::screen {

namespace {

// Presents the frame in an SDL window and turns SDL events into InputSink calls. Open must succeed
// before the window is used. Show copies changed areas into the window surface, while Pump and
// Wait drain the event queue through Handle, which translates keys and buttons into Windows
// virtual-key codes. Wake posts an event of a private type to end a blocking Wait. The exposed_
// flag ties the two halves together: set when the window's contents may be lost, it makes the next
// Show copy the whole frame.
UINT VkOf(const SDL_Keysym& k) {
  SDL_Keycode c = k.sym;
  // SDL names letter keys by their lowercase character and Windows by the uppercase one, hence the
  // shift from 'a' to 'A'.
  if (c >= SDLK_a && c <= SDLK_z) return UINT('A' + (c - SDLK_a));
  if (c >= SDLK_0 && c <= SDLK_9) return UINT('0' + (c - SDLK_0));
  if (c >= SDLK_F1 && c <= SDLK_F12) return UINT(VK_F1 + (c - SDLK_F1));
  // SDL numbers keypad 1 to 9 in a row and puts 0 after 9, so 0 has its own case below. Keypad 5
  // gives VK_NUMPAD0 + 1 + 4.
  if (c >= SDLK_KP_1 && c <= SDLK_KP_9) return UINT(VK_NUMPAD0 + 1 + (c - SDLK_KP_1));
  switch (c) {
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_SEMICOLON: return VK_OEM_1;
    case SDLK_EQUALS: return VK_OEM_PLUS;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    case SDLK_LEFTBRACKET: return VK_OEM_4;
    case SDLK_BACKSLASH: return VK_OEM_5;
    case SDLK_RIGHTBRACKET: return VK_OEM_6;
    case SDLK_QUOTE: return VK_OEM_7;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    default: return 0;
  }
}

UINT ButtonOf(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_RIGHT: return VK_RBUTTON;
    case SDL_BUTTON_MIDDLE: return VK_MBUTTON;
    default: return VK_LBUTTON;
  }
}

class SdlScreen : public Backend {
 public:
  ~SdlScreen() override {
    for (auto& [h, c] : cursors_) SDL_FreeCursor(c);
    if (window_) SDL_DestroyWindow(window_);
  }

  bool Open(SIZE desktop, std::string* error) {
    // The hints come before the initialisation that reads them. This one leaves SIGINT and SIGTERM
    // to the program, where SDL would otherwise turn them into quit events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // A plain software surface: a renderer behind the window surface costs memory and a
    // share of a core at rest for no gain in a program that copies changed areas only.
    const char* acceleration = std::getenv("CASINO_SCREEN_ACCELERATION");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, acceleration && *acceleration ? acceleration : "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      *error = SDL_GetError();
      return false;
    }
    // Handle has no case for this type, so the event's one effect is to end a wait.
    wakeEvent_ = SDL_RegisterEvents(1);
    // Hidden until the program shows a window (SetState).
    window_ = SDL_CreateWindow("Casino", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, desktop.cx, desktop.cy,
                               SDL_WINDOW_HIDDEN);
    if (!window_) {
      *error = SDL_GetError();
      return false;
    }
    size_ = desktop;
    return true;
  }

  const char* Name() const override { return "sdl"; }

  void Show(const gfx::Bitmap& frame, const std::vector<RECT>& dirty) override {
    // Fetched anew on each call, since SDL invalidates the surface when the window is resized.
    // Without one, exposed_ stays set and the full copy waits for a later Show.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    std::vector<SDL_Rect> rects;
    const std::vector<RECT>* areas = &dirty;
    std::vector<RECT> all;
    if (exposed_) {
      all.push_back(RECT{0, 0, frame.Width(), frame.Height()});
      areas = &all;
      exposed_ = false;
    }
    SDL_LockSurface(surface);
    // True when the window stores pixels as the frame does, so rows can be copied whole; otherwise
    // the colours go through SDL_MapRGB.
    const bool direct = surface->format->BytesPerPixel == 4 && surface->format->Rmask == 0x00FF0000 &&
                        surface->format->Gmask == 0x0000FF00 && surface->format->Bmask == 0x000000FF;
    for (const RECT& r0 : *areas) {
      // Cut to the surface here and to the frame below, as the two may differ in size. With a
      // surface 800 wide, 700 to 900 becomes 700 to 800.
      RECT r{std::max<LONG>(0, r0.left), std::max<LONG>(0, r0.top), std::min<LONG>(surface->w, r0.right),
             std::min<LONG>(surface->h, r0.bottom)};
      r.right = std::min<LONG>(r.right, frame.Width());
      r.bottom = std::min<LONG>(r.bottom, frame.Height());
      if (r.right <= r.left || r.bottom <= r.top) continue;
      for (int y = r.top; y < r.bottom; ++y) {
        const auto* src = reinterpret_cast<const Uint32*>(frame.Row(y)) + r.left;
        auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + std::size_t(y) * surface->pitch);
        if (direct) {
          std::memcpy(dst + r.left, src, std::size_t(r.right - r.left) * 4);
        } else {
          for (int x = r.left; x < r.right; ++x) {
            Uint32 v = src[x - r.left];
            Uint32 mapped = SDL_MapRGB(surface->format, Uint8(v >> 16), Uint8(v >> 8), Uint8(v));
            if (surface->format->BytesPerPixel == 4) dst[x] = mapped;
          }
        }
      }
      rects.push_back(SDL_Rect{int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top)});
    }
    SDL_UnlockSurface(surface);
    if (!rects.empty()) SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size()));
  }

  void Pump(InputSink& sink) override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e, sink);
  }

  void Wait(std::unique_lock<std::mutex>& lock, std::condition_variable&, DWORD milliseconds,
            const std::function<bool()>& ready, InputSink& sink) override {
    // Released while blocking, so other threads can queue work and call Wake. A wake that comes
    // between here and the SDL call is not lost: its event stays in SDL's queue and ends the wait
    // at once. ready is not consulted, so the caller must look at its queue again afterwards.
    lock.unlock();
    SDL_Event e;
    // SDL takes a signed timeout, and a larger DWORD would turn negative; the cap of 0x7FFFFFFF
    // ms, about 24.8 days, prevents that. INFINITE has its own call.
    int got = milliseconds == INFINITE ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, int(std::min<DWORD>(milliseconds, 0x7FFFFFFF)));
    if (got) {
      Handle(e, sink);
      while (SDL_PollEvent(&e)) Handle(e, sink);
    }
    lock.lock();
  }

  void Wake() override {
    SDL_Event e{};
    e.type = wakeEvent_;
    SDL_PushEvent(&e);
  }

  void SetState(const DesktopState& state) override {
    if (!state.title.empty()) SDL_SetWindowTitle(window_, state.title.c_str());
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if (!state.shown) {
      if (!(flags & SDL_WINDOW_HIDDEN)) SDL_HideWindow(window_);
      return;
    }
    if (flags & SDL_WINDOW_HIDDEN) {
      SDL_ShowWindow(window_);
      exposed_ = true;
    }
    if (state.minimised) {
      // Remembers the request itself, so the branch below restores the window even if SDL's flags
      // never reported it minimised.
      minimising_ = true;
      SDL_MinimizeWindow(window_);
    } else if (minimising_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED)) {
      minimising_ = false;
      SDL_RestoreWindow(window_);
      exposed_ = true;
    }
  }

  void SetCursor(HCURSOR cursor, bool visible) override {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    SDL_Cursor* c = CursorFor(cursor);
    if (c) SDL_SetCursor(c);
  }

  void WarpMouse(int x, int y) override { SDL_WarpMouseInWindow(window_, x, y); }

  bool MouseState(POINT* pt) override {
    int x, y;
    SDL_GetMouseState(&x, &y);
    *pt = POINT{x, y};
    return true;
  }

 private:
  // Makes each cursor once per handle and also remembers failures as null, so they are not tried
  // again. Entries last as long as the screen, so a handle must keep standing for the same
  // picture.
  SDL_Cursor* CursorFor(HCURSOR cursor) {
    auto it = cursors_.find(cursor);
    if (it != cursors_.end()) return it->second;
    SDL_Cursor* c = nullptr;
    if (int id = ui::StockCursorId(cursor)) {
      SDL_SystemCursor sys = SDL_SYSTEM_CURSOR_ARROW;
      switch (id) {
        case 32513: sys = SDL_SYSTEM_CURSOR_IBEAM; break;
        case 32514: sys = SDL_SYSTEM_CURSOR_WAIT; break;
        case 32515: sys = SDL_SYSTEM_CURSOR_CROSSHAIR; break;
        case 32642: sys = SDL_SYSTEM_CURSOR_SIZENWSE; break;
        case 32643: sys = SDL_SYSTEM_CURSOR_SIZENESW; break;
        case 32644: sys = SDL_SYSTEM_CURSOR_SIZEWE; break;
        case 32645: sys = SDL_SYSTEM_CURSOR_SIZENS; break;
        case 32646: sys = SDL_SYSTEM_CURSOR_SIZEALL; break;
        case 32648: sys = SDL_SYSTEM_CURSOR_NO; break;
        case 32649: sys = SDL_SYSTEM_CURSOR_HAND; break;
        case 32650: sys = SDL_SYSTEM_CURSOR_WAITARROW; break;
        default: break;
      }
      c = SDL_CreateSystemCursor(sys);
    } else if (const ui::CursorImage* image = ui::CursorImageOf(cursor)) {
      // The surface borrows the image's pixels without copying, so they must stay valid until
      // SDL_CreateColorCursor has made its own copy. The pitch is in bytes: 32 pixels wide gives
      // 128.
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<DWORD*>(image->argb.data()), image->width,
                                                          image->height, 32, image->width * 4,
                                                          SDL_PIXELFORMAT_ARGB8888);
      if (s) {
        c = SDL_CreateColorCursor(s, image->hotSpot.x, image->hotSpot.y);
        SDL_FreeSurface(s);
      }
    }
    cursors_[cursor] = c;
    return c;
  }

  void Handle(const SDL_Event& e, InputSink& sink) {
    switch (e.type) {
      // Window and desktop coordinates are the same, because Open makes the window as large as the
      // desktop.
      case SDL_MOUSEMOTION: sink.MouseMove(e.motion.x, e.motion.y); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        sink.MouseButton(e.button.x, e.button.y, ButtonOf(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
        break;
      case SDL_MOUSEWHEEL: {
        int x, y;
        SDL_GetMouseState(&x, &y);
        sink.Wheel(x, y, e.wheel.y * 120);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (UINT vk = VkOf(e.key.keysym)) sink.Key(vk, e.type == SDL_KEYDOWN, e.key.repeat != 0);
        break;
      case SDL_QUIT: sink.Close(); break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: sink.Close(); break;
          case SDL_WINDOWEVENT_MINIMIZED: sink.Minimise(true); break;
          case SDL_WINDOWEVENT_RESTORED: sink.Minimise(false); break;
          case SDL_WINDOWEVENT_EXPOSED:
          // Setting the flag first is what makes this work: ExposeAll passes no areas, and Show
          // replaces the empty list with the full frame only while exposed_ is set.
          case SDL_WINDOWEVENT_SIZE_CHANGED: exposed_ = true; ExposeAll(); break;
          default: break;
        }
        break;
      case SDL_DISPLAYEVENT: sink.DisplayChanged(); break;
      default: break;
    }
  }

  void ExposeAll() { Show(Frame(), {}); }

  SDL_Window* window_ = nullptr;
  Uint32 wakeEvent_ = 0;
  SIZE size_{};
  // Starts true, so the first Show copies the whole frame whatever areas it is given.
  bool exposed_ = true;
  bool minimising_ = false;  // the program minimised the window (a window manager may not say so)
  std::map<HCURSOR, SDL_Cursor*> cursors_;
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend(SIZE desktop, std::string* error) {
  auto screen = std::make_unique<SdlScreen>();
  // Open writes through error unchecked, so it must not be null. On failure the unique_ptr
  // destroys the screen, and the caller gets null with the reason filled in.
  if (!screen->Open(desktop, error)) return nullptr;
  return screen;
}

}  // namespace platform::screen
