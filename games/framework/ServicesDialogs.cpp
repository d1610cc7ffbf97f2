// The account commands' dialogs from the client-services library, each opened without a
// parent: the control's caller brackets them for the container.
#include "games/framework/GameCtrl.h"
#include "services/ClientBuy.h"
#include "services/ClientCashout.h"
#include "services/ClientContact.h"
#include "services/ClientEstablish.h"
#include "services/ClientFriend.h"
#include "services/ClientLogin.h"
#include "services/ClientOptions.h"
#include "services/MsgBox.h"

namespace casino::framework {

// Fills the table with lambdas that capture nothing: each builds its dialog on the stack, runs it
// modally and hands back the result, so a dialog lives just for the one call and the returned
// table holds no window of its own. Pointers from the caller go straight to the dialog and must
// stay valid until the call returns.
AccountDialogs ClientServicesDialogs() {
  AccountDialogs d;
  d.establish = [] {
    CClientEstablish dlg(nullptr);
    return int(dlg.DoModal());
  };
  d.login = [](int* balanceCents, CString* user, CString* message, int* cardStatus, const char* letter,
               int reLogin) {
    CClientLogin dlg(nullptr);
    // A null letter becomes an empty string before the CString is built, so the dialog gets a
    // string either way; the other pointers pass through as they are.
    return int(dlg.DoModal(balanceCents, user, message, cardStatus, CString(letter ? letter : ""), reLogin));
  };
  d.buy = [](int* ones, int* fives, int* tens, int* cardStatus, CString* user) {
    CClientBuy dlg(nullptr);
    return dlg.DoModal(ones, fives, tens, cardStatus, user);
  };
  d.cashout = [](double dollars, CString* user) {
    CClientCashout dlg(nullptr);
    return dlg.DoModal(dollars, user);
  };
  d.options = [] {
    CClientOptions dlg(nullptr);
    return int(dlg.DoModal());
  };
  d.contact = [](CString* user, CString* message) {
    CClientContact dlg(nullptr);
    return int(dlg.DoModal(user, message));
  };
  d.friendDialog = [](CString* user) {
    CClientFriend dlg(nullptr);
    return int(dlg.DoModal(user));
  };
  d.message = [](const CString& text, const CString& caption, UINT flags) {
    CMsgBox box(nullptr);
    return int(box.DoModal(text, caption, flags));
  };
  return d;
}

}  // namespace casino::framework
