// The account dialogs' reading of the casino's replies: log-in, new player, statement, contact
// and tell-a-friend each get the input as the server's reply (after the first "~", a second
// reply for a request that follows). The network client here only hands the reply to the
// library's readers, as the real one does; everything else the logic reaches is absent.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "platform/base/CodePage.h"
#include "services/AccountLogic.h"
#include "services/ChatInterface.h"
#include "services/ClientMultimedia.h"
#include "services/ClientNetwork.h"
#include "services/ClientSettings.h"
#include "services/Globals.h"
#include "services/Reply.h"
#include "outside/identity/CIDObj.h"
#include "platform/res/Resources.h"

namespace {
// The entry point refills this with the whole input before each dialog it drives, so leftovers of
// one seldom matter to the next.
std::string g_replies;  // the replies still to give, "~" between them
// Keyed "section/name" and emptied at the start of each code page's pass, so no setting carries
// over.
std::map<std::string, std::string> g_settings;
}  // namespace

// ---- the network client: each query takes the next reply.
CClientNetwork::CClientNetwork() : m_seams{} {}
CClientNetwork::~CClientNetwork() = default;
// Takes the text before the first "~" and keeps the rest: "a~b" gives "a", then "b", then empty
// replies. Without a "~" the count is npos and substr takes everything. It returns 1 even when
// nothing is left.
int CClientNetwork::DoQuery(CString, int) {
  std::size_t cut = g_replies.find('~');
  m_strResponse = CString(g_replies.substr(0, cut));
  g_replies = cut == std::string::npos ? std::string() : g_replies.substr(cut + 1);
  return 1;
}
// A null src means the reply DoQuery stored last. The code page is asked for at each call, so the
// entry point's switch takes effect at once.
int CClientNetwork::GetVariable(const CString& name, int* out, CString* src) {
  const CString& text = src ? *src : m_strResponse;
  return tavrin::ReadIntValue(text.view(), name.view(), out, platform::base::GetCodePage()) ? 1 : 0;
}
int CClientNetwork::GetVariable(const CString& name, CString* out, CString* src) {
  const CString& text = src ? *src : m_strResponse;
  std::string value;
  // A null out only asks whether the value is there; when it is not found, out keeps what it held.
  if (!tavrin::ReadTextValue(text.view(), name.view(), out ? &value : nullptr, platform::base::GetCodePage())) return 0;
  if (out) *out = CString(std::move(value));
  return 1;
}
CString* CClientNetwork::EncodeString(CString* text) { return text; }
CString* CClientNetwork::GetConnID() { return &m_strConnID; }
// A null ID, or one that is neither empty nor a server token, leaves the old one in place. The
// trap after LogIn tests this rule.
void CClientNetwork::SetConnID(CString* id) {
  if (id && (id->IsEmpty() || tavrin::IsServerToken(id->view()))) m_strConnID = *id;
}
CString* CClientNetwork::GetSavedResponse() { return &m_strSaved; }
void CClientNetwork::SaveResponse() { m_strSaved = m_strResponse; }
int CClientNetwork::IsConnectionExpired() { return 0; }
void CClientNetwork::UpdateConnectionTime() {}

// ---- settings in memory.
CClientSettings::CClientSettings(const char*) {}
CClientSettings::~CClientSettings() = default;
// A missing key returns 0 and leaves out untouched.
int CClientSettings::GetSetting(const char* section, const char* name, CString& out) {
  auto it = g_settings.find(std::string(section) + "/" + name);
  if (it == g_settings.end()) return 0;
  out = it->second.c_str();
  return 1;
}
int CClientSettings::SetSetting(const char* section, const char* name, const char* value, int) {
  // A null value is stored as an empty text, so the key is afterwards found, not missing.
  g_settings[std::string(section) + "/" + name] = value ? value : "";
  return 1;
}
int CClientSettings::SetSetting(const char* section, const char* name, int value) {
  g_settings[std::string(section) + "/" + name] = std::to_string(value);
  return 1;
}

// ---- what the logic links but never reaches here (no identity, multimedia, chat or pack).
const char* CCIDObj::GetAddress(int) { return ""; }
const char* CCIDObj::GetCopyright() { return ""; }
const char* CCIDObj::GetFullName() { return ""; }
int CCIDObj::GetModuleID() { return 0; }
const char* CCIDObj::GetModuleName() { return ""; }
int CChatInterface::Login(CString&) { return 0; }
int CClientMultimedia::EnableSound(int) { return 0; }
int CClientMultimedia::SoundEnabled() { return 0; }
int CClientMultimedia::StopMidi() { return 0; }
int CClientMultimedia::PlayGameMidi(int, const char*, int) { return 0; }
int CClientMultimedia::GetDefaultMidi(int, const char*) { return 0; }
int CClientMultimedia::GetMidiTitle(int, CString&) { return 0; }
int CClientMultimedia::GetCurrentMidi() { return 0; }
bool platform::res::LoadText(UINT, std::string&) { return false; }

// Of these five only the network and the settings are set below; the others stay null through the
// run.
CClientNetwork* g_pNetwork = nullptr;
CClientMultimedia* g_pMultimedia = nullptr;
CClientSettings* g_pSettings = nullptr;
CCIDObj* g_pIdentity = nullptr;
CChatInterface* g_pChat = nullptr;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CClientNetwork network;
  static CClientSettings settings("SOFTWARE\\Fuzz");
  g_pNetwork = &network;
  g_pSettings = &settings;
  const std::string input(reinterpret_cast<const char*>(data), size);
  // In 932 the second byte of a character can equal "|", so the same input can split differently
  // in the two passes.
  for (unsigned codePage : {1252u, 932u}) {
    platform::base::SetCodePage(codePage);
    g_settings.clear();
    CString empty;
    // An empty ID passes SetConnID's test, so this drops the one an earlier pass or input left in
    // the static client.
    network.SetConnID(&empty);

    g_replies = input;
    accounts::LoginFields login;
    login.user = "player";
    login.password = "secret";
    login.letter = "B";
    accounts::LoginResult r = accounts::LogIn(login);
    // Whatever the reply held, the ID kept must be empty or a server token.
    if (!network.GetConnID()->IsEmpty() && !tavrin::IsServerToken(network.GetConnID()->view())) __builtin_trap();
    (void)r;

    g_replies = input;
    accounts::NewUserFields user;
    user.user = "player";
    user.password = user.again = "secret";
    user.email = "p@example.test";
    CString message;
    accounts::CreateUser(user, &message);

    g_replies = input;
    accounts::AskStatement("player", "secret", &message);
    g_replies = input;
    accounts::SendContact("Hello", "player");
    g_replies = input;
    accounts::FriendFields f;
    f.name = "Friend";
    f.email = "f@example.test";
    accounts::SendFriend(f, "player");
    // There is no refill here: a query made by FriendOffer takes what SendFriend left.
    network.SaveResponse();
    accounts::FriendOffer();
  }
  return 0;
}
