#pragma once
// The one server client of the process: framed queries to the game server and their
// replies, the connection bookkeeping, the client id, the hand-shake and downloads.
#include <atomic>
#include <cstdint>
#include <condition_variable>
#include <ctime>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "services/Export.h"
#include "services/Seams.h"

// Posted by DownloadFile to its window.
#define WM_DOWNLOAD_PROGRESS (0x0400 + 134)  // wParam bytes written so far, lParam bytes of this chunk
#define WM_DOWNLOAD_DONE (0x0400 + 135)      // wParam 1 success, 0 failure

class TAVRIN_API CClientNetwork {
 public:
  CClientNetwork();
  // Tests and special hosts: the session maker, clock and queue to use.
  explicit CClientNetwork(const tavrin::NetworkSeams& seams);
  ~CClientNetwork();
  CClientNetwork(const CClientNetwork&) = delete;
  CClientNetwork& operator=(const CClientNetwork&) = delete;

  int DoQuery(CString request, int async);
  int GetVariable(const CString& name, int* out, CString* src = nullptr);
  int GetVariable(const CString& name, CString* out, CString* src = nullptr);

  CString* EncodeString(CString* text);
  CString* DecodeString(CString* text);
  void EncodeQuery(CString* text);
  void DecodeQuery(CString* text);
  void MarshallQuery(CString* text);
  void DecodeResponse();
  void SetQueryPrefix(CString prefix);
  void SetConnID(CString* id);
  CString* GetConnID();
  void UpdateConnectionTime();
  int IsConnectionExpired();
  void SetConnectionTimeout(long seconds);
  void SaveResponse();
  CString* GetSavedResponse();
  tavrin::IHttpSession* GetInternetSession();

  int EstablishConnection();
  CString* GetClientID();
  void SetClientID(CString* id);

  // Replies are bounded: one longer than `maxBytes` is refused (empty, and 0 returned).
  static constexpr std::size_t kMaxReplyBytes = 4u << 20;
  int DoRequest(CString url, std::size_t maxBytes = kMaxReplyBytes);
  // A download longer than `maxBytes` fails; a failed download leaves no file at `path`.
  static constexpr std::uint64_t kMaxDownloadBytes = std::uint64_t(1) << 30;
  int DownloadFile(CString url, CString path, HWND window, std::uint64_t maxBytes = kMaxDownloadBytes);
  void GetDLoadURL(CString* out);

  // Ends the request under way, if any, from any thread; the request's caller sees it
  // fail. With a thread id, only a request that thread runs (a closing control names its
  // round thread).
  void CancelRequest(DWORD threadId = 0);

  // The last reply, for callers that read it directly.
  const CString& GetResponse() const { return m_strResponse; }

  double m_dExchangeRate;

 private:
  class RequestTurn;
  void Construct();
  void ResetState();
  const char* FindMatch(const CString& text, const CString& name);
  bool MakeSession();
  // One GET into `into` (chunks of up to 1024 bytes); false on no response, a failed read or
  // a reply longer than `maxBytes` (`into` is then empty).
  bool Fetch(const std::string& url, std::string& into, std::size_t maxBytes = kMaxReplyBytes);
  int Handshake(int& flag, CString& url);

  CString m_strResponse;
  CString m_strPrefix;
  CString m_strURL;
  CString m_strVersion;
  HANDLE m_hWorker;
  std::time_t m_tLastActivity;
  long m_lTimeout;
  CString m_strConnID;
  CString m_strClientID;
  std::unique_ptr<tavrin::IHttpSession> m_pSession;
  CString m_strDLoadURL;
  CString m_strKeyPath;
  const unsigned char* m_pDecode;
  const unsigned char* m_pEncode;
  CString m_strSaved;
  CString m_strAdvID;
  CString m_strLang;
  void* m_hBusyCursor;

  tavrin::NetworkSeams m_seams;
  tavrin::IClock* m_pClock;
  tavrin::IMessageQueue* m_pQueue;
  // One request at a time: the thread whose request runs, and the waiters for the turn.
  std::mutex m_turnLock;
  std::condition_variable_any m_turnFree;
  std::thread::id m_turnOwner;
  std::atomic<DWORD> m_dwTurnThread{0};  // platform id of the thread whose request runs
  bool m_bTurnTaken = false;
  std::atomic<tavrin::IHttpSession*> m_pLiveSession{nullptr};
  std::atomic<bool> m_bCancelled{false};
  bool m_bLastFetchFailed = false;  // the last query's fetch ended without its whole reply
};
