#pragma once
// The class library's application object and its message pump.
#include "platform/Export.h"
#include "platform/base/Thread.h"
#include "platform/ui/Wnd.h"

class PLATFORM_API CWinApp : public CWinThread {
 public:
  explicit CWinApp(LPCSTR appName = nullptr);
  ~CWinApp() override;

  virtual BOOL InitInstance();
  virtual int ExitInstance();
  // The message pump: GetMessage, PreTranslateMessage, TranslateMessage, DispatchMessage
  // until the quit message; OnIdle while the queue is empty. Returns ExitInstance's result.
  virtual int Run();
  virtual BOOL OnIdle(LONG count);
  // Offers the message to the windows' objects from its window up (AfxPreTranslateMessage).
  virtual BOOL PreTranslateMessage(MSG* msg);
  // Runs one message; FALSE on the quit message.
  BOOL PumpMessage();

  // Cursor resources of the current module (AfxGetResourceHandle).
  HCURSOR LoadCursor(UINT id) const;
  HCURSOR LoadCursor(LPCSTR name) const;
  HCURSOR LoadStandardCursor(LPCSTR name) const;
  // Help with m_pszHelpFilePath (see WinHelp).
  virtual void WinHelp(DWORD_PTR data, UINT command = HELP_CONTEXT);

  // The background and text colours of the process's dialogs and their static texts (edits,
  // lists and buttons keep the system's); a dialog procedure that answers itself wins.
  void SetDialogBkColor(COLORREF back = RGB(192, 192, 192), COLORREF text = RGB(0, 0, 0));
  // The brush of the dialog background (null: the system's colours) and the text colour.
  HBRUSH DialogBrush() const { return m_hDialogBrush; }
  COLORREF DialogTextColor() const { return m_crDialogText; }
  COLORREF DialogBkColor() const { return m_crDialogBack; }
  // Bookkeeping only: the controls have one look, and there is no profile or recent-file list.
  BOOL Enable3dControls() { return TRUE; }
  void LoadStdProfileSettings(UINT maxRecent = 4) {}

  CWnd* m_pMainWnd = nullptr;
  LPCSTR m_pszAppName = nullptr;
  LPCSTR m_pszExeName = nullptr;
  LPCSTR m_pszHelpFilePath = nullptr;
  LPCSTR m_pszProfileName = nullptr;
  LPCSTR m_pszRegistryKey = nullptr;
  HINSTANCE m_hInstance = nullptr;
  LPSTR m_lpCmdLine = nullptr;
  int m_nCmdShow = SW_SHOWNORMAL;
  int m_exitCode = 0;

 private:
  HBRUSH m_hDialogBrush = nullptr;
  COLORREF m_crDialogBack = 0, m_crDialogText = 0;
};

// The one application object of the process (the last CWinApp made), or null.
PLATFORM_API CWinApp* AfxGetApp();
PLATFORM_API CWnd* AfxGetMainWnd();
PLATFORM_API HINSTANCE AfxGetInstanceHandle();
// What the program's main does: InitInstance, then Run when it succeeded, and the exit
// code. The program defines `int main(int argc, char** argv) { return AfxWinMain(argc, argv); }`.
PLATFORM_API int AfxWinMain(int argc, char** argv);
