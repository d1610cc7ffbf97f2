// The automation script (CASINO_AUTOMATION): drives either screen with input beside the
// player's, every step waiting on a condition read from the snapshots published at each
// present. The format is in README.md.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/gfx/Png.h"
#include "platform/screen/Internal.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Window.h"

namespace platform::screen {

namespace {

// A tree and a frame taken at the same present and replaced together under the lock. The frame
// stays null and the tree empty until the first present is published, so steps that need either
// must cope with that.
struct Snapshot {
  std::vector<ui::WindowInfo> tree;
  gfx::BitmapPtr frame;
  std::uint64_t serial = 0;
};

// Never destroyed: the script's thread may still be waiting while the program exits.
struct Shared {
  std::mutex mutex;
  std::condition_variable changed;
  Snapshot snapshot;
  // Atomic so that it can be tested without the mutex, which guards the snapshot alone.
  // AutomationWake depends on this, since it must not take the lock.
  std::atomic<bool> active{false};
};
Shared& G() {
  static Shared* shared = new Shared;
  return *shared;
}

struct Step {
  int line = 0;
  std::string text;  // the line as written, for messages
  std::vector<std::string> words;
};

// Takes the snapshot's lock itself, so a caller must not hold it: the mutex is not recursive. Exit
// code 3 means a step failed at run time, 2 a script that could not be read or parsed, 4 a program
// that outlived its quit step.
[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "automation: %s\n", message.c_str());
  {
    std::lock_guard lock(G().mutex);
    std::fprintf(stderr, "automation: window tree at the failure:\n");
    for (const auto& w : G().snapshot.tree)
      std::fprintf(stderr, "  %*s%s \"%s\" id=%d (%d,%d,%d,%d)%s%s\n", w.depth * 2, "", w.className.c_str(),
                   w.text.c_str(), w.id, int(w.rect.left), int(w.rect.top), int(w.rect.right), int(w.rect.bottom),
                   w.visible ? "" : " hidden", w.enabled ? "" : " disabled");
  }
  // _Exit runs no destructors or exit handlers while other threads are still at work, and need not
  // flush streams either, hence the flush by hand.
  std::fflush(stderr);
  std::_Exit(3);
}

// Cuts a line into words at blanks and tabs. For example, click "Log in" # first gives the two
// words click and "Log in (the opening quote kept, the closing one dropped). A backslash inside
// quotes takes the next character literally, so \" is a quote and \n is just the letter n. An
// unclosed quote clears *ok but still yields the word.
std::vector<std::string> Split(const std::string& line, bool* ok) {
  std::vector<std::string> out;
  std::size_t i = 0;
  *ok = true;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    // A # starts a comment only where a word would begin; in the middle of a bare word, as in a#b,
    // it is an ordinary character.
    if (i >= line.size() || line[i] == '#') break;
    std::string word;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        if (line[i] == '\\' && i + 1 < line.size()) {
          word += line[i + 1];
          i += 2;
          continue;
        }
        if (line[i] == '"') {
          closed = true;
          ++i;
          break;
        }
        word += line[i++];
      }
      if (!closed) *ok = false;
      out.push_back("\"" + word);  // a leading quote marks a text
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
      out.push_back(word);
    }
  }
  return out;
}

// A bare word can never begin with a quote, so the mark is unambiguous: a quoted "id" or "12" is a
// window's text, while the bare forms are a keyword and a number. An empty text is the mark alone.
bool IsText(const std::string& w) { return !w.empty() && w[0] == '"'; }
std::string TextOf(const std::string& w) { return IsText(w) ? w.substr(1) : w; }

// Accepts a decimal number only if it fills the whole word: 12 passes, 12x is refused because
// strtol stops at the x. On failure *out is left as it was.
bool Number(const std::string& w, long* out) {
  if (w.empty() || IsText(w)) return false;
  char* end = nullptr;
  long v = std::strtol(w.c_str(), &end, 10);
  if (!end || *end) return false;
  *out = v;
  return true;
}

// A window named by a step: "text" or id N.
struct Target {
  // At most one of byText and byPoint is set; with neither, the target is the window whose id is
  // given.
  bool byText = false;
  std::string text;
  long id = 0;
  bool byPoint = false;
  POINT pt{};
};

// Reads the target that starts at word `at` and must end the step: each form returns true only if
// no words are left over, so click 10 20 30 is refused. The fields filled before such a refusal
// are not to be used.
bool ParseTarget(const std::vector<std::string>& w, std::size_t at, Target* t) {
  if (at >= w.size()) return false;
  if (IsText(w[at])) {
    t->byText = true;
    t->text = TextOf(w[at]);
    return at + 1 == w.size();
  }
  long x, y;
  if (w[at] == "id" && at + 1 < w.size() && Number(w[at + 1], &x)) {
    t->id = x;
    return at + 2 == w.size();
  }
  if (at + 1 < w.size() && Number(w[at], &x) && Number(w[at + 1], &y)) {
    t->byPoint = true;
    t->pt = POINT{LONG(x), LONG(y)};
    return at + 2 == w.size();
  }
  return false;
}

// Returns the first visible match in tree order, comparing the whole text exactly, so of two
// windows with the same text the earlier one wins. A hidden window counts as absent, which is also
// what lets "wait gone" succeed when a window is merely hidden. Points never get here: Check
// refuses them for wait, and Resolve returns them earlier. The pointer is valid only while the
// snapshot's lock is held.
const ui::WindowInfo* FindWindow(const Snapshot& s, const Target& t) {
  for (const auto& w : s.tree) {
    if (!w.visible) continue;
    if (t.byText ? w.text == t.text : w.id == t.id) return &w;
  }
  return nullptr;
}

std::string Describe(const Target& t) {
  if (t.byText) return "a window \"" + t.text + "\"";
  if (t.byPoint) return "the point " + std::to_string(t.pt.x) + "," + std::to_string(t.pt.y);
  return "a window with id " + std::to_string(t.id);
}

class Runner {
 public:
  explicit Runner(std::string file) : file_(std::move(file)) {}

  // Parses and checks the entire script before the first step runs, so a typing mistake in the
  // last line cannot leave the program half driven.
  void Load() {
    std::ifstream in(file_);
    if (!in) {
      std::fprintf(stderr, "automation: cannot read the script %s\n", file_.c_str());
      std::_Exit(2);
    }
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
      // Blank and comment lines are counted too, so the number in a message is the line's number
      // in the file.
      ++n;
      bool ok = true;
      Step s;
      s.line = n;
      s.text = line;
      s.words = Split(line, &ok);
      if (!ok) Syntax(s, "a text has no closing quote");
      if (s.words.empty()) continue;
      Check(s);
      steps_.push_back(std::move(s));
    }
  }

  void Run() {
    for (const Step& s : steps_) Execute(s);
    // Nothing reads the snapshot once the last step has run.
    G().active = false;
  }

 private:
  [[noreturn]] void Syntax(const Step& s, const char* why) {
    std::fprintf(stderr, "automation: %s:%d: %s: %s\n", file_.c_str(), s.line, why, s.text.c_str());
    std::_Exit(2);
  }

  // Execute ignores the results of Number, ParseTarget, ParseChord and KeyForChar because this has
  // already proved they succeed. A new or changed step therefore needs the same form in both
  // places.
  void Check(const Step& s) {
    const auto& w = s.words;
    const std::string& c = w[0];
    long v;
    Target t;
    if (c == "timeout") {
      if (w.size() != 2 || !Number(w[1], &v) || v <= 0) Syntax(s, "timeout takes milliseconds");
    } else if (c == "wait") {
      if (w.size() == 2 && w[1] == "idle") return;
      if (w.size() < 3 || (w[1] != "window" && w[1] != "enabled" && w[1] != "gone") || !ParseTarget(w, 2, &t) ||
          t.byPoint)
        Syntax(s, "wait idle | wait window|enabled|gone \"text\" | ... id N");
    } else if (c == "click" || c == "rclick" || c == "dblclick") {
      if (!ParseTarget(w, 1, &t)) Syntax(s, "click takes X Y, \"text\" or id N");
    } else if (c == "move") {
      if (!ParseTarget(w, 1, &t)) Syntax(s, "move takes X Y, \"text\" or id N");
    } else if (c == "drag") {
      long a, b, x, y;
      if (w.size() != 5 || !Number(w[1], &a) || !Number(w[2], &b) || !Number(w[3], &x) || !Number(w[4], &y))
        Syntax(s, "drag takes X1 Y1 X2 Y2");
    } else if (c == "key") {
      if (w.size() < 2) Syntax(s, "key takes key names");
      for (std::size_t i = 1; i < w.size(); ++i) {
        std::vector<UINT> keys;
        if (!ParseChord(w[i], &keys)) Syntax(s, "unknown key name");
      }
    } else if (c == "type") {
      if (w.size() != 2 || !IsText(w[1])) Syntax(s, "type takes one \"text\"");
      // Each character is tried now, since at run time an unknown one would be sent as key 0
      // without a message.
      for (char ch : TextOf(w[1])) {
        UINT vk = 0;
        bool shift = false;
        if (!KeyForChar(ch, &vk, &shift)) Syntax(s, "the text has a character no key types");
      }
    } else if (c == "screenshot" || c == "dump") {
      if (w.size() != 2) Syntax(s, "takes one path");
    } else if (c == "quit") {
      if (w.size() > 2 || (w.size() == 2 && !Number(w[1], &v))) Syntax(s, "quit takes an optional exit code");
    } else {
      Syntax(s, "unknown step");
    }
  }

  // Names match in either case. A single letter or digit needs no table, as its virtual key code
  // is its uppercase ASCII code: e and E both give 'E'.
  static bool KeyByName(std::string name, UINT* vk) {
    if (name.size() == 1) {
      char c = name[0];
      if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
      if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        *vk = UINT(c);
        return true;
      }
    }
    for (char& ch : name)
      if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
    static const std::pair<const char*, UINT> names[] = {
        {"RETURN", VK_RETURN}, {"ENTER", VK_RETURN}, {"ESCAPE", VK_ESCAPE}, {"ESC", VK_ESCAPE},
        {"SPACE", VK_SPACE},   {"TAB", VK_TAB},      {"BACK", VK_BACK},     {"BACKSPACE", VK_BACK},
        {"LEFT", VK_LEFT},     {"RIGHT", VK_RIGHT},  {"UP", VK_UP},         {"DOWN", VK_DOWN},
        {"HOME", VK_HOME},     {"END", VK_END},      {"PRIOR", VK_PRIOR},   {"NEXT", VK_NEXT},
        {"PAGEUP", VK_PRIOR},  {"PAGEDOWN", VK_NEXT}, {"INSERT", VK_INSERT}, {"DELETE", VK_DELETE},
        {"SHIFT", VK_SHIFT},   {"CTRL", VK_CONTROL}, {"CONTROL", VK_CONTROL}, {"ALT", VK_MENU},
        {"F1", VK_F1},         {"F2", VK_F2},        {"F3", VK_F3},         {"F4", VK_F4},
        {"F5", VK_F5},         {"F6", VK_F6},        {"F7", VK_F7},         {"F8", VK_F8},
        {"F9", VK_F9},         {"F10", VK_F10},      {"F11", VK_F11},       {"F12", VK_F12},
    };
    for (auto& [n, v] : names)
      if (name == n) {
        *vk = v;
        return true;
      }
    return false;
  }

  // "ctrl+E": modifiers held while the last key is pressed.
  static bool ParseChord(const std::string& word, std::vector<UINT>* keys) {
    if (IsText(word)) return false;
    std::size_t start = 0;
    // The bound includes the word's end so that a trailing plus yields one more, empty part, which
    // KeyByName refuses: "ctrl+" is an error and not a plain ctrl.
    while (start <= word.size()) {
      std::size_t plus = word.find('+', start);
      if (plus == start && plus + 1 == word.size()) plus = std::string::npos;  // "+" itself
      std::string part = word.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
      UINT vk = 0;
      if (!KeyByName(part, &vk)) return false;
      keys->push_back(vk);
      if (plus == std::string::npos) break;
      start = plus + 1;
    }
    return !keys->empty();
  }

  // Finds the key, and whether shift is held, that types a character on a US keyboard. Each string
  // runs parallel to the array below it: '?' is at index 15 of the shifted string, and entry 15
  // there is VK_OEM_2. Keep both the same length and order when adding a character.
  static bool KeyForChar(char c, UINT* vk, bool* shift) {
    *shift = false;
    if (c >= 'a' && c <= 'z') return *vk = UINT(c - 'a' + 'A'), true;
    if (c >= 'A' && c <= 'Z') return *vk = UINT(c), *shift = true, true;
    if (c >= '0' && c <= '9') return *vk = UINT(c), true;
    static const char* plain = " \r\t;=,-./`[\\]'";
    static const UINT plainVk[] = {VK_SPACE, VK_RETURN, VK_TAB, VK_OEM_1, VK_OEM_PLUS, VK_OEM_COMMA, VK_OEM_MINUS,
                                   VK_OEM_PERIOD, VK_OEM_2, VK_OEM_3, VK_OEM_4, VK_OEM_5, VK_OEM_6, VK_OEM_7};
    static const char* shifted = ")!@#$%^&*(:+<_>?~{|}\"";
    static const UINT shiftedVk[] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', VK_OEM_1,
                                     VK_OEM_PLUS, VK_OEM_COMMA, VK_OEM_MINUS, VK_OEM_PERIOD, VK_OEM_2, VK_OEM_3,
                                     VK_OEM_4, VK_OEM_5, VK_OEM_6, VK_OEM_7};
    if (c == '\n') return *vk = VK_RETURN, true;
    // strchr also finds the string's terminator, so without the test of c a zero character would
    // index one past the array.
    if (const char* p = std::strchr(plain, c); p && c) return *vk = plainVk[p - plain], true;
    if (const char* p = std::strchr(shifted, c); p && c) return *vk = shiftedVk[p - shifted], *shift = true, true;
    return false;
  }

  // `pred` reads the snapshot only, unless `workers` says it also looks at the platform's
  // worker threads.
  template <typename Pred>
  void WaitFor(const Step& s, const std::string& what, Pred pred, bool workers = false) {
    // Each wait gets the full allowance of its own; a click on a window may use it twice, once for
    // the idle program and once for the window.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_);
    std::unique_lock lock(G().mutex);
    for (;;) {
      // Tested before the deadline, so a condition that already holds passes at once and one that
      // came true during the last wait still counts. The predicate runs under the lock, and the
      // loop absorbs wake-ups that changed nothing.
      if (pred(G().snapshot)) return;
      if (std::chrono::steady_clock::now() >= deadline) {
        // Fail locks the same mutex to print the tree and would hang if it were still held here.
        lock.unlock();
        Fail(file_ + ":" + std::to_string(s.line) + ": " + s.text + ": no " + what + " within " +
             std::to_string(timeout_) + " ms");
      }
      // Woken at each present and when the UI thread goes idle; the short bound covers
      // worker threads ending, which nobody announces. The snapshot changes only with a notice.
      if (workers)
        G().changed.wait_for(lock, std::chrono::milliseconds(20));
      else
        G().changed.wait_until(lock, deadline);
    }
  }

  void WaitIdle(const Step& s) {
    WaitFor(s, "idle program", [](const Snapshot&) { return ui::ProgramIdle(); }, true);
  }

  // Turns a target into the point to press. A window must be shown and enabled, and its middle is
  // used: a rectangle 100,50,180,70 gives 140,60. The point is worked out inside the predicate,
  // from the same snapshot that satisfied the wait. Explicit coordinates are returned without any
  // check for a window there.
  POINT Resolve(const Step& s, const Target& t) {
    if (t.byPoint) return t.pt;
    POINT p{};
    WaitFor(s, Describe(t) + " shown and enabled", [&](const Snapshot& snap) {
      const ui::WindowInfo* w = FindWindow(snap, t);
      if (!w || !w->enabled) return false;
      p = POINT{(w->rect.left + w->rect.right) / 2, (w->rect.top + w->rect.bottom) / 2};
      return true;
    });
    return p;
  }

  static void Key(UINT vk, bool down) { ui::InjectKey(vk, down); }

  void Execute(const Step& s) {
    const auto& w = s.words;
    const std::string& c = w[0];
    long v = 0;
    if (c == "timeout") {
      Number(w[1], &v);
      // Holds for the steps that follow, until another timeout step.
      timeout_ = v;
      return;
    }
    if (c == "wait") {
      if (w[1] == "idle") return WaitIdle(s);
      Target t;
      ParseTarget(w, 2, &t);
      if (w[1] == "window")
        return WaitFor(s, Describe(t) + " shown", [&](const Snapshot& snap) { return FindWindow(snap, t) != nullptr; });
      if (w[1] == "gone")
        return WaitFor(s, "end of " + Describe(t), [&](const Snapshot& snap) { return FindWindow(snap, t) == nullptr; });
      return WaitFor(s, Describe(t) + " enabled", [&](const Snapshot& snap) {
        const ui::WindowInfo* found = FindWindow(snap, t);
        return found && found->enabled;
      });
    }
    // Handled before the idle wait below, so a busy program can still be told to quit. This step
    // never returns: either the process ends during the sleep, or it is ended with code 4.
    if (c == "quit") {
      if (w.size() == 2) Number(w[1], &v);
      PostQuitMessage(int(v));
      std::this_thread::sleep_for(std::chrono::seconds(10));
      std::fprintf(stderr, "automation: the program did not end within 10 s of quit\n");
      std::_Exit(4);
    }
    // The steps from here on, screenshot and dump included, start only when the program has dealt
    // with what the previous step caused.
    WaitIdle(s);
    if (c == "click" || c == "rclick" || c == "dblclick" || c == "move") {
      Target t;
      ParseTarget(w, 1, &t);
      POINT p = Resolve(s, t);
      ui::InjectMouseMove(p.x, p.y);
      if (c == "move") return;
      UINT button = c == "rclick" ? VK_RBUTTON : VK_LBUTTON;
      int times = c == "dblclick" ? 2 : 1;
      for (int i = 0; i < times; ++i) {
        ui::InjectMouseButton(p.x, p.y, button, true);
        ui::InjectMouseButton(p.x, p.y, button, false);
      }
      return;
    }
    if (c == "drag") {
      long x1, y1, x2, y2;
      Number(w[1], &x1);
      Number(w[2], &y1);
      Number(w[3], &x2);
      Number(w[4], &y2);
      ui::InjectMouseMove(int(x1), int(y1));
      ui::InjectMouseButton(int(x1), int(y1), VK_LBUTTON, true);
      WaitIdle(s);
      const int steps = 8;
      for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing keeps short distances from rounding to nothing and lands the
        // last move exactly on the end point: from 100 to 180 the moves go to 110, 120 and so on
        // up to 180.
        ui::InjectMouseMove(int(x1 + (x2 - x1) * i / steps), int(y1 + (y2 - y1) * i / steps));
        WaitIdle(s);  // each move is seen, not merged into the last
      }
      ui::InjectMouseButton(int(x2), int(y2), VK_LBUTTON, false);
      return;
    }
    if (c == "key") {
      for (std::size_t i = 1; i < w.size(); ++i) {
        std::vector<UINT> keys;
        ParseChord(w[i], &keys);
        // Pressed in the order written and released in reverse, so a modifier encloses the last
        // key: ctrl+E sends ctrl down, E down, E up, ctrl up. Each further word is a chord of its
        // own, sent after the previous one is released.
        for (UINT k : keys) Key(k, true);
        for (auto it = keys.rbegin(); it != keys.rend(); ++it) Key(*it, false);
      }
      return;
    }
    if (c == "type") {
      for (char ch : TextOf(w[1])) {
        UINT vk = 0;
        bool shift = false;
        KeyForChar(ch, &vk, &shift);
        if (shift) Key(VK_SHIFT, true);
        Key(vk, true);
        Key(vk, false);
        if (shift) Key(VK_SHIFT, false);
      }
      return;
    }
    if (c == "screenshot") {
      gfx::BitmapPtr frame;
      {
        std::lock_guard lock(G().mutex);
        // Only the pointer is taken under the lock, so writing the file does not hold up the next
        // present. The extra reference makes PublishSnapshot start a new bitmap and leave this one
        // unchanged.
        frame = G().snapshot.frame;
      }
      // The frame is null if nothing has been presented yet, which fails the step like an
      // unwritable path.
      if (!frame || !gfx::WritePng(*frame, TextOf(w[1])))
        Fail(file_ + ":" + std::to_string(s.line) + ": cannot write the screenshot " + TextOf(w[1]));
      return;
    }
    if (c == "dump") {
      std::string path = TextOf(w[1]);
      FILE* out = path == "-" ? stdout : std::fopen(path.c_str(), "w");
      if (!out) Fail(file_ + ":" + std::to_string(s.line) + ": cannot write " + path);
      {
        std::lock_guard lock(G().mutex);
        for (const auto& x : G().snapshot.tree)
          std::fprintf(out, "%*s%s \"%s\" id=%d rect=%d,%d,%d,%d visible=%d enabled=%d module=%s\n", x.depth * 2, "",
                       x.className.c_str(), x.text.c_str(), x.id, int(x.rect.left), int(x.rect.top),
                       int(x.rect.right), int(x.rect.bottom), x.visible ? 1 : 0, x.enabled ? 1 : 0,
                       x.module.empty() ? "-" : x.module.c_str());
      }
      // stdout belongs to the whole process, so it is flushed and left open.
      if (out == stdout) std::fflush(out);
      else std::fclose(out);
      return;
    }
  }

  std::string file_;
  std::vector<Step> steps_;
  // Milliseconds; the value in force until a timeout step changes it.
  long timeout_ = 10000;
};

}  // namespace

// Does nothing when the variable is unset or empty. Otherwise the script is loaded on the calling
// thread and then run on a thread of its own.
void StartAutomation() {
  const char* file = std::getenv("CASINO_AUTOMATION");
  if (!file || !*file) return;
  // Shared with the detached thread's closure, which keeps the runner alive after this function
  // returns.
  auto runner = std::make_shared<Runner>(file);
  runner->Load();  // a script with mistakes stops the program before anything runs
  // Set before the thread starts, so that no present is missed while the first step is already
  // waiting.
  G().active = true;
  std::thread([runner] { runner->Run(); }).detach();
}

// `changed` must cover every area that differs from the last published frame, because the rest of
// the kept copy is not refreshed. The rectangles are used as given, without clipping, so they must
// lie within the frame.
void PublishSnapshot(const std::vector<RECT>& changed) {
  if (!G().active) return;
  // Gathered before the lock is taken, so the script's thread is kept out only while the copy is
  // updated.
  std::vector<ui::WindowInfo> tree = ui::WindowTree();
  const gfx::Bitmap& frame = Frame();
  {
    std::lock_guard lock(G().mutex);
    G().snapshot.tree = std::move(tree);
    gfx::BitmapPtr& copy = G().snapshot.frame;
    // A new picture (the first, another size, or the old one still being written by a
    // screenshot) takes the whole frame; else only the areas composed again.
    if (!copy || copy->Width() != frame.Width() || copy->Height() != frame.Height() || copy.use_count() > 1) {
      copy = gfx::Bitmap::Create(frame.Width(), frame.Height(), 32, nullptr, 0, true);
      std::memcpy(copy->Bits(), frame.Bits(), frame.ImageSize());
    } else {
      // Right and bottom are exclusive and a pixel takes 4 bytes: 10,5,20,8 copies rows 5 to 7, 40
      // bytes each from byte 40 of the row.
      for (const RECT& r : changed)
        for (int y = r.top; y < r.bottom; ++y)
          std::memcpy(copy->Row(y) + std::size_t(r.left) * 4, frame.Row(y) + std::size_t(r.left) * 4,
                      std::size_t(r.right - r.left) * 4);
    }
    ++G().snapshot.serial;
  }
  G().changed.notify_all();
}

// Called with the window manager's queue lock held, which the script's thread takes
// inside its own lock: only a notice here, never the lock (a notice missed is seen at
// the script's next 20 ms look).
void AutomationWake() {
  if (!G().active) return;
  G().changed.notify_all();
}

}  // namespace platform::screen
