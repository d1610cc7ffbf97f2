// The application object and its message pump.
#include "platform/ui/App.h"

#include <mutex>
#include <string>

#include "platform/media/Media.h"
#include "platform/res/Resources.h"
#include "platform/ui/Core.h"
#include "platform/ui/Ui.h"

using namespace platform::ui::detail;

namespace {
CWinApp* g_app = nullptr;
// m_lpCmdLine points into this string, so it has to outlive AfxWinMain's own variables.
std::string g_commandLine;
}  // namespace

CWinApp::CWinApp(LPCSTR appName) {
  m_pszAppName = appName;
  g_app = this;
}

CWinApp::~CWinApp() {
  // A later CWinApp may have taken the place; then it stays.
  if (g_app == this) g_app = nullptr;
  if (m_hDialogBrush) DeleteObject(m_hDialogBrush);
}

void CWinApp::SetDialogBkColor(COLORREF back, COLORREF text) {
  // The new brush is made first, so a failure leaves the old brush and both colours as they were.
  HBRUSH brush = CreateSolidBrush(back);
  if (!brush) return;
  if (m_hDialogBrush) DeleteObject(m_hDialogBrush);
  m_hDialogBrush = brush;
  m_crDialogBack = back;
  m_crDialogText = text;
}

BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::ExitInstance() { return m_exitCode; }
BOOL CWinApp::OnIdle(LONG) { return FALSE; }
BOOL CWinApp::PreTranslateMessage(MSG* msg) { return AfxPreTranslateMessage(msg); }

BOOL CWinApp::PumpMessage() {
  MSG msg;
  BOOL got = ::GetMessage(&msg, nullptr, 0, 0);
  // GetMessage gives 0 for the quit message, whose wParam is the exit code, and a negative value
  // on an error, which ends the program with -1.
  if (got <= 0) {
    m_exitCode = got < 0 ? -1 : int(msg.wParam);
    return FALSE;
  }
  if (!PreTranslateMessage(&msg)) {
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
  return TRUE;
}

int CWinApp::Run() {
  LONG idleCount = 0;
  bool idle = true;
  for (;;) {
    MSG msg;
    // OnIdle gets 0, 1, 2 and so on until it returns FALSE or a message arrives. The peek leaves
    // that message in the queue for PumpMessage, which blocks once idle work is done.
    while (idle && !::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!OnIdle(idleCount++)) idle = false;
    }
    if (!PumpMessage()) return ExitInstance();
    const MSG& last = S().lastMessage;
    // Mouse moves, paints and timers do not start a new round of idle work; otherwise each timer
    // tick would set it off again.
    if (last.message != WM_MOUSEMOVE && last.message != WM_PAINT && last.message != WM_TIMER) {
      idle = true;
      idleCount = 0;
    }
  }
}

HCURSOR CWinApp::LoadCursor(UINT id) const { return ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(id)); }
HCURSOR CWinApp::LoadCursor(LPCSTR name) const { return ::LoadCursor(AfxGetResourceHandle(), name); }
HCURSOR CWinApp::LoadStandardCursor(LPCSTR name) const { return ::LoadCursor(nullptr, name); }

void CWinApp::WinHelp(DWORD_PTR data, UINT command) {
  ::WinHelp(m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr, m_pszHelpFilePath, command, data);
}

namespace {
std::mutex g_helpMutex;
platform::ui::HelpRequest g_help;
platform::ui::HelpViewer g_helpViewer;  // UI thread
void* g_helpViewerModule = nullptr;
}  // namespace

BOOL WinHelp(HWND owner, LPCSTR file, UINT command, ULONG_PTR data) {
  platform::ui::HelpRequest request;
  {
    std::lock_guard lock(g_helpMutex);
    g_help.file = file ? file : "";
    g_help.command = command;
    g_help.data = data;
    // Copied so that the viewer runs without the lock: g_helpMutex is not recursive, and a viewer
    // that calls LastHelpRequest would otherwise deadlock.
    request = g_help;
  }
  // The request is already recorded, so LastHelpRequest sees it even when nothing is shown.
  if (command == HELP_QUIT || !g_helpViewer || !OnUiThread()) return TRUE;
  // The viewer belongs to the program that set it, whichever module asks for help.
  const platform::ui::HelpViewer viewer = g_helpViewer;
  void* previous = CurrentModule();
  SwitchModule(g_helpViewerModule);
  viewer(owner, request);
  SwitchModule(previous);
  return TRUE;
}

void platform::ui::SetHelpViewer(HelpViewer viewer) {
  g_helpViewer = std::move(viewer);
  g_helpViewerModule = CurrentModule();
}

platform::ui::HelpRequest platform::ui::LastHelpRequest() {
  std::lock_guard lock(g_helpMutex);
  return g_help;
}

CWinApp* AfxGetApp() { return g_app; }
CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }
HINSTANCE AfxGetInstanceHandle() { return g_app ? g_app->m_hInstance : nullptr; }

int AfxWinMain(int argc, char** argv) {
  CWinApp* app = AfxGetApp();
  if (!app) return 1;
  g_commandLine.clear();
  for (int i = 1; i < argc; ++i) {
    if (i > 1) g_commandLine += ' ';
    g_commandLine += argv[i];
  }
  app->m_lpCmdLine = g_commandLine.data();
  if (argc > 0 && !app->m_pszExeName) app->m_pszExeName = argv[0];
  int code;
  // Run calls ExitInstance itself, so it is called here only when Run is not.
  if (!app->InitInstance()) code = app->ExitInstance();
  else code = app->Run();
  platform::media::Shutdown();  // on the UI thread, while SDL is still up
  {
    State& s = S();
    // Setting the flag under the mutex and notifying afterwards keeps a worker that holds it
    // between its check and its wait from missing the change.
    std::lock_guard lock(s.mutex);
    s.uiExited = true;  // workers waiting for the UI thread give up now
  }
  S().sentDone.notify_all();
  return code;
}
