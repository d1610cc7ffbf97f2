// The game launcher: external game programs, controls registered and created by ProgID,
// and game packages fetched, checked and installed when a game cannot be opened.
#include <string>

#include "floor/DownloadDlg.h"
#include "floor/FloorLogic.h"
#include "floor/GameList.h"
#include "floor/HalvaneApp.h"
#include "floor/MainFrm.h"
#include "platform/base/Files.h"
#include "platform/base/Module.h"
#include "platform/base/Paths.h"
#include "platform/base/Process.h"
#include "platform/base/Thread.h"
#include "platform/com/Control.h"
#include "platform/registry/Registry.h"
#include "services/ClientMultimedia.h"
#include "services/ClientNetwork.h"
#include "services/Globals.h"
#include "services/Key.h"

namespace {

// Turns a game index into its record, or null when the index is outside the list; the index
// arrives from a window message, so both callers test for null.
GameRecord* RecordAt(int index) {
  if (index < 0 || std::size_t(index) >= GameList.size()) return nullptr;
  return GameList[std::size_t(index)];
}

std::string InstalledPath(const CString& name) {
  return platform::base::CurrentDirectory() + "\\" + name.str();
}

}  // namespace

// Starts a game in one of two ways: a program as its own process, or a control hosted as the
// frame's child. It returns 1 once the game is started and 0 otherwise, on which WindowProc
// fetches the package and calls it again.
int CMainFrame::OpenGame(int index, int noDissolve) {
  GameRecord* record = RecordAt(index);
  if (!record) return 0;
  // Names from description files are game controls inside the installation, never one of
  // its other programs or libraries.
  if (!halvane::IsGameControlName(record->strFileName.str())) return 0;
  std::string full = InstalledPath(record->strFileName);
  if (!platform::base::FileExists(full)) return 0;

  if (halvane::IsExeName(record->strFileName.str())) {
    // A game program of its own runs on when the lobby is closed.
    platform::base::ProcessOptions options;
    options.endsWithParent = false;
    HANDLE process = platform::base::StartProcess(
        platform::base::NativePath(full),
        {std::to_string(record->nID), std::to_string(record->nVariant)}, options);
    if (!process) return 0;
    CloseHandle(process);
    if (g_pMultimedia) g_pMultimedia->FinishAppServices();
    return 1;
  }

  if (!noDissolve) DissolveScreen();
  // From here the previous child is gone. A later return of 0 leaves no chooser on the screen, and
  // the caller has to bring one back.
  CloseCurrentChild();
  if (!IsControlRegistered(record)) {
    platform::base::LoadedModule* module = platform::base::OpenModule(platform::base::NativePath(full));
    if (!module) return 0;
    auto reg = platform::base::ModuleFunction<long (*)()>(module, "DllRegisterServer");
    if (!reg) return 0;
    reg();
  }
  // When creation fails below, this object stays in m_pGameControl without a window; the next
  // CloseCurrentChild deletes it.
  m_pGameControl = new (std::nothrow) CWnd;
  if (!m_pGameControl) return 0;
  if (g_pMultimedia) g_pMultimedia->FinishAppServices();
  std::string progId = halvane::GameProgId(record->strFileName.str());
  if (!platform::com::CreateControl(*m_pGameControl, progId, nullptr, WS_VISIBLE, m_rcPlay, this, 1193)) return 0;
  m_pGameControl->MoveWindow(m_rcPlay.left, m_rcPlay.top, 800, 600);
  m_pGameControl->Invalidate();

  // The block is a member of the frame, so the address sent to the control stays valid after
  // SendMessage returns, and the frame reads bEstablished from it again when the game closes.
  m_Block.dwMagic = kGameStartMagic;
  m_Block.cbSize = sizeof(GameStartBlock);
  m_Block.pApp = &theApp;
  m_Block.bEstablished = m_nConnectResult == 0 ? 1 : 0;
  m_Block.pMultimedia = g_pMultimedia;
  m_Block.pNetwork = g_pNetwork;
  m_Block.pSettings = g_pSettings;
  m_Block.pCCIDObj = g_pIdentity;
  m_Block.pGameRecord = record;
  m_Block.pChat = g_pChat;
  m_pGameControl->SendMessage(WM_GAME_START, kGameStartGuard, reinterpret_cast<LPARAM>(&m_Block));
  return 1;
}

// Follows the registry from ProgID to class id to server path. For the base name Poker the first
// key is SOFTWARE\Classes\Poker.PokerCtrlZelq.1\CLSID. A missing or empty step counts as not
// registered, and OpenGame then registers the control.
int CMainFrame::IsControlRegistered(const GameRecord* record) {
  std::string base = halvane::GameBaseName(record->strFileName.str());
  CKey key;
  CString clsid, server;
  CString progKey = CString("SOFTWARE\\Classes\\") + base.c_str() + "." + base.c_str() + "CtrlZelq.1\\CLSID";
  if (!key.Open(HKEY_LOCAL_MACHINE, progKey) || !key.GetStringValue(clsid) || clsid.IsEmpty()) return 0;
  key.Close();
  CString serverKey = CString("SOFTWARE\\Classes\\CLSID\\") + clsid + "\\InprocServer32";
  // A backslash in the class id would make serverKey name some deeper key, so such a value is
  // refused before the key is opened.
  if (clsid.Find('\\') >= 0 || !key.Open(HKEY_LOCAL_MACHINE, serverKey) || !key.GetStringValue(server)) return 0;
  key.Close();
  // A registration that leads to another directory counts as none, so OpenGame registers the copy
  // in this installation over it.
  return halvane::ServerIsInDirectory(server.str(), platform::base::CurrentDirectory()) ? 1 : 0;
}

// Downloads the game's package as comp.exe, runs it and waits for it to end. A return of 1 means
// only that it ended, so the caller tries OpenGame again to learn whether the game is there.
int CMainFrame::FetchGamePackage(int index) {
  GameRecord* record = RecordAt(index);
  if (!record || !halvane::IsGameControlName(record->strFileName.str())) return 0;
  CString lang;
  lang.LoadString(11000);
  CString name = halvane::PackageDownloadName(record->strFileName.str(), lang.str()).c_str();
  if (!DownloadPackage(name)) return 0;
  HANDLE process = platform::base::StartProcess(platform::base::NativePath(InstalledPath("comp.exe")), {"/auto", "."});
  if (!process) return 0;
  bool ended = halvane::WaitForPackage([process](int ms) { return WaitForSingleObject(process, DWORD(ms)) == WAIT_OBJECT_0; });
  CloseHandle(process);
  if (!ended) return 0;
  // A package may bring music.
  if (g_pMultimedia) g_pMultimedia->LoadMusicFiles();
  return 1;
}

int CMainFrame::DownloadPackage(const CString& name) {
  // An earlier game's package has the same file name, so it is removed before the new one is
  // fetched.
  DeleteFile("comp.exe");
  CString url;
  if (g_pNetwork) g_pNetwork->GetDLoadURL(&url);
  // The address stays empty without a network object or a download address, and then nothing is
  // fetched.
  if (url.IsEmpty()) return 0;
  CDownloadDlg download(nullptr);
  return download.Download(url + name, "comp.exe") ? 1 : 0;
}
