/*
 * Decides what the account dialogs do without touching a window. Typed fields are checked, a query
 * is built and sent through g_pNetwork, and the reply's variables are turned into an Outcome that
 * says which box to show, whether the dialog ends and with what result. Reply variables are read
 * from the network object after the query, so they must be collected before another query is made.
 * The global services may be null: without a network a query counts as failed, and steps for
 * settings, sound or chat are skipped.
 */
#include "services/AccountLogic.h"

#include <charconv>
#include <cmath>
#include <string>

#include "outside/identity/CIDObj.h"
#include "platform/res/Resources.h"
#include "services/ChatInterface.h"
#include "services/ClientMultimedia.h"
#include "services/ClientNetwork.h"
#include "services/ClientSettings.h"
#include "services/Globals.h"
#include "services/Reply.h"

namespace accounts {
namespace {

// textId names the pack text in use and is 0 when the words came from the casino.
Box Show(UINT textId, const CString& text, UINT caption, UINT flags) {
  Box b;
  b.show = true;
  b.textId = textId;
  b.text = text;
  b.caption = caption;
  b.flags = flags;
  return b;
}

Box ShowPack(UINT textId, UINT caption, UINT flags) { return Show(textId, PackText(textId), caption, flags); }

// Used before any query goes out, so it leaves sent and end as Outcome starts them and the dialog
// stays open.
Outcome Refuse(UINT textId, UINT caption, UINT flags) {
  Outcome o;
  o.box = ShowPack(textId, caption, flags);
  return o;
}

int Query(const CString& q) { return g_pNetwork ? g_pNetwork->DoQuery(q, 0) : 0; }
// Without a network this returns false and leaves out alone, so callers give it a starting value
// such as -1.
bool Int(const char* name, int* out) { return g_pNetwork && g_pNetwork->GetVariable(name, out); }
bool Text(const char* name, CString* out) { return g_pNetwork && g_pNetwork->GetVariable(name, out); }

void ChatLogin(const CString& user) {
  if (!g_pChat) return;
  CString u = user;
  g_pChat->Login(u);
}

// The session travels with the message requests so that the casino can check the sender; a
// player who has not logged in sends none.
CString WithSession(CString q) {
  if (g_pNetwork && !g_pNetwork->GetConnID()->IsEmpty()) q += "&sConn=" + *g_pNetwork->GetConnID();
  return q;
}

// A number in the C form, whatever the locale: the leading part that reads as one, else 0.
double Number(const CString& text) {
  const char* s = text.c_str();
  while (*s == ' ' || *s == '\t') ++s;
  if (*s == '+') ++s;
  double v = 0;
  // from_chars ignores the locale but accepts neither leading blanks nor a plus sign, hence the
  // skipping above. "+1.5x" gives 1.5; text that is no number leaves v at 0.
  std::from_chars(s, s + std::char_traits<char>::length(s), v);
  return v;
}

// The fallback is an empty string, not null, because the results are passed to Format.
const char* IdentityText(const char* (CCIDObj::*get)()) { return g_pIdentity ? (g_pIdentity->*get)() : ""; }
const char* Address(int line) { return g_pIdentity ? g_pIdentity->GetAddress(line) : ""; }

}  // namespace

CString PackText(UINT id) {
  std::string s;
  platform::res::LoadText(id, s);
  return CString(std::move(s));
}

// "&" separates the fields of a query and "=" a name from its value, so a value such as "a&b"
// would be split in two.
bool BreaksQuery(const CString& value) { return value.FindOneOf("&=") >= 0; }

// ---- Establish.

Outcome EstablishOutcome(int result) {
  Outcome o;
  o.sent = true;
  CString msg;
  Text("sMsg", &msg);
  // The fallback matters only when the reply has no sMsg: 203 for success, 10052 for result 4, 202
  // for the rest.
  UINT fallback = result == 0 ? 203 : result == 4 ? 10052 : 202;
  // FriendOffer later reads sFriend from this saved reply, so it is kept before another query
  // replaces it.
  if (result == 0 && g_pNetwork) g_pNetwork->SaveResponse();
  o.box = msg.IsEmpty() ? ShowPack(fallback, 10014, result == 0 ? kInfo : kWarning)
                        : Show(0, msg, 10014, result == 0 ? kInfo : kWarning);
  if (result == 0) {
    o.end = true;
    o.result = 1;
  }
  return o;
}

// ---- Log-in.

CString LoginUserFilter(const CString& typed, int* caret) {
  // Cuts the name at its first byte of 128 or more and reports that place as the caret: a bad byte
  // after "ab" gives "ab" and 2. A caret of -1 means the text was left alone.
  const std::string& s = typed.str();
  for (std::size_t i = 0; i < s.size(); ++i)
    if (static_cast<unsigned char>(s[i]) >= 128) {
      if (caret) *caret = int(i);
      return CString(s.substr(0, i));
    }
  if (caret) *caret = -1;
  return typed;
}

CString LoginQuery(const LoginFields& f) {
  CString type;
  // The letter becomes part of the field's name: letter "x" with type 2 gives "&ixtype=2".
  type.Format("&i%stype=%i", f.letter.c_str(), f.type);
  return "open&sUsername=" + f.user + "&cPwd=" + f.password + type;
}

CString RememberedPassword(const CString& user, int relogin) {
  CString pass;
  // A relogin gets no remembered password, so the player has to type it again.
  if (relogin || user.IsEmpty() || !g_pNetwork || !g_pSettings) return pass;
  if (g_pNetwork->IsConnectionExpired()) return pass;
  // Reads back the entry LogIn stores under the same "User_" key.
  g_pSettings->GetSetting(("User_" + user).c_str(), "Pass", pass);
  return pass;
}

// Checks the fields, sends the query and accepts the player only if iOk is 1, the balance fits and
// a session id came back. Anything else ends in a warning box with the password cleared.
LoginResult LogIn(const LoginFields& f) {
  LoginResult r;
  if (f.user.IsEmpty() || f.password.IsEmpty()) {
    r.outcome = Refuse(10053, 10016, kWarning);
    return r;
  }
  if (BreaksQuery(f.user) || BreaksQuery(f.password)) {
    r.outcome = Refuse(kTextBreaksQuery, 10016, kWarning);
    return r;
  }
  Outcome& o = r.outcome;
  o.sent = true;
  // The general failure text stands until the reply offers something better, so it is what shows
  // when no usable answer arrives.
  CString message = PackText(10054);
  UINT messageId = 10054;
  int ok = -1;
  const int got = Query(LoginQuery(f));
  bool good = false;
  if (got && Int("iOk", &ok)) {
    if (ok == 1) {
      message.Empty();
      messageId = 0;
    }
    double rate = 1.0;
    CString exchange;
    if (Text("sExchange", &exchange) && !exchange.IsEmpty()) rate = Number(exchange);
    // Not a usable rate ("nan", "inf", 0 or less): none.
    if (!std::isfinite(rate) || rate <= 0) rate = 1.0;
    // The rate is stored whatever iOk says, and is 1.0 if the reply has none.
    if (g_pNetwork) g_pNetwork->m_dExchangeRate = rate;
    CString msg;
    if (Text("sMsg", &msg)) {
      message = msg;
      messageId = 0;
    }
    CString conn;
    int dollars = 0, cents = 0, balance = 0;
    Int("iAmount", &dollars);
    Int("iCents", &cents);
    // A balance that does not fit is a bad reply: the player is not logged in on it.
    const bool fits = tavrin::BalanceInCents(dollars, cents, &balance);
    // This comes after sMsg is read, so the bad-reply text replaces even a welcome from the
    // casino.
    if (ok == 1 && !fits) {
      message = PackText(10013);
      messageId = 10013;
    }
    // g_pNetwork needs no test inside, because Text returns false without it.
    if (ok == 1 && fits && Text("sConn", &conn)) {
      good = true;
      g_pNetwork->SetConnID(&conn);
      g_pNetwork->UpdateConnectionTime();
      // A relogin succeeds silently, dropping any greeting.
      if (f.relogin) message.Empty();
      int status = 0;
      // haveCardStatus lets the caller tell a status of 0 from one that was not sent.
      if (Int("iCcstatus", &status)) {
        r.haveCardStatus = true;
        r.cardStatus = status;
      }
      r.balance = balance;
      // For this run only: never written to the registry.
      if (g_pSettings) g_pSettings->SetSetting(("User_" + f.user).c_str(), "Pass", f.password.c_str(), 1);
      ChatLogin(f.user);
    }
  }
  if (good) {
    o.end = true;
    o.result = 1;
    r.message = message;
    return r;
  }
  o.clearPassword = true;
  o.box = Show(messageId, message, 10023, kWarning);
  return r;
}

// Blanks the last user's remembered password, so RememberedPassword has nothing to offer for that
// name, then logs in to chat with an empty name.
void CancelLogIn() {
  if (g_pSettings) {
    CString last;
    g_pSettings->GetSetting("Misc", "LastUser", last);
    g_pSettings->SetSetting(("User_" + last).c_str(), "Pass", "", 1);
  }
  ChatLogin(CString());
}

// ---- New user.

CString NewUserFilter(const CString& typed, int* caret) {
  const std::string& s = typed.str();
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    // Plain ranges keep the test independent of the locale, so accented letters do not count.
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    // The first character must be a letter or digit; "-" and "_" are allowed after it. "ab-c d" is
    // cut to "ab-c" with caret 4, and "-ab" to nothing with caret 0.
    if (!alnum && !(i > 0 && (c == '-' || c == '_'))) {
      if (caret) *caret = int(i);
      return CString(s.substr(0, i));
    }
  }
  if (caret) *caret = -1;
  return typed;
}

CString NewUserQuery(const NewUserFields& f) {
  CString pwd = f.password;
  // EncodeString changes its argument, so it works on a copy and the caller's fields stay as
  // typed.
  if (g_pNetwork) g_pNetwork->EncodeString(&pwd);
  return "newuser&sUsername=" + f.user + "&cPwd=" + pwd + "&sEmail=" + f.email;
}

// The checks run in order and the first to fail picks the message: a name under 2 characters,
// differing passwords, a password under 6, then characters that break the query.
Outcome CreateUser(const NewUserFields& f, CString* message) {
  if (f.user.GetLength() < 2) return Refuse(10059, 10016, kWarning);
  if (f.password != f.again) return Refuse(10060, 10016, kWarning);
  if (f.password.GetLength() < 6) return Refuse(10061, 10016, kWarning);
  if (BreaksQuery(f.user) || BreaksQuery(f.password) || BreaksQuery(f.email))
    return Refuse(kTextBreaksQuery, 10016, kWarning);
  Outcome o;
  o.sent = true;
  CString msg = PackText(10062);
  UINT msgId = 10062;
  int ok = -1;
  if (Query(NewUserQuery(f)) && Int("iOk", &ok)) {
    if (ok == 1) {
      msg.Empty();
      msgId = 0;
    }
    CString server;
    // The casino's own words replace the local text on success and refusal alike.
    if (Text("sMsg", &server)) {
      msg = server;
      msgId = 0;
    }
    if (ok == 1) {
      o.end = true;
      o.result = 1;
      if (message) *message = msg;
      return o;
    }
  }
  // A refusal that carries an empty sMsg shows no box; the dialog just stays open.
  if (!msg.IsEmpty()) o.box = Show(msgId, msg, 10016, kWarning);
  return o;
}

// ---- Statement.

CString StatementQuery(const CString& user, const CString& password) {
  return "statement&sUsername=" + user + "&cPwd=" + password;
}

Outcome AskStatement(const CString& user, const CString& password, CString* message) {
  if (user.IsEmpty() || password.IsEmpty()) return Refuse(205, 10016, kWarning);
  if (BreaksQuery(user) || BreaksQuery(password)) return Refuse(kTextBreaksQuery, 10016, kWarning);
  Outcome o;
  o.sent = true;
  // Text 207 is used when no answer comes or the answer has no sMsg.
  CString msg = PackText(207);
  UINT msgId = 207;
  int ok = -1;
  if (Query(StatementQuery(user, password)) && Int("iOk", &ok)) {
    CString server;
    if (Text("sMsg", &server)) {
      msg = server;
      msgId = 0;
    }
    if (ok == 1) {
      o.end = true;
      o.result = 1;
      if (message) *message = msg;
      // A granted statement also logs the player in to chat, as LogIn does.
      ChatLogin(user);
      return o;
    }
  }
  o.clearPassword = true;
  o.box = Show(msgId, msg, 208, kWarning);
  return o;
}

// ---- Options.

int OptionsModule(CString* section, CString* savedTitle) {
  const int id = g_pIdentity ? g_pIdentity->GetModuleID() : 9999;
  *section = CString("App_") + (g_pIdentity ? g_pIdentity->GetModuleName() : "");
  savedTitle->Empty();
  if (g_pSettings) g_pSettings->GetSetting(section->c_str(), "Music", *savedTitle);
  return id;
}

OptionsState OptionsInit(int moduleId, const CString& savedTitle) {
  OptionsState s;
  CClientMultimedia* mm = g_pMultimedia;
  s.sound = mm ? mm->SoundEnabled() : 0;
  s.music = 1;
  CString title;
  // Titles are numbered from 0 and read until one is missing. Testing mm in the condition leaves
  // the list empty when there is no sound object.
  for (int i = 0; mm && mm->GetMidiTitle(i, title); ++i) s.titles.push_back(title);
  CString current;
  const int playing = mm ? mm->GetCurrentMidi() : -1;
  // The playing piece is looked up by title, ignoring case, to find its place in the list.
  if (playing >= 0 && mm->GetMidiTitle(playing, current))
    for (std::size_t i = 0; i < s.titles.size(); ++i)
      if (s.titles[i].CompareNoCase(current) == 0) {
        s.selection = int(i);
        break;
      }
  // With nothing playing, or a title not in the list, the dialog opens with music off and the list
  // disabled.
  if (s.selection < 0) {
    s.music = 0;
    s.listEnabled = false;
  }
  s.remembered = mm ? mm->GetDefaultMidi(moduleId, savedTitle.c_str()) : 0;
  return s;
}

void OptionsMusicClicked(OptionsState& s, int checked) {
  s.music = checked;
  if (!checked) {
    // The choice must be saved before it is cleared. With item 2 selected, unchecking remembers 2
    // and selects -1, and checking again brings 2 back.
    s.remembered = s.selection;
    s.selection = -1;
    s.listEnabled = false;
  } else {
    s.listEnabled = true;
    s.selection = s.remembered < 0 ? 0 : s.remembered;
    // A remembered place beyond the end of the list falls back to the first title, or to -1 if
    // there are none.
    if (s.selection >= int(s.titles.size())) s.selection = s.titles.empty() ? -1 : 0;
  }
}

void OptionsApply(const OptionsState& s, int moduleId, const CString& section) {
  if (g_pSettings) {
    g_pSettings->SetSetting("MMedia", "Sound", s.sound);
    g_pSettings->SetSetting("MMedia", "Music", s.music);
  }
  CClientMultimedia* mm = g_pMultimedia;
  if (mm) mm->EnableSound(s.sound);
  // The bounds test protects the index below. Music that is on with no valid selection is treated
  // like music off, and playback stops.
  if (s.music && s.selection >= 0 && s.selection < int(s.titles.size())) {
    const CString& title = s.titles[std::size_t(s.selection)];
    if (mm) mm->PlayGameMidi(moduleId, title.c_str());
    // The title goes under the module's own section, where OptionsModule looks for it next time.
    if (g_pSettings) g_pSettings->SetSetting(section.c_str(), "Music", title.c_str(), 0);
  } else if (mm) {
    mm->StopMidi();
  }
}

// ---- Contact.

CString ContactText(const CString& message) {
  // The message is rewritten instead of refused: "a=b&c;" becomes "a:b+c,". One character replaces
  // another, so the length checked in SendContact still holds.
  CString t = message;
  t.Replace('&', '+');
  t.Replace(';', ',');
  t.Replace('=', ':');
  return t;
}

CString ContactQuery(const CString& text, const CString& user) {
  return WithSession("contact&sMsg=" + text + "&sUsername=" + user);
}

ContactResult SendContact(const CString& message, const CString& user) {
  ContactResult r;
  if (message.IsEmpty()) {
    r.outcome = Refuse(10039, 10014, kInfo);
    return r;
  }
  // 1000 characters pass and 1001 are refused.
  if (message.GetLength() > 1000) {
    r.outcome = Refuse(10040, 10014, kInfo);
    return r;
  }
  Outcome& o = r.outcome;
  o.sent = true;
  int ok = -1;
  if (Query(ContactQuery(ContactText(message), user)) && Int("iOk", &ok)) {
    // Any answer ends the dialog; the caller shows what the casino said.
    CString msg;
    Text("sMsg", &msg);
    r.status = 1;
    // The casino's text comes first; without one, 10041 reports success and 10042 any other
    // answer.
    r.text = !msg.IsEmpty() ? msg : PackText(ok == 1 ? 10041 : 10042);
    o.end = true;
    o.result = 1;  // IDOK
    return r;
  }
  // With no usable answer the dialog stays open.
  o.box = ShowPack(10043, 10019, kInfo);
  return r;
}

CString ContactInformation() {
  const char* name = IdentityText(&CCIDObj::GetFullName);
  CString t;
  // The arguments must match the placeholders of text 10038 in number and order, so the two have
  // to be changed together.
  t.Format(10038, name, Address(0), Address(1), name);
  return t;
}

CString Copyright() { return IdentityText(&CCIDObj::GetCopyright); }

// ---- Tell a friend.

CString FriendIntroduction(const CString& user) {
  const char* name = IdentityText(&CCIDObj::GetFullName);
  CString t;
  t.Format(10085, name, name, user.c_str(), name);
  return t;
}

CString FriendOffer() {
  CString chips;
  // The offer is read from the reply kept by EstablishOutcome, not from the latest one.
  if (g_pNetwork) g_pNetwork->GetVariable("sFriend", &chips, g_pNetwork->GetSavedResponse());
  if (chips.IsEmpty()) chips = CString("3");  // a literal assigned here trips a false -Wrestrict of GCC 12
  const char* name = IdentityText(&CCIDObj::GetFullName);
  CString t;
  t.Format(10087, name, chips.c_str(), name);
  return t;
}

CString FriendQuery(const FriendFields& f, const CString& user) {
  CString q;
  // Seven placeholders take the seven values in this order; the first is the request's name.
  q.Format("%s&sName=%s&sEmail=%s&sToemail=%s&sSubject=%s&sMsg=%s&sUsername=%s", "saf", f.name.c_str(),
           f.email.c_str(), f.playerEmail.c_str(), f.subject.c_str(), f.message.c_str(), user.c_str());
  return WithSession(q);
}

Outcome SendFriend(const FriendFields& f, const CString& user) {
  // The message may be empty, but like the other fields it may not contain "&" or "=", which are
  // refused here instead of replaced as in ContactText.
  if (f.name.IsEmpty() || f.email.IsEmpty() || f.playerEmail.IsEmpty() || f.subject.IsEmpty())
    return Refuse(10088, 10016, kWarning);
  if (BreaksQuery(f.name) || BreaksQuery(f.email) || BreaksQuery(f.playerEmail) || BreaksQuery(f.subject) ||
      BreaksQuery(f.message))
    return Refuse(kTextBreaksQuery, 10016, kWarning);
  Outcome o;
  o.sent = true;
  // This text remains if the query fails, or if a refusal comes without an sMsg.
  CString show = PackText(10043);
  UINT showId = 10043;
  bool accepted = false;
  if (Query(FriendQuery(f, user))) {
    int ok = -1;
    if (Int("iOk", &ok) && ok == 1) {
      accepted = true;
      show.Empty();
      showId = 0;
    }
    CString msg;
    if (Text("sMsg", &msg)) {
      show = msg;
      showId = 0;
    }
  }
  // A box can accompany success here, as in EstablishOutcome, so a thank-you from the casino is
  // shown while the dialog ends. Success without an sMsg shows nothing.
  if (!show.IsEmpty()) o.box = Show(showId, show, 10014, kInfo);
  if (accepted) {
    o.end = true;
    o.result = 1;
  }
  return o;
}

}  // namespace accounts
