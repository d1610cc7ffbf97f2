// The desktop: composition of the top-level windows, the drag image, the backend choice.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/gfx/Dc.h"
#include "platform/gfx/Gdi.h"
#include "platform/gfx/Png.h"
#include "platform/gfx/Rows.h"
#include "platform/media/Media.h"
#include "platform/screen/Internal.h"
#include "platform/screen/Screen.h"
#include "platform/ui/Ui.h"

namespace platform::screen {

namespace {

// Stacks the top-level windows' layers and the drag image into one 32-bit frame and passes the
// changed areas to a backend. A single Desktop object holds the shared state, and Start picks the
// backend and makes the frame on first need. Present composes and shows at once if the backend
// shows anything; otherwise it notes areas and layers as owed, and Frame composes them when the
// picture is read. Changes to the drag image just queue areas, so they appear with the next
// Present.
constexpr DWORD kDesktopColour = 0x00204040;  // B, G, R as the surface stores it: a dark teal

class Headless : public Backend {
 public:
  const char* Name() const override { return "headless"; }
  void Show(const gfx::Bitmap&, const std::vector<RECT>&) override {}
  bool Shows() const override { return false; }
  void Pump(InputSink&) override {}
  void Wait(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, DWORD milliseconds,
            const std::function<bool()>& ready, InputSink&) override {
    if (milliseconds == INFINITE) cv.wait(lock, ready);
    else cv.wait_for(lock, std::chrono::milliseconds(milliseconds), ready);
  }
  void Wake() override {}
};

SIZE ParseSize(const char* text);

// Clips nothing: r must lie inside f and must not be inverted sideways, because the width becomes
// an unsigned count. For left 10 and right 15 it starts at byte 40 of each row and writes 5
// pixels.
void FillDesktop(gfx::Bitmap& f, const RECT& r) {
  for (int y = r.top; y < r.bottom; ++y)
    gfx::rows::Fill(f.Row(y) + std::size_t(r.left) * 4, kDesktopColour, 4, std::size_t(r.right - r.left));
}

struct Desktop {
  SIZE size = ParseSize(std::getenv("CASINO_DESKTOP"));
  std::unique_ptr<Backend> backend;
  gfx::BitmapPtr frame;
  // The drag image, converted to the frame's format.
  gfx::BitmapPtr overlay;
  bool overlayKeyed = false;
  DWORD overlayKey = 0;
  POINT overlayPos{};
  std::vector<RECT> pending;  // areas to compose again (the overlay moved)
  // Areas presented but not composed yet (a backend that shows nothing), and the layers
  // last presented, which they are composed from.
  std::vector<RECT> owed;
  // Holding the layers keeps their surfaces alive until they are replaced or cleared. The pixels
  // are read when composed, not when presented.
  std::vector<Layer> owedLayers;
  DesktopState state;
  bool started = false;
};

Desktop& D() {
  static Desktop* d = new Desktop;
  return *d;
}

SIZE ParseSize(const char* text) {
  SIZE s{800, 600};
  if (!text) return s;
  int w = 0, h = 0;
  char extra = 0;
  // The %c catches trailing text: "1024x768" converts two fields and passes, "1024x768p" converts
  // three and is refused. Both limits are inclusive.
  if (std::sscanf(text, "%dx%d%c", &w, &h, &extra) == 2 && w >= 320 && h >= 200 && w <= 8192 && h <= 8192) {
    s.cx = w;
    s.cy = h;
  } else {
    std::fprintf(stderr, "screen: CASINO_DESKTOP=\"%s\" is not WIDTHxHEIGHT (320x200 to 8192x8192); using 800x600\n",
                 text);
  }
  return s;
}

void Start() {
  Desktop& d = D();
  if (d.started) return;
  // Set before the work, so a call that comes back here while the backend is being made returns at
  // once instead of starting twice.
  d.started = true;
  const char* choice = std::getenv("CASINO_SCREEN");
  std::string name = choice && *choice ? choice : "";
  bool display = (std::getenv("DISPLAY") && *std::getenv("DISPLAY")) ||
                 (std::getenv("WAYLAND_DISPLAY") && *std::getenv("WAYLAND_DISPLAY"));
  if (name.empty()) name = display ? "sdl" : "headless";
  if (name == "sdl") {
    std::string error;
    d.backend = MakeSdlBackend(d.size, &error);
    if (!d.backend) std::fprintf(stderr, "screen: the SDL screen is not available (%s); using headless\n", error.c_str());
    // The sound device opens here, on the UI thread: SDL's initialisation is not for two
    // threads at once, and a worker's sound could otherwise come first.
    else platform::media::CurrentBackend();
  } else if (name != "headless") {
    std::fprintf(stderr, "screen: CASINO_SCREEN=\"%s\" is neither sdl nor headless; using headless\n", name.c_str());
  }
  if (!d.backend) d.backend = std::make_unique<Headless>();
  gfx::SetScreenSize(d.size.cx, d.size.cy);  // what GetDeviceCaps reports
  d.frame = gfx::Bitmap::Create(d.size.cx, d.size.cy, 32, nullptr, 0, true);
  FillDesktop(*d.frame, d.frame->Bounds());
  StartAutomation();
}

RECT Inter(const RECT& a, const RECT& b) { return gfx::Intersect(a, b); }
bool Empty(const RECT& r) { return gfx::IsEmpty(r); }

// Each pixel of the area is written once: from the top layer down, a layer shows the part
// of the area no layer above it covers, and the desktop colour fills what is left.
void Compose(const std::vector<Layer>& layers, const RECT& area) {
  Desktop& d = D();
  gfx::Bitmap& f = *d.frame;
  // area must lie inside the frame, since the writes below are not clipped to it; Present cuts its
  // areas to the desktop first.
  std::vector<RECT> open{area};  // not covered yet, pieces apart
  for (auto layer = layers.rbegin(); layer != layers.rend() && !open.empty(); ++layer) {
    // A skipped layer is not subtracted from open, so what lies beneath shows through.
    if (!layer->surface || layer->surface->BitCount() != 32) continue;
    // For area {0,0,100,50} and a layer at {60,0,160,50}, shown is {60,0,100,50}: it is copied
    // from surface column 0 on, and {0,0,60,50} stays open for lower layers.
    const RECT shown = Inter(area, layer->rect);
    if (Empty(shown)) continue;
    for (const RECT& piece : open) {
      const RECT r = Inter(piece, shown);
      if (Empty(r)) continue;
      const std::size_t bytes = std::size_t(r.right - r.left) * 4;
      for (int y = r.top; y < r.bottom; ++y) {
        const BYTE* src = layer->surface->Row(y - layer->rect.top) + std::size_t(r.left - layer->rect.left) * 4;
        std::memcpy(f.Row(y) + std::size_t(r.left) * 4, src, bytes);
      }
    }
    // Done after the loop, which was still walking open.
    gfx::Subtract(open, shown);
  }
  for (const RECT& r : open) FillDesktop(f, r);
  if (d.overlay) {
    RECT o{d.overlayPos.x, d.overlayPos.y, d.overlayPos.x + d.overlay->Width(), d.overlayPos.y + d.overlay->Height()};
    RECT r = Inter(area, o);
    if (!Empty(r)) {
      for (int y = r.top; y < r.bottom; ++y) {
        const auto* src = reinterpret_cast<const DWORD*>(d.overlay->Row(y - o.top)) + (r.left - o.left);
        auto* dst = reinterpret_cast<DWORD*>(f.Row(y)) + r.left;
        for (int x = 0; x < r.right - r.left; ++x) {
          // The top byte is cleared because overlayKey has zero there; a set fourth byte would
          // otherwise defeat the comparison.
          DWORD v = src[x] & 0x00FFFFFF;
          if (!d.overlayKeyed || v != d.overlayKey) dst[x] = v;
        }
      }
    }
  }
}

// Merges a long list into fewer rectangles: overlapping ones become one.
void Simplify(std::vector<RECT>& list) {
  // Each merge restarts the scan, as the grown rectangle may now overlap one already passed:
  // {0,0,10,10} and {5,5,20,20} become {0,0,20,20}. A merge shortens the list by one, so the loop
  // ends.
  bool merged = true;
  while (merged && list.size() > 1) {
    merged = false;
    for (std::size_t i = 0; i < list.size() && !merged; ++i)
      for (std::size_t j = i + 1; j < list.size(); ++j) {
        if (!Empty(Inter(list[i], list[j]))) {
          list[i] = gfx::Union(list[i], list[j]);
          list.erase(list.begin() + std::ptrdiff_t(j));
          merged = true;
          break;
        }
      }
  }
  if (list.size() > 32) {
    RECT all = list[0];
    for (const RECT& r : list) all = gfx::Union(all, r);
    list.assign(1, all);
  }
}

}  // namespace

SIZE DesktopSize() {
  // Workers may ask; only the UI thread starts the screen (SDL belongs to it).
  if (ui::IsUiThread()) Start();
  return D().size;
}

Backend& CurrentBackend() {
  Start();
  return *D().backend;
}

const char* BackendName() { return CurrentBackend().Name(); }

void Present(const std::vector<Layer>& layers, std::vector<RECT> dirty) {
  Start();
  Desktop& d = D();
  dirty.insert(dirty.end(), d.pending.begin(), d.pending.end());
  d.pending.clear();
  RECT desk{0, 0, d.size.cx, d.size.cy};
  for (RECT& r : dirty) r = Inter(r, desk);
  dirty.erase(std::remove_if(dirty.begin(), dirty.end(), Empty), dirty.end());
  if (!dirty.empty()) {
    Simplify(dirty);
    if (!d.backend->Shows()) {
      d.owed.insert(d.owed.end(), dirty.begin(), dirty.end());
      Simplify(d.owed);
      // The newest layers replace the older ones and also serve the areas owed from before.
      // Simplify above keeps that list at 32 entries or fewer, however long nobody reads the
      // frame.
      d.owedLayers = layers;
    } else {
      for (const RECT& r : dirty) Compose(layers, r);
      d.backend->Show(*d.frame, dirty);
    }
  }
  PublishSnapshot(dirty);
}

void SetDesktopState(const DesktopState& state) {
  Start();
  Desktop& d = D();
  if (state == d.state) return;
  d.state = state;
  d.backend->SetState(state);
}

DesktopState CurrentDesktopState() { return D().state; }

const gfx::Bitmap& Frame() {
  Start();
  Desktop& d = D();
  for (const RECT& r : d.owed) Compose(d.owedLayers, r);
  d.owed.clear();
  d.owedLayers.clear();
  return *d.frame;
}

void SetOverlay(gfx::BitmapPtr image, bool keyed, COLORREF key, POINT pos) {
  Start();
  Desktop& d = D();
  // The old area is queued before the image goes, because its size is needed; the next Present
  // then paints over it.
  if (d.overlay)
    d.pending.push_back(
        RECT{d.overlayPos.x, d.overlayPos.y, d.overlayPos.x + d.overlay->Width(), d.overlayPos.y + d.overlay->Height()});
  d.overlay.reset();
  if (!image) return;
  auto copy = gfx::Bitmap::Create(image->Width(), image->Height(), 32, nullptr, 0, true);
  if (!copy) return;
  gfx::Dc dc;
  dc.SelectBitmap(copy);
  dc.Blit(0, 0, image->Width(), image->Height(), image.get(), 0, 0, 0x00CC0020u /* SRCCOPY */);
  d.overlay = copy;
  d.overlayKeyed = keyed;
  // COLORREF has red in the low byte, where the frame has blue: RGB(255,0,128) is 0x008000FF as
  // COLORREF and becomes 0x00FF0080.
  d.overlayKey = DWORD(GetBValue(key)) | (DWORD(GetGValue(key)) << 8) | (DWORD(GetRValue(key)) << 16);
  d.overlayPos = pos;
  d.pending.push_back(RECT{pos.x, pos.y, pos.x + copy->Width(), pos.y + copy->Height()});
}

// Needs no Start, since an overlay can exist only after SetOverlay, which calls it. Both the old
// and the new place are queued, one to be restored and one to be drawn.
void MoveOverlay(POINT pos) {
  Desktop& d = D();
  if (!d.overlay) return;
  if (pos.x == d.overlayPos.x && pos.y == d.overlayPos.y) return;
  d.pending.push_back(
      RECT{d.overlayPos.x, d.overlayPos.y, d.overlayPos.x + d.overlay->Width(), d.overlayPos.y + d.overlay->Height()});
  d.overlayPos = pos;
  d.pending.push_back(RECT{pos.x, pos.y, pos.x + d.overlay->Width(), pos.y + d.overlay->Height()});
}

bool OverlayShown() { return D().overlay != nullptr; }

bool WriteScreenshot(const std::string& path) { return gfx::WritePng(Frame(), path); }

void UseBackendForTesting(std::unique_ptr<Backend> backend, SIZE desktop) {
  Start();
  Desktop& d = D();
  d.backend = backend ? std::move(backend) : std::make_unique<Headless>();
  // SetDesktopState passes on changes alone, so the new backend must be told the current state
  // here.
  d.backend->SetState(d.state);
  d.size = desktop;
  gfx::SetScreenSize(d.size.cx, d.size.cy);
  d.frame = gfx::Bitmap::Create(d.size.cx, d.size.cy, 32, nullptr, 0, true);
  FillDesktop(*d.frame, d.frame->Bounds());
  // Owed areas were clipped to the former size, and Compose would not clip them to the new frame.
  d.owed.clear();
  d.owedLayers.clear();
}

}  // namespace platform::screen
