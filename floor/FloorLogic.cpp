/*
 * Turns file bytes, server replies, names and window sizes into decisions, keeping no state
 * between calls. Whatever touches files, processes or the network goes through callbacks that the
 * caller supplies, so the two walks decide only the order of the actions and when to stop. The
 * file name checks build on each other: the control name and description path checks both start
 * from the plain name rule, and the button walk applies them before it installs or deletes
 * anything.
 */
#include "floor/FloorLogic.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/base/Numbers.h"

namespace halvane {

namespace {

// Built byte by byte, so neither the host's byte order nor the alignment of the data matters. A
// record cut off inside a number keeps the low bytes that are present.
int32_t ReadLe32(const unsigned char* data, std::size_t size, std::size_t at) {
  uint32_t v = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    if (at + k < size) v |= uint32_t(data[at + k]) << (8 * k);
  }
  return int32_t(v);
}

// Folds only the ASCII letters, so the result does not depend on the locale.
bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = x - 'A' + 'a';
    if (y >= 'A' && y <= 'Z') y = y - 'A' + 'a';
    if (x != y) return false;
  }
  return true;
}

// The digits at `pos` as a number (capped, so a long run cannot overflow); the character
// after them is consumed and returned in `separator` (0 at the end of the text).
int ReadNumber(const std::string& text, std::size_t* pos, char* separator) {
  long long value = 0;
  while (*pos < text.size() && text[*pos] >= '0' && text[*pos] <= '9') {
    // The test comes before the multiplication, so the largest result is 999,999,999, which fits
    // an int. Further digits are consumed but dropped.
    if (value < 100000000) value = value * 10 + (text[*pos] - '0');
    ++*pos;
  }
  *separator = *pos < text.size() ? text[*pos] : '\0';
  // Steps on even at the end of the text, so the position can end one past the size; callers must
  // compare with >=, not ==.
  ++*pos;
  return int(value);
}

}  // namespace

GameIndex ParseGameIndex(const unsigned char* data, std::size_t size) {
  GameIndex out;
  out.id = ReadLe32(data, size, kIdxRecordOffset);
  out.version = ReadLe32(data, size, kIdxRecordOffset + 4);
  out.variant = ReadLe32(data, size, kIdxRecordOffset + 8);
  char area[kIdxTextArea] = {};
  std::size_t start = kIdxRecordOffset + 12;
  // The area was zeroed first, so a short file leaves empty texts instead of stray bytes.
  if (size > start) std::memcpy(area, data + start, std::min<std::size_t>(size - start, kIdxTextArea));
  const char* begin = area;
  const char* end = area + kIdxTextArea;
  const char* nameEnd = std::find(begin, end, '\0');
  out.fileName.assign(begin, nameEnd);
  // With no zero in the area the name fills it all and the title stays empty; searching from
  // nameEnd + 1 would then start past the end.
  if (nameEnd < end) {
    const char* titleEnd = std::find(nameEnd + 1, end, '\0');
    out.title.assign(nameEnd + 1, titleEnd);
  }
  return out;
}

void SortGameNames(std::vector<std::string>& names) {
  std::vector<std::string> sorted;
  for (const std::string& name : names) {
    // In front of the first listed name that compares greater, else at the end.
    auto at = std::find_if(sorted.begin(), sorted.end(),
                           [&](const std::string& listed) { return std::strcmp(listed.c_str(), name.c_str()) > 0; });
    // Equal names go in behind those already listed, so duplicates are kept in their given order.
    sorted.insert(at, name);
  }
  names.swap(sorted);
}

bool GameButtonPosition(int i, int n, POINT* out) {
  if (n > 36 || i < 0 || i >= n) return false;
  // Up to 24 buttons fill two columns of twelve rows, the last at y = 484. An odd last button is
  // centred between the columns.
  if (n <= 24) {
    out->x = (i % 2 == 0) ? 353 : 504;
    out->y = 55 + 39 * (i / 2);
    if (n % 2 == 1 && i == n - 1) out->x = 428;
    return true;
  }
  static const int columns[3] = {302, 442, 581};
  out->x = columns[i % 3];
  out->y = 55 + 39 * (i / 3);
  if (n % 3 == 1 && i == n - 1) out->x = 442;
  // Two buttons left over in the last row stand midway between the three columns. With n = 26,
  // buttons 24 and 25 get x = 372 and 511, both at y = 367.
  if (n % 3 == 2 && i == n - 2) out->x = 372;
  if (n % 3 == 2 && i == n - 1) out->x = 511;
  return true;
}

int AnimationFrame(unsigned tick) {
  static const int sequence[4] = {0, 1, 2, 1};
  return sequence[tick % 4];
}

// The code must match exactly, capitals included; any other text gives character set 0 with style
// 1 centred.
StyleValues StylesForLanguage(const std::string& code) {
  int charSet = 0;
  if (code == "CHT") charSet = 136;
  else if (code == "KOR") charSet = 129;
  else if (code == "JAP") charSet = 128;
  return StyleValues{charSet, charSet != 0, charSet == 0};
}

bool IsSafeGameFileName(const std::string& name) {
  if (name.empty() || name.size() > 128 || name.front() == '.') return false;
  if (name.find('.') == std::string::npos || name.find("..") != std::string::npos) return false;
  for (unsigned char c : name) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
              c == '.';
    if (!ok) return false;
  }
  return true;
}

bool IsExeName(const std::string& name) {
  return name.size() >= 4 && EqualNoCase(name.substr(name.size() - 4), ".exe");
}

bool IsGameControlName(const std::string& name) {
  // More than four characters are required so that the substr below cannot start before the name
  // and something stands in front of the extension.
  if (!IsSafeGameFileName(name) || name.size() <= 4) return false;
  if (EqualNoCase(name.substr(name.size() - 4), ".ocx")) return true;
  if (!IsExeName(name)) return false;
  for (const char* own : {"patch.exe", "comp.exe", "chat.exe"})
    if (EqualNoCase(name, own)) return false;
  return true;
}

bool IsGameDescriptionPath(const std::string& path) {
  static const std::string kFolder = "Bitmaps\\Halvane\\Games\\";
  // The length test leaves a name of at least five characters, which the extension check below
  // relies on. Separators in that name are refused, so a subfolder does not pass.
  if (path.size() <= kFolder.size() + 4 || !EqualNoCase(path.substr(0, kFolder.size()), kFolder)) return false;
  std::string name = path.substr(kFolder.size());
  return IsSafeGameFileName(name) && EqualNoCase(name.substr(name.size() - 4), ".idx");
}

std::string GameBaseName(const std::string& name) { return name.substr(0, name.find('.')); }

// Differs from the base name when there are several points: "poker.v2.ocx" gives "poker.v2" here
// and "poker" there.
std::string GamePackageName(const std::string& name) {
  std::size_t last = name.rfind('.');
  return last == std::string::npos ? name : name.substr(0, last);
}

std::string GameProgId(const std::string& name) {
  std::string base = GameBaseName(name);
  return base + "." + base + "CtrlZelq.1";
}

std::string PackageDownloadName(const std::string& name, const std::string& lang) {
  return "p_" + GamePackageName(name) + "_" + lang;
}

std::vector<std::string> ExternalGameArgs(const std::string& name, int id, int variant) {
  return {name, std::to_string(id), std::to_string(variant)};
}

// Only the server's immediate folder counts, not a parent. Trailing separators are taken off the
// directory first, so "C:\Game\a.ocx" lies in "c:\game\".
bool ServerIsInDirectory(const std::string& serverPath, const std::string& directory) {
  std::size_t cut = serverPath.rfind('\\');
  if (cut == std::string::npos) return false;
  std::string folder = serverPath.substr(0, cut);
  std::string dir = directory;
  while (dir.size() > 1 && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
  return !folder.empty() && EqualNoCase(folder, dir);
}

bool WaitForPackage(const std::function<bool(int ms)>& wait) {
  int waited = 0;
  for (;;) {
    if (wait(200)) return true;
    waited += 200;
    // At 22,000 the wait still goes on, so the 111th unsuccessful wait is the one that gives up.
    if (waited > 22000) return false;
  }
}

int WalkPatches(const std::string& patches, const std::string& versions, const std::string& dldir,
                const PatchActions& actions) {
  if (patches.empty() || versions.empty() || dldir.empty()) return 0;
  // The two lists are read in step, each with its own position, since their numbers differ in
  // length.
  std::size_t a = 0, b = 0;
  for (;;) {
    if (a >= patches.size() || b >= versions.size()) return 0;
    char sepA = 0, sepB = 0;
    int n = ReadNumber(patches, &a, &sepA);
    int v = ReadNumber(versions, &b, &sepB);
    // The last digit of a version entry is a flag and the rest is the level. Patch 3 with entry
    // 120 means level 12, waited for, from "patch3_12"; entry 121 starts the same patch without
    // waiting and returns 5, leaving later pairs unread.
    int quit = v % 10, version = v / 10;
    if (n == 0 || version == 0) return 0;
    if (actions.installed(n) < version) {
      std::string url = dldir + "patch" + std::to_string(n) + "_" + std::to_string(version);
      if (!actions.download(url)) return 1;
      if (!actions.start(quit == 0)) return 1;
      if (quit != 0) return 5;
    }
    // Both lists go on only past a blank: anything else (a comma, the end) ends the walk.
    if (sepA != ' ' || sepB != ' ') return 0;
  }
}

int WalkNewButtons(const ButtonActions& actions) {
  int stored = 0;
  for (int i = 1; i <= kMaxNewButtons; ++i) {
    OfferedButton offer;
    if (!actions.offered(i, &offer)) break;
    if (offer.url.empty() || offer.version.empty() || offer.file.empty()) break;
    // An incomplete entry ends the walk, while an unacceptable one is only skipped so that later
    // offers still get their turn.
    if (!IsGameControlName(offer.file)) continue;
    // A version no int holds is a bad offer.
    const long long version = platform::base::ReadInt64(offer.version);
    if (version > INT_MAX || version < INT_MIN) continue;
    // The pointer is used again after the install, so the caller must not change its list during
    // that callback.
    const ListedGame* listed = actions.find(offer.file);
    if (listed && listed->version >= version) continue;
    std::string target;
    if (listed) {
      if (!IsGameDescriptionPath(listed->path)) continue;
      target = listed->path;
    } else {
      // A game not yet listed takes the first unused number from 000 to 999; when all are in use
      // the offer is skipped.
      for (int k = 0; k < 1000 && target.empty(); ++k) {
        char name[64];
        std::snprintf(name, sizeof name, "Bitmaps\\Halvane\\Games\\%03i.idx", k);
        if (!actions.exists(name)) target = name;
      }
      if (target.empty()) continue;
    }
    if (!actions.install(offer.url, target)) continue;
    stored = 1;
    // The old game goes only once its new description is in place, so its package is
    // fetched at the next opening.
    if (listed && IsGameControlName(listed->fileName)) actions.deleteGameFile(listed->fileName);
  }
  return stored;
}

int StartupMessageId(int result) {
  switch (result) {
    case 0: return 203;
    case 4: return 10052;
    case 5: return 0;
    default: return 202;
  }
}

bool ParseSizeReply(const std::string& reply, long* size, std::string* description) {
  std::size_t i = 0;
  while (i < reply.size() && (reply[i] == ' ' || reply[i] == '\t')) ++i;
  long long value = 0;
  std::size_t digits = i;
  while (digits < reply.size() && reply[digits] >= '0' && reply[digits] <= '9') {
    // The cap prevents overflow, and a value that reaches it is already far above the limit below,
    // so an overlong number is refused rather than cut. The outputs stay untouched on failure.
    if (value < (1LL << 40)) value = value * 10 + (reply[digits] - '0');
    ++digits;
  }
  if (digits == i || value <= 0 || value > 0x7fffffffLL) return false;
  *size = long(value);
  *description = digits + 1 < reply.size() ? reply.substr(digits + 1) : std::string();
  return true;
}

int ProgressPercent(uint64_t bytes, long size) {
  if (size <= 0) return 0;
  uint64_t kb = bytes / 1024;
  // 102400 is 1024 x 100, multiplied before the division to keep precision. For 1,500 bytes of
  // 2,000, one whole kilobyte counts and the result is 51; a file under 1,024 bytes stays at 0.
  uint64_t percent = kb * 102400 / uint64_t(size);
  return percent > 100 ? 100 : int(percent);
}

std::string ProgressText(uint64_t bytes) { return std::to_string(bytes / 1024) + " KB"; }

bool ReadHelpTopic(const std::string& text, unsigned long context, std::string* title, std::string* body) {
  std::istringstream in(text);
  bool inside = false, found = false;
  body->clear();
  for (std::string line; std::getline(in, line);) {
    // Without this, the blank lines of a file with CR LF line ends would not count as empty.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("topic ", 0) == 0) {
      if (inside) break;
      char* end = nullptr;
      unsigned long id = std::strtoul(line.c_str() + 6, &end, 10);
      if (end && id == context && !found) {
        inside = found = true;
        *title = *end == ' ' ? end + 1 : end;
      }
      continue;
    }
    if (!inside) continue;
    // Lines of a paragraph join; a blank line ends the paragraph.
    if (line.empty()) {
      // Leading blank lines add nothing and several in a row make one break: "a", "b", two blanks,
      // "c" become "a b", a break, "c".
      if (!body->empty() && body->back() != '\n') *body += "\r\n\r\n";
    } else {
      if (!body->empty() && body->back() != '\n') *body += ' ';
      *body += line;
    }
  }
  while (body->size() >= 2 && body->compare(body->size() - 2, 2, "\r\n") == 0) body->resize(body->size() - 2);
  return found;
}

// In a window smaller than 800 x 600 the offsets turn negative: a width of 640 gives left -80 and
// right 720, so both sides are cut equally.
RECT PlayRect(int width, int height) {
  RECT r;
  r.left = (width - 800) / 2;
  r.top = (height - 600) / 2;
  r.right = r.left + 800;
  r.bottom = r.top + 600;
  return r;
}

bool NeedsScrollTimer(int width, int height) { return width < 800 || height < 600; }

int EdgeDirection(POINT cursor, const RECT& client) {
  RECT inner{client.left + 3, client.top + 3, client.right - 3, client.bottom - 3};
  bool right = cursor.x >= inner.right, left = cursor.x < inner.left;
  bool below = cursor.y >= inner.bottom, above = cursor.y < inner.top;
  // Below and above are tested first so that a corner yields a diagonal instead of a plain
  // sideways direction.
  if (below) return right ? 4 : left ? 6 : 2;
  if (above) return right ? 5 : left ? 7 : 3;
  if (right) return 0;
  if (left) return 1;
  return -1;
}

// The child moves against the cursor: at the right edge it shifts left to uncover its right side.
// The client's left and top are taken to be 0.
bool ScrollStep(RECT* child, const RECT& client, int direction) {
  RECT r = *child;
  auto shift = [&r](int dx, int dy) {
    r.left += dx; r.right += dx; r.top += dy; r.bottom += dy;
  };
  bool horizontalLeft = direction == 0 || direction == 4 || direction == 5;
  bool horizontalRight = direction == 1 || direction == 6 || direction == 7;
  bool up = direction == 2 || direction == 4 || direction == 6;
  bool down = direction == 3 || direction == 5 || direction == 7;
  if (horizontalLeft && r.right > client.right + 1) shift(-3, 0);
  if (horizontalRight && r.left <= 0) shift(3, 0);
  if (up && r.bottom > client.bottom + 1) shift(0, -2);
  if (down && r.top <= 0) shift(0, 2);
  // These corrections take back an overshoot. With the client's right at 640, a child's right of
  // 642 steps to 639 and is set to 640. Left and top come last, so a child smaller than the client
  // ends at the origin.
  if (r.right < client.right) shift(client.right - r.right, 0);
  if (r.bottom < client.bottom) shift(0, client.bottom - r.bottom);
  if (r.left > 0) shift(-r.left, 0);
  if (r.top > 0) shift(0, -r.top);
  // Comparing one corner is enough, because shifting never changes the size.
  if (r.left == child->left && r.top == child->top) return false;
  *child = r;
  return true;
}

std::vector<int> DissolveOrder(const std::function<int()>& rand15) {
  std::vector<int> cells(7500);
  for (int i = 0; i < 7500; ++i) cells[i] = i;
  // Swapping keeps each cell in the list exactly once, whatever numbers come. They must not be
  // negative, or the index would fall before the array.
  for (int i = 0; i < 7500; ++i) std::swap(cells[i], cells[rand15() % 7500]);
  return cells;
}

}  // namespace halvane
