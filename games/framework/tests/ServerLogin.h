#pragma once
// A log-in dialog for in-process tests: logs "ann" in on the test's server through the
// network client, as the real dialog does once the player pressed Log In.
#include <functional>

#include "games/framework/GameCtrl.h"
#include "services/ClientNetwork.h"

namespace fwtest {

// `counter`, when given, counts the log-ins asked for.
inline auto ServerLogin(CClientNetwork* net, int* counter = nullptr) {
  return [net, counter](int* balanceCents, CString* user, CString*, int*, const char*, int) {
    if (counter) ++*counter;
    if (net->DoQuery("open&sUsername=ann&cPwd=secret1&iBtype=-1", 0) != 1) return 0;
    int ok = 0, dollars = 0, cents = 0;
    CString conn;
    if (!net->GetVariable("iOk", &ok) || ok != 1 || !net->GetVariable("sConn", &conn)) return 0;
    net->GetVariable("iAmount", &dollars);
    net->GetVariable("iCents", &cents);
    if (dollars < 0 || dollars > casino::framework::kMaxReplyCents / 100 || cents < 0 || cents > 99) return 0;
    net->SetConnID(&conn);
    *balanceCents = dollars * 100 + cents;
    *user = "ann";
    return 1;
  };
}

}  // namespace fwtest
