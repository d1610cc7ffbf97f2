#pragma once
// The floor's decisions as plain functions: the game description files, the lobby grid, the
// launcher's names and registration check, the patch walk and new game buttons, the download
// dialog's size reply and progress, the frame's play area and edge scrolling, the dissolve.
// The windows call these; the tests drive them without a screen.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Types.h"

class CWinApp;

namespace halvane {

// ---- the application -------------------------------------------------------------------------
// The framework's set-up before the frame: the control container, 3-D controls, no recent-file
// list, and the dialogs' background RGB(0,128,0) with text RGB(255,255,0).
void SetUpFramework(CWinApp& app);

// ---- game description files ---------------------------------------------------------------
constexpr long kIdxRecordOffset = 14278;
constexpr int kIdxTextArea = 1024;

struct GameIndex {
  int32_t id = 0;
  int32_t version = 0;
  int32_t variant = 0;
  std::string fileName;
  std::string title;
};

// Reads the record behind the button picture. Missing bytes read as zero; both texts stay
// inside the 1024-byte area, even when it holds no terminating zero.
GameIndex ParseGameIndex(const unsigned char* data, std::size_t size);

// The listing order of description files: byte-wise, so capitals come before small letters.
void SortGameNames(std::vector<std::string>& names);

// A game button's place for index i of n games; false when no button is made (n > 36).
bool GameButtonPosition(int i, int n, POINT* out);

// The walk-through entry animation: the frame to show after `tick` ticks (0, 1, 2, 1, ...).
int AnimationFrame(unsigned tick);

// ---- text styles ----------------------------------------------------------------------------
struct StyleValues {
  int charSet;        // character format's character set for every style
  bool dbcs;          // a double-byte character set is in use
  bool style1Centred; // style 2 is always left-aligned
};
StyleValues StylesForLanguage(const std::string& code);

// ---- launcher -------------------------------------------------------------------------------
// A game's file name as a description file may give it: a bare name with a point, of
// letters, digits, '_', '-' and '.', no separators and no "..". Anything else is never
// opened, run, registered or deleted.
bool IsSafeGameFileName(const std::string& name);
bool IsExeName(const std::string& name);          // ends in ".exe", any case
// What a description may name: a safe name of a game control (".ocx") or of an external game
// program (".exe") that is not one of the installation's own programs (patch, package, chat).
// Never the identity, a pack, the registry store, a picture or a library of the installation.
bool IsGameControlName(const std::string& name);
// A description file's place: "Bitmaps\Halvane\Games\NAME.idx" with a safe NAME.
bool IsGameDescriptionPath(const std::string& path);
std::string GameBaseName(const std::string& name);    // up to the first point
std::string GamePackageName(const std::string& name); // up to the last point
std::string GameProgId(const std::string& name);      // "Base.BaseCtrlZelq.1"
std::string PackageDownloadName(const std::string& name, const std::string& lang);  // "p_Pkg_LANG"
// The arguments of an external game program: its name, id and variant.
std::vector<std::string> ExternalGameArgs(const std::string& name, int id, int variant);
// The registered in-process server lies in `directory` (folders compared without case).
bool ServerIsInDirectory(const std::string& serverPath, const std::string& directory);

// The package wait: `wait(200)` returns true once the process has ended. Gives up once more
// than 22,000 ms have been waited.
bool WaitForPackage(const std::function<bool(int ms)>& wait);

// ---- start-up dialog: patches -----------------------------------------------------------------
struct PatchActions {
  std::function<int(int patch)> installed;                // the installed level, 0 when none
  std::function<bool(const std::string& url)> download;   // to "patch.exe"; false when it failed
  std::function<bool(bool wait)> start;                   // start patch.exe; wait for it when asked
};
// 0 done (or nothing to do), 1 a patch failed to download or start, 5 a patch runs and the
// floor must end.
int WalkPatches(const std::string& patches, const std::string& versions, const std::string& dldir,
                const PatchActions& actions);

// ---- start-up dialog: new game buttons ----------------------------------------------------------
struct OfferedButton {
  std::string url, version, file;
};
struct ListedGame {
  std::string fileName;
  int version;
  std::string path;  // its description file
};
struct ButtonActions {
  std::function<bool(int i, OfferedButton* out)> offered;  // false when entry i is incomplete
  std::function<const ListedGame*(const std::string& file)> find;  // first record, name without case
  std::function<bool(const std::string& path)> exists;
  // Downloads to "newbtn.bmp" and, when it is a bitmap, puts it in place of `target`.
  std::function<bool(const std::string& url, const std::string& target)> install;
  std::function<void(const std::string& file)> deleteGameFile;
};
// 1 when any new description was stored (the list must be reloaded), else 0. Offers name
// game controls only, at most kMaxNewButtons are looked at, and only description files are
// replaced and only game controls deleted.
constexpr int kMaxNewButtons = 36;
int WalkNewButtons(const ButtonActions& actions);

// The message text id of the start-up dialog for `result` when the reply has no "sMsg";
// 0 for result 5 (the dialog ends at once).
int StartupMessageId(int result);

// ---- download dialog ---------------------------------------------------------------------------
// "<size><one character><description>": false when the size is 0 or missing.
bool ParseSizeReply(const std::string& reply, long* size, std::string* description);
int ProgressPercent(uint64_t bytes, long size);  // whole kilobytes x 100 / size, at most 100
std::string ProgressText(uint64_t bytes);       // "%i KB"

// ---- help ---------------------------------------------------------------------------------
// A topic of the help file: "topic CONTEXT TITLE" lines, each followed by its text.
bool ReadHelpTopic(const std::string& text, unsigned long context, std::string* title, std::string* body);

// ---- frame ----------------------------------------------------------------------------------
RECT PlayRect(int width, int height);
bool NeedsScrollTimer(int width, int height);
// -1 inside the client rectangle shrunk by 3; else 0 right, 1 left, 2 below (4 right, 6 left),
// 3 above (5 right, 7 left).
int EdgeDirection(POINT cursor, const RECT& client);
// One scrolling step of `child` within `client`; false when it would not move.
bool ScrollStep(RECT* child, const RECT& client, int direction);

// The dissolve's cell order: 7,500 cells shuffled with `rand15`.
std::vector<int> DissolveOrder(const std::function<int()>& rand15);

}  // namespace halvane
