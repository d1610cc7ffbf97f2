#pragma once
// The bridge to the chat program "chat.exe": starts it and drives it with messages posted to
// its main thread; texts travel in global atoms (at most 255 characters).
#include <memory>

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "services/Export.h"
#include "services/Seams.h"

#define WM_CHAT_CONNECT (0x0400 + 55)     // wParam atom of the connection information, lParam its length
#define WM_CHAT_LOGIN (0x0400 + 56)       // wParam atom of the user name (may be empty), lParam its length
#define WM_CHAT_TERMINATE (0x0400 + 57)
#define WM_CHAT_SEND (0x0400 + 58)        // wParam atom of the text, lParam its length
#define WM_CHAT_DISCONNECT (0x0400 + 59)
#define WM_CHAT_SHOW (0x0400 + 60)        // wParam show flag

class TAVRIN_API CChatInterface {
 public:
  CChatInterface();
  // Tests: the transport to use in place of the chat program.
  explicit CChatInterface(std::unique_ptr<tavrin::IChatTransport> transport);
  ~CChatInterface();
  CChatInterface(const CChatInterface&) = delete;
  CChatInterface& operator=(const CChatInterface&) = delete;

  int Initialize();
  int IsInited();
  void SetConnectionInfo(CString& info);
  int Connect();
  int Login(CString& user);
  int SendChatMessage(CString& text);
  int Terminate();
  int Disconnect();
  int ShowWindow(int show);

 private:
  int PostText(UINT message, const CString& text);

  CString m_strConnectInfo;
  DWORD m_dwThreadID;
  std::unique_ptr<tavrin::IChatTransport> m_pTransport;
};
