#pragma once
// What the account dialogs decide, without a window: the requests they send, what a reply
// does, what they store and what they show. The dialogs read their fields, call these and
// carry out the outcome; the shared objects are reached through the library's pointers.
#include <vector>

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "services/Export.h"

namespace accounts {

constexpr UINT kWarning = 0x30;  // MB_ICONEXCLAMATION, OK only
constexpr UINT kInfo = 0x40;     // MB_ICONINFORMATION, OK only
// Typed values that would hold "&" or "=" are refused with this text.
constexpr UINT kTextBreaksQuery = 10089;

// The pack's text, empty when it has none.
TAVRIN_API CString PackText(UINT id);

// A message box to show: a pack text (textId) or the server's text (textId 0).
struct Box {
  bool show = false;
  UINT textId = 0;
  CString text;
  UINT caption = 0;
  UINT flags = 0;
};

// What a confirming press decided.
struct Outcome {
  bool sent = false;       // a request went to the server
  bool end = false;        // the dialog ends with `result`
  int result = 0;
  bool clearPassword = false;
  Box box;
};

// A typed value holding "&" or "=" would add or replace a parameter of the query.
TAVRIN_API bool BreaksQuery(const CString& value);

// ---- Establish.
// After EstablishConnection gave `result`: the box, and the end on 0 (the reply is saved).
TAVRIN_API Outcome EstablishOutcome(int result);

// ---- Log-in.
struct LoginFields {
  CString user;
  CString password;
  CString letter;  // the game's letter: "B", "Vp", ...
  int type = -1;
  int relogin = 0;
};
struct LoginResult {
  Outcome outcome;
  CString message;   // for the caller after a good end
  int balance = 0;   // cents
  bool haveCardStatus = false;
  int cardStatus = 0;
};
// Cuts the name before its first byte of 128 or more; caret: where the cut is (-1 none).
TAVRIN_API CString LoginUserFilter(const CString& typed, int* caret);
TAVRIN_API CString LoginQuery(const LoginFields& f);
// The remembered password to offer, empty outside a live session or in re-login mode.
TAVRIN_API CString RememberedPassword(const CString& user, int relogin);
TAVRIN_API LoginResult LogIn(const LoginFields& f);
// Cancel: forgets the password of the last user and tells the chat program nobody is in.
TAVRIN_API void CancelLogIn();

// ---- New user.
struct NewUserFields {
  CString user;
  CString password;
  CString again;
  CString email;
};
// Letters and digits, and "-" and "_" after the first character.
TAVRIN_API CString NewUserFilter(const CString& typed, int* caret);
TAVRIN_API CString NewUserQuery(const NewUserFields& f);
// outcome, and the server's message for the caller.
TAVRIN_API Outcome CreateUser(const NewUserFields& f, CString* message);

// ---- Statement.
TAVRIN_API CString StatementQuery(const CString& user, const CString& password);
TAVRIN_API Outcome AskStatement(const CString& user, const CString& password, CString* message);

// ---- Options.
struct OptionsState {
  int sound = 1;
  int music = 1;
  std::vector<CString> titles;
  int selection = -1;       // list position, -1 none
  bool listEnabled = true;
  int remembered = 0;
};
// The module in front: its id, its settings section ("App_" + name) and the title saved there.
TAVRIN_API int OptionsModule(CString* section, CString* savedTitle);
TAVRIN_API OptionsState OptionsInit(int moduleId, const CString& savedTitle);
TAVRIN_API void OptionsMusicClicked(OptionsState& s, int checked);
// OK: the settings, the sound switch and the music.
TAVRIN_API void OptionsApply(const OptionsState& s, int moduleId, const CString& section);

// ---- Contact.
// "&" -> "+", ";" -> ",", "=" -> ":" so the text stays one parameter.
TAVRIN_API CString ContactText(const CString& message);
TAVRIN_API CString ContactQuery(const CString& text, const CString& user);
struct ContactResult {
  Outcome outcome;   // end with IDOK when the casino answered
  int status = 0;    // 1: answered (taken or refused; the text says which)
  CString text;      // for the caller
};
TAVRIN_API ContactResult SendContact(const CString& message, const CString& user);
// The information pane's text.
TAVRIN_API CString ContactInformation();
TAVRIN_API CString Copyright();

// ---- Tell a friend.
struct FriendFields {
  CString name;         // the friend's
  CString email;        // the friend's
  CString playerEmail;
  CString subject;
  CString message;
};
TAVRIN_API CString FriendIntroduction(const CString& user);
TAVRIN_API CString FriendOffer();
TAVRIN_API CString FriendQuery(const FriendFields& f, const CString& user);
TAVRIN_API Outcome SendFriend(const FriendFields& f, const CString& user);

}  // namespace accounts
