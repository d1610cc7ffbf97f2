#include "services/ClientNetwork.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "outside/identity/CIDObj.h"
#include "platform/base/CodePage.h"
#include "platform/base/Files.h"
#include "platform/base/Random.h"
#include "platform/base/Thread.h"
#include "platform/net/Net.h"
#include "platform/registry/Registry.h"
#include "platform/res/Resources.h"
#include "services/ChatInterface.h"
#include "services/ClientSettings.h"
#include "services/Globals.h"
#include "services/Key.h"
#include "services/Reply.h"

namespace pb = platform::base;

namespace {

constexpr int kMaxRedirects = 8;  // a hand-shake chain longer than this counts as no answer
constexpr std::size_t kQueryChunk = 1024;
constexpr std::size_t kDownloadChunk = 4096;

const unsigned char* IdentityTable() {
  static const struct Table {
    unsigned char t[256];
    Table() {
      for (int i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
    }
  } table;
  return table.t;
}

}  // namespace

// The turn of one request: requests of different threads run one after the other. A
// handler running inside this thread's own asynchronous request gets no turn (`reentered`):
// it may read the reply, never start a request.
class CClientNetwork::RequestTurn {
 public:
  explicit RequestTurn(CClientNetwork& n) : n_(n) {
    std::unique_lock lock(n.m_turnLock);
    if (n.m_bTurnTaken && n.m_turnOwner == std::this_thread::get_id()) {
      reentered_ = true;
      return;
    }
    ok_ = n.m_turnFree.wait(lock, pb::CurrentStopToken(), [&] { return !n.m_bTurnTaken; });
    if (!ok_) return;
    n.m_bTurnTaken = true;
    n.m_turnOwner = std::this_thread::get_id();
    n.m_dwTurnThread = GetCurrentThreadId();
    n.m_bCancelled = false;
  }
  ~RequestTurn() {
    if (!ok_) return;
    {
      std::lock_guard lock(n_.m_turnLock);
      n_.m_bTurnTaken = false;
      n_.m_turnOwner = {};
      n_.m_dwTurnThread = 0;
    }
    n_.m_turnFree.notify_all();
  }
  RequestTurn(const RequestTurn&) = delete;
  RequestTurn& operator=(const RequestTurn&) = delete;
  bool ok() const { return ok_; }
  bool reentered() const { return reentered_; }

 private:
  CClientNetwork& n_;
  bool ok_ = false;
  bool reentered_ = false;
};

CClientNetwork::CClientNetwork() : CClientNetwork(tavrin::NetworkSeams{}) {}

CClientNetwork::CClientNetwork(const tavrin::NetworkSeams& seams) : m_seams(seams) {
  m_pClock = seams.clock ? seams.clock : &tavrin::PlatformClock();
  m_pQueue = seams.queue ? seams.queue : &tavrin::PlatformQueue();
  Construct();
}

void CClientNetwork::Construct() {
  m_dExchangeRate = 1.0;
  m_hWorker = nullptr;
  m_tLastActivity = 0;
  m_lTimeout = 0;
  m_hBusyCursor = nullptr;

  // The common pack's language code, looked up once in the floor's chain, so a game pack's
  // own text 11000 does not change what every request carries.
  std::string lang;
  {
    platform::res::ModuleScope scope(platform::res::ApplicationModule());
    platform::res::LoadText(11000, lang);
  }
  m_strLang = "&sLang=" + CString(lang);

  CCIDObj* id = g_pIdentity;
  m_pEncode = id ? id->GetCryptMap(0) : IdentityTable();
  m_pDecode = id ? id->GetCryptMap(1) : IdentityTable();

  CString paths[5];
  for (int i = 0; i < 5; ++i) {
    paths[i] = id ? id->GetRegInfo(i) : "";
    DecodeQuery(&paths[i]);
  }
  // On NT systems the second key has " NT" in front of its last part.
  if ((GetVersion() & 0x80000000u) == 0) {
    int slash = paths[1].ReverseFind('\\');
    if (slash >= 0) paths[1].Insert(slash, " NT");
  }
  m_strKeyPath = paths[0];

  CKey key;
  if (key.Open(HKEY_LOCAL_MACHINE, paths[0])) key.GetStringValue(m_strClientID);
  key.Close();
  // A stored id that is no token is sent as none, so the server hands out a new one.
  if (!tavrin::IsServerToken(m_strClientID.view())) m_strClientID.Empty();
  m_strClientID += "_";
  if (key.Open(HKEY_LOCAL_MACHINE, paths[1])) {
    CString part;
    key.GetStringValue(part, paths[2]);
    m_strClientID += part;
    m_strClientID += "_";
    key.GetStringValue(part, paths[3]);
    m_strClientID += part;
  } else {
    m_strClientID += "_";
  }
  key.Close();

  CString advid;
  if (key.Open(HKEY_LOCAL_MACHINE, paths[4])) key.GetStringValue(advid);
  key.Close();
  m_strAdvID = "&sAdvid=" + advid;
  m_strVersion = CString("&sVer=") + (id ? id->GetSoftwareVersion() : "");
}

CClientNetwork::~CClientNetwork() {
  CancelRequest();
  RequestTurn turn(*this);  // a request of another thread ends before the session goes
  m_pLiveSession = nullptr;
  m_pSession.reset();
}

bool CClientNetwork::MakeSession() {
  if (m_pSession) return true;
  auto session = m_seams.makeSession ? m_seams.makeSession() : tavrin::NewPlatformSession();
  if (!session || !session->Ok()) return false;
  m_pSession = std::move(session);
  m_pLiveSession = m_pSession.get();
  return true;
}

void CClientNetwork::CancelRequest(DWORD threadId) {
  if (threadId) {
    std::lock_guard lock(m_turnLock);
    if (!m_bTurnTaken || m_dwTurnThread != threadId) return;
    m_bCancelled = true;
  } else {
    m_bCancelled = true;
  }
  if (tavrin::IHttpSession* s = m_pLiveSession.load()) s->Cancel();
}

bool CClientNetwork::Fetch(const std::string& url, std::string& into, std::size_t maxBytes) {
  std::unique_ptr<tavrin::IHttpRequest> request = m_pSession->NewRequest();
  if (!request || m_bCancelled) return false;
  // A cancel that came just before the open is seen here at the latest.
  if (!request->Open(url, INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE) || m_bCancelled) {
    request->Close();
    return false;
  }
  char buffer[kQueryChunk];
  bool ok = true;
  for (;;) {
    long n = request->Read(buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0 || m_bCancelled) {
      ok = false;
      break;
    }
    // Each chunk is taken as a text: a NUL ends what it contributes.
    std::size_t text = strnlen(buffer, std::size_t(n));
    if (text > maxBytes - into.size()) {
      ok = false;
      into.clear();
      into.shrink_to_fit();
      break;
    }
    into.append(buffer, text);
  }
  request->Close();
  return ok;
}

int CClientNetwork::DoQuery(CString request, int async) {
  RequestTurn turn(*this);
  if (!turn.ok()) return 0;
  if (!MakeSession()) return 0;
  ResetState();
  m_strURL.Empty();

  std::string query;
  if (!request.IsEmpty()) query = "request=" + request.str() + "&";
  pb::srand(m_pClock->Milliseconds());
  int sum = pb::rand();
  sum += pb::rand();
  query += "iId=" + tavrin::MakeRequestId(long(m_pClock->Seconds()), sum);
  query += m_strLang.str();
  query += "&sClientID=" + m_strClientID.str();
  query += m_strAdvID.str();
  query += m_strVersion.str();
  tavrin::Substitute(query, m_pEncode);
  tavrin::Escape(query);
  m_strURL = request.IsEmpty() ? m_strPrefix + "?" + CString(query) : m_strPrefix + CString(query);
  std::string url = m_strURL.str();

  void* cursor = m_pQueue->BeginBusy();
  std::string reply;
  bool fetched = false;
  if (!async) {
    fetched = Fetch(url, reply);
  } else {
    // The worker fills its own text; the reply is taken over once it has ended, so a
    // handler that runs during the pump never sees it half written.
    std::atomic<bool> done{false};
    tavrin::IMessageQueue* queue = m_pQueue;
    m_hWorker = pb::StartThread([&]() -> DWORD {
      fetched = Fetch(url, reply);
      done = true;
      queue->Wake();
      return 0;
    });
    if (!m_hWorker) {
      fetched = Fetch(url, reply);
    } else {
      std::stop_token stop = pb::CurrentStopToken();
      queue->PumpUntil([&] { return done.load() || stop.stop_requested(); });
      if (!done) CancelRequest();
      WaitForSingleObject(m_hWorker, INFINITE);
      CloseHandle(m_hWorker);
      m_hWorker = nullptr;
    }
  }
  m_strResponse = CString(std::move(reply));
  m_bLastFetchFailed = !fetched;
  m_pQueue->EndBusy(cursor);
  // A query can carry card or account numbers: it is not kept once it has been sent.
  explicit_bzero(query.data(), query.size());
  explicit_bzero(url.data(), url.size());
  m_strURL.Empty();
  return async || fetched ? 1 : 0;
}

int CClientNetwork::DoRequest(CString url, std::size_t maxBytes) {
  RequestTurn turn(*this);
  if (!turn.ok()) return 0;
  if (!MakeSession()) return 0;
  ResetState();
  void* cursor = m_pQueue->BeginBusy();
  std::string reply;
  bool ok = Fetch(url.str(), reply, maxBytes);
  m_strResponse = CString(std::move(reply));
  m_pQueue->EndBusy(cursor);
  return ok ? 1 : 0;
}

int CClientNetwork::DownloadFile(CString url, CString path, HWND window, std::uint64_t maxBytes) {
  RequestTurn turn(*this);
  if (!turn.ok()) return 0;
  if (!MakeSession()) return 0;
  // A new file every time: one that was there keeps neither its bytes nor its mode.
  DeleteFile(path.c_str());
  std::FILE* file = pb::OpenFile(path.view(), "wb");
  if (!file) return 0;

  auto post = [&](UINT message, WPARAM wParam, LPARAM lParam) {
    if (window && m_pQueue->IsWindow(window)) m_pQueue->Post(window, message, wParam, lParam);
  };
  void* cursor = m_pQueue->BeginBusy();
  bool ok = false;
  std::unique_ptr<tavrin::IHttpRequest> request = m_pSession->NewRequest();
  // Only a successful status is the file: an error page is not saved as a program.
  if (request && !m_bCancelled && request->Open(url.str(), INTERNET_FLAG_NO_CACHE_WRITE) &&
      request->Status() >= 200 && request->Status() < 300) {
    std::unique_ptr<char[]> buffer(new char[kDownloadChunk]);
    std::uint64_t total = 0;
    for (;;) {
      long n = request->Read(buffer.get(), kDownloadChunk);
      if (n < 0 || m_bCancelled || std::uint64_t(n) > maxBytes - total) break;
      if (n > 0 && std::fwrite(buffer.get(), 1, std::size_t(n), file) != std::size_t(n)) break;
      total += std::uint64_t(n);
      post(WM_DOWNLOAD_PROGRESS, WPARAM(total), LPARAM(n));
      if (n == 0) {
        ok = true;
        break;
      }
    }
  }
  if (request) request->Close();
  m_pQueue->EndBusy(cursor);
  // The file is complete on disk before the window hears that the download ended.
  if (std::fclose(file) != 0) ok = false;
  // What was cut short, refused or too long is never left under the file's name.
  if (!ok) DeleteFile(path.c_str());
  post(WM_DOWNLOAD_DONE, ok ? 1 : 0, 0);
  return ok ? 1 : 0;
}

void CClientNetwork::GetDLoadURL(CString* out) {
  if (out) *out = m_strDLoadURL;
}

const char* CClientNetwork::FindMatch(const CString& text, const CString& name) {
  std::size_t at = tavrin::FindValue(text.view(), name.view(), pb::GetCodePage());
  return at == std::string_view::npos ? nullptr : text.c_str() + at;
}

int CClientNetwork::GetVariable(const CString& name, int* out, CString* src) {
  if (src) return tavrin::ReadIntValue(src->view(), name.view(), out, pb::GetCodePage()) ? 1 : 0;
  RequestTurn turn(*this);
  if (!turn.ok() && !turn.reentered()) return 0;
  return tavrin::ReadIntValue(m_strResponse.view(), name.view(), out, pb::GetCodePage()) ? 1 : 0;
}

int CClientNetwork::GetVariable(const CString& name, CString* out, CString* src) {
  std::string value;
  bool found;
  if (src) {
    found = tavrin::ReadTextValue(src->view(), name.view(), out ? &value : nullptr, pb::GetCodePage());
  } else {
    RequestTurn turn(*this);
    if (!turn.ok() && !turn.reentered()) return 0;
    found = tavrin::ReadTextValue(m_strResponse.view(), name.view(), out ? &value : nullptr, pb::GetCodePage());
  }
  if (!found) return 0;
  if (out) {
    *out = CString(std::move(value));
    if (name.GetLength() > 0 && name[0] == 'c') DecodeString(out);
  }
  return 1;
}

CString* CClientNetwork::EncodeString(CString* text) { return text; }
CString* CClientNetwork::DecodeString(CString* text) { return text; }

void CClientNetwork::EncodeQuery(CString* text) {
  if (!text) return;
  std::string s = text->str();
  tavrin::Substitute(s, m_pEncode);
  *text = CString(std::move(s));
}

void CClientNetwork::DecodeQuery(CString* text) {
  if (!text) return;
  std::string s = text->str();
  tavrin::Substitute(s, m_pDecode);
  *text = CString(std::move(s));
}

void CClientNetwork::MarshallQuery(CString* text) {
  if (!text) return;
  std::string s = text->str();
  tavrin::Escape(s);
  *text = CString(std::move(s));
}

void CClientNetwork::DecodeResponse() { DecodeQuery(&m_strResponse); }

void CClientNetwork::SetQueryPrefix(CString prefix) { m_strPrefix = prefix; }

// Empty ends the session; anything else must be a token, else the session in use stays.
void CClientNetwork::SetConnID(CString* id) {
  if (id && (id->IsEmpty() || tavrin::IsServerToken(id->view()))) m_strConnID = *id;
}

CString* CClientNetwork::GetConnID() { return &m_strConnID; }

void CClientNetwork::UpdateConnectionTime() { m_tLastActivity = m_pClock->Seconds(); }

int CClientNetwork::IsConnectionExpired() { return (m_pClock->Seconds() - m_tLastActivity) > m_lTimeout ? 1 : 0; }

void CClientNetwork::SetConnectionTimeout(long seconds) { m_lTimeout = seconds; }

void CClientNetwork::SaveResponse() { m_strSaved = m_strResponse; }

CString* CClientNetwork::GetSavedResponse() { return &m_strSaved; }

tavrin::IHttpSession* CClientNetwork::GetInternetSession() { return m_pLiveSession.load(); }

void CClientNetwork::ResetState() { m_strResponse.Empty(); }

CString* CClientNetwork::GetClientID() { return &m_strClientID; }

void CClientNetwork::SetClientID(CString* id) {
  if (!id || !tavrin::IsServerToken(id->view())) return;
  int underscore = m_strClientID.Find('_');
  m_strClientID = underscore < 0 ? *id : *id + m_strClientID.Mid(underscore);
}

// One hand-shake at the prefix in use; the reply comes scrambled. 1 when "iFlag" and
// "sUrl" came back; an address that is not http or https counts as none.
int CClientNetwork::Handshake(int& flag, CString& url) {
  flag = -1;
  url.Empty();
  DoQuery("", 1);
  if (m_bLastFetchFailed) return 0;  // a cut reply may name a cut address
  DecodeResponse();
  if (!GetVariable("iFlag", &flag) || !GetVariable("sUrl", &url)) return 0;
  if (url.IsEmpty()) return flag == 1 ? 0 : 1;
  return tavrin::IsWebUrl(url.view()) ? 1 : 0;
}

int CClientNetwork::EstablishConnection() {
  CCIDObj* id = g_pIdentity;
  CClientSettings* settings = g_pSettings;
  CString stored[4];
  if (!settings || !settings->GetSetting("Misc", "HAND", stored[0])) stored[0] = id ? id->GetNetworkPrefix(0) : "";
  if (!settings || !settings->GetSetting("Misc", "HAND2", stored[1])) stored[1] = id ? id->GetNetworkPrefix(1) : "";
  stored[2] = id ? id->GetNetworkPrefix(0) : "";
  stored[3] = id ? id->GetNetworkPrefix(1) : "";
  std::vector<CString> candidates;
  for (const CString& c : stored) {
    bool seen = false;
    for (const CString& earlier : candidates) seen = seen || pb::CompareNoCase(earlier.view(), c.view()) == 0;
    if (!seen) candidates.push_back(c);
  }

  int flag = -1;
  CString url;
  bool answered = false;
  for (const CString& candidate : candidates) {
    CString prefix = candidate;
    DecodeQuery(&prefix);
    SetQueryPrefix(prefix);
    int redirects = 0;
    bool usable = Handshake(flag, url) != 0;
    while (usable && flag == 1 && redirects < kMaxRedirects) {
      ++redirects;
      SetQueryPrefix(url);
      usable = Handshake(flag, url) != 0;
    }
    if (!usable || flag == 1) continue;
    answered = true;
    break;
  }
  if (!answered || flag != 0 || url.IsEmpty()) return 2;

  CString hand = m_strPrefix;
  EncodeQuery(&hand);
  if (settings) settings->SetSetting("Misc", "HAND", hand, 0);
  SetQueryPrefix(url + "?");

  const CString version = id ? id->GetSoftwareVersion() : "";
  CString text;
  if (GetVariable("sDlurl", &text) && tavrin::IsWebUrl(text.view())) m_strDLoadURL = text;
  if (GetVariable("sGurl" + version, &text)) {
    if (tavrin::IsWebUrl(text.view())) m_strDLoadURL = text;
  } else if (GetVariable("sGurl", &text) && tavrin::IsWebUrl(text.view())) {
    m_strDLoadURL = text + version + "/";
  }
  CString chat;
  if (GetVariable("sChurl", &chat) && !chat.IsEmpty() && g_pChat) {
    g_pChat->SetConnectionInfo(chat);
    g_pChat->Connect();
    CString nobody;
    g_pChat->Login(nobody);
  }

  CString patched;
  if (!settings || !settings->GetSetting("Misc", "PatchVersion", patched)) patched = version;
  DoQuery("establish&sPatchedVer=" + patched, 1);
  int ok = -1;
  if (m_bLastFetchFailed || !GetVariable("iOk", &ok) || ok == 0) return 3;

  CString newId;
  if (GetVariable("sClientID", &newId) && tavrin::IsServerToken(newId.view())) {
    int underscore = m_strClientID.Find('_');
    CString first = underscore < 0 ? CString() : m_strClientID.Left(underscore);
    if (newId != first) {
      CKey key;
      if (key.Create(HKEY_LOCAL_MACHINE, m_strKeyPath) && key.SetStringValue(newId, nullptr)) SetClientID(&newId);
    }
  }
  return ok == 1 ? 0 : 4;
}
