/*
 * Decides how chips are bought, paid for and cashed out, asking the server through Net and the
 * player through Ui, so it opens no window itself. A request is sent first and the reply's values
 * are read by name afterwards, so the order of the two matters. Purchase drives the buying as a
 * loop of states that runs the chooser, payment and re-login dialogs. The functions for those
 * dialogs check typed text before a request is built, because many fields enter the query
 * unencoded, and wipe requests that carry secrets once they are sent.
 */
#include "services/CashierLogic.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/base/Format.h"
#include "platform/base/Numbers.h"
#include "services/ClientNetwork.h"
#include "services/Reply.h"

namespace cashier {
namespace {

constexpr UINT kIdOk = 1;

std::string Num(long long v) { return std::to_string(v); }

CString Fixed2(double v) {
  std::string out;
  platform::base::Format(out, "%.2f", v);
  return CString(std::move(out));
}

// The amount in cents of a typed text, read as a number in the C form and truncated toward
// zero. A text that reads as no number ("nan", "inf") counts as 0; an amount beyond any limit
// ("1e20") is held at a bound far above the limits, a multiple of a dollar, so the checks below
// refuse it with the too-large text and no arithmetic overflows.
constexpr double kCentsBound = 1e15;
long long CentsOf(const CString& text) {
  const double c = platform::base::ReadDouble(text.view()) * 100.0;
  if (c >= kCentsBound) return (long long)kCentsBound;
  if (c <= -kCentsBound) return -(long long)kCentsBound;
  return (long long)c;
}

}  // namespace

Net::~Net() = default;
Ui::~Ui() = default;
PurchaseDialogs::~PurchaseDialogs() = default;

// Without a network object the query gives 0 and the reads below give false, so callers take the
// same path as when the server does not answer.
int ClientNet::Query(const CString& request) { return m_p ? m_p->DoQuery(request, 0) : 0; }
bool ClientNet::Int(const char* name, int* out) { return m_p && m_p->GetVariable(CString(name), out) != 0; }
bool ClientNet::Text(const char* name, CString* out) { return m_p && m_p->GetVariable(CString(name), out) != 0; }
CString ClientNet::ConnID() { return m_p ? *m_p->GetConnID() : CString(); }
void ClientNet::SetConnID(const CString& id) {
  CString copy = id;
  if (m_p) m_p->SetConnID(&copy);
}
void ClientNet::Touch() {
  if (m_p) m_p->UpdateConnectionTime();
}
CString ClientNet::Encode(const CString& text) {
  CString copy = text;
  if (m_p) m_p->EncodeString(&copy);
  return copy;
}
// With no network object the rate is 1.0, the value for which BuyMessage adds no rate text.
double ClientNet::Rate() { return m_p ? m_p->m_dExchangeRate : 1.0; }

// The pack's text is itself the format, so its placeholder must fit the argument: a string here, a
// double in the overload below.
CString Ui::Format(UINT id, const char* arg) {
  std::string out;
  platform::base::Format(out, Text(id).view(), arg ? arg : "");
  return CString(std::move(out));
}

CString Ui::Format(UINT id, double arg) {
  std::string out;
  platform::base::Format(out, Text(id).view(), arg);
  return CString(std::move(out));
}

// Stops at the first value holding a separator, so the player sees one box however many fields are
// wrong. Null pointers are skipped and the values are left as typed.
bool CheckTyped(Ui& ui, std::initializer_list<const CString*> values) {
  for (const CString* v : values)
    if (v && v->FindOneOf("&=") >= 0) {
      ui.Box(ui.Text(kTextSeparator), ui.Text(10016), kBoxExclamation);
      return false;
    }
  return true;
}

// The characters are overwritten first, since emptying a string need not clear the memory that
// held them.
void Wipe(CString& secret) {
  for (int i = 0; i < secret.GetLength(); ++i) secret.SetAt(i, '\0');
  secret.Empty();
}

// ---- chip purchase ----

int CountOf(const CString& text) {
  // Reading stops at the first character that is no digit, so "12x" gives 12 and an empty text
  // gives 0. The result is held to 0 to 999, the most SplitAmount gives for one kind of chip.
  long v = std::atol(text.c_str());
  return v < 0 ? 0 : v > 999 ? 999 : int(v);
}

// Splits dollars into chips of 10, 5 and 1 with at most 999 of each, so the ceiling is 999 x 16 =
// 15984. Once one kind is full the rest moves down: 15000 gives 999 tens and leaves 5010, which
// gives 999 fives and 15 ones. A negative amount becomes 0 without setting clamped.
Counts SplitAmount(int n, bool* clamped) {
  if (clamped) *clamped = n > 15984;
  if (n > 15984) n = 15984;
  if (n < 0) n = 0;
  Counts c;
  int rest;
  if (n > 9990) {
    c.tens = 999;
    rest = n - 9990;
  } else {
    c.tens = n / 10;
    rest = n % 10;
  }
  if (rest > 4995) {
    c.fives = 999;
    c.ones = rest - 4995;
  } else {
    c.fives = rest / 5;
    c.ones = rest % 5;
  }
  return c;
}

// Unlike SplitAmount this has no ceiling of 999 per kind. 47 gives 4 tens, 1 five and 2 ones.
Counts CountsFromDollars(int d) {
  if (d < 0) d = 0;
  return Counts{d / 10, (d % 10) / 5, d % 5};
}

// Moves one step away from pos, in the direction given by comparing it with buddy: buddy 7 and pos
// 5 give 4, buddy 3 and pos 5 give 6. Equal values give pos, and the way down stops at 0.
int SpinValue(int buddy, int pos) {
  const unsigned v = unsigned(buddy), p = unsigned(pos);
  if (v > p) return pos == 0 ? 0 : pos - 1;
  if (v < p) return pos + 1;
  return pos;
}

CString BuyMessage(Ui& ui, double rate) {
  CString m = ui.Text(10045);
  if (rate != 1.0) m += ui.Format(10082, rate);
  return m;
}

// Gives 1 when the caller can go on with the counts, 0 when the player gave up or the reply was 7,
// and -1 when there was no usable answer or a dialog failed. The amount is in whole dollars.
int Purchase(Net& net, Ui& ui, PurchaseDialogs& d, Counts* counts, int* cardStatus, const CString& player) {
  const int amount = 10 * counts->tens + 5 * counts->fives + counts->ones;
  int status = -1;
  CString message = ui.Text(10013);
  bool show = false;
  int ok = 0;
  // Every box and dialog of the purchase stands between Before and After; a new one must keep the
  // pair.
  auto box = [&](const CString& text, UINT caption, UINT flags) {
    d.Before();
    ui.Box(text, ui.Text(caption), flags);
    d.After();
  };

  if (!net.Query(CString("buy&sConn=" + net.ConnID().str() + "&iAmount=" + Num(amount))) || !net.Int("iOk", &ok) ||
      ok < 1 || ok > 7) {
    if (!message.IsEmpty()) box(message, 10016, kBoxStop);
    return -1;
  }
  // Remembers whether the reply had a text. Without one, message may still hold the failure text
  // set above, which must not appear after a success.
  show = net.Text("sMsg", &message);

  enum class Go { Relogin, Choose, After, Success } go;
  // Replies 1 and 7 are settled at once, 2 asks for a new log-in, and 3 to 6 lead to the payment
  // chooser.
  if (ok == 1 || ok == 7) go = Go::Success;
  else if (ok == 2) go = Go::Relogin;
  else go = Go::Choose;
  status = ok;
  int current = amount;
  int r = 0;

  for (;;) {
    if (go == Go::Relogin) {
      d.Before();
      const int rr = d.Relogin(player, double(amount), &message);
      d.After();
      if (rr < 0) return -1;
      if (rr == 0) return 0;
      // ReloginOk gives 2 for the replies 3 and 4: the log-in is over but a payment is still
      // needed. The chooser starts again from the amount first asked for.
      if (rr == 2) {
        status = 4;
        current = amount;
        go = Go::Choose;
      } else {
        status = 2;
        go = Go::Success;
      }
      continue;
    }
    if (go == Go::Choose) {
      d.Before();
      // The chooser can change current; the value is kept when the loop comes back here, and After
      // compares it with the first amount.
      const int m = d.Method(&current);
      d.After();
      if (m == 0 || m == 2) return 0;
      CString mask;
      net.Text("sCc", &mask);
      if (m == 1014) {
        d.Before();
        r = d.ECheck(player, &current, &message, cardStatus);
        d.After();
        // The emptied message also keeps Success from showing a box when After turns the status
        // into 7.
        if (r == 1) {
          status = 8;
          message.Empty();
        }
        go = Go::After;
      } else if (m == 1035 || m == 1036) {
        const CString q("buy&sConn=" + net.ConnID().str() + "&iAmount=" + Num(current) +
                        "&iMethod=" + (m == 1035 ? "10" : "11"));
        if (!net.Query(q) || !net.Int("iOk", &ok)) {
          box(ui.Text(10013), 10016, kBoxStop);
          return -1;
        }
        show = net.Text("sMsg", &message);
        if (ok == 2) {
          status = 2;
          go = Go::Relogin;
        } else if (ok == 1) {
          status = 1;
          r = 1;
          go = Go::After;
        } else {
          // go stays at Choose, so any other reply opens the chooser again.
          status = 1;
        }
      } else if (m == 1004 || m == 1005 || m == 1006 || m == 1008 || m == 1013) {
        d.Before();
        r = d.CCard(player, &current, &message, cardStatus, m, mask);
        d.After();
        if (r == 1) {
          status = 8;
          message.Empty();
        }
        go = Go::After;
      } else {
        // A result the purchase has no payment for (the chooser could not run): nothing bought.
        return 0;
      }
      continue;
    }
    if (go == Go::After) {
      // r is the payment dialog's result: below 0 it failed and 0 means nothing was paid. Only a
      // positive value reaches Success.
      if (r < 0) return -1;
      if (r == 0) return 0;
      int last = 0;
      if (net.Int("iOk", &last) && last == 7) status = 7;
      // The counts follow the amount picked in the chooser. An iAmount from the server, read in
      // Success, replaces them once more.
      if (current != amount) *counts = CountsFromDollars(current);
      go = Go::Success;
      continue;
    }
    // Success.
    if (status == 1 || status == 7 || status == 8) net.Touch();
    int cents = 0;
    // Chips are never counted from a negative amount.
    if (net.Int("iAmount", &cents) && cents >= 0) *counts = CountsFromDollars(cents / 100);
    if ((status == 1 || status == 7) && show && !message.IsEmpty()) box(message, 10014, kBoxInformation);
    return status == 7 ? 0 : 1;
  }
}

// ---- payment-method chooser ----

Offers ReadOffers(Net& net) {
  Offers o;
  CString cc;
  int v[5] = {};
  // All six values must be readable. If one is missing, the offers go back with read unset and
  // nothing filled in.
  if (!net.Text("sCc", &cc) || !net.Int("iCheck", &v[0]) || !net.Int("iWire", &v[1]) || !net.Int("iWest", &v[2]) ||
      !net.Int("iWestcc", &v[3]) || !net.Int("iEcheck", &v[4]))
    return o;
  o.read = true;
  o.disabled[0] = cc.CompareNoCase("0000") == 0;
  // Index 0 belongs to the card mask, so the five flags are stored one place further on; a flag of
  // 0 disables its method.
  for (int i = 0; i < 5; ++i) o.disabled[i + 1] = v[i] == 0;
  CString cc2, link;
  if (net.Text("sMethodcc", &cc2) && !cc2.IsEmpty()) {
    o.offer1 = cc2;
    o.method1035 = 10;
  }
  if (net.Text("sMethodlink", &link) && !link.IsEmpty()) {
    if (o.method1035 > 0) {
      o.offer2 = link;
      o.method1036 = 11;
    } else {
      o.offer1 = link;
      o.method1035 = 11;
    }
  }
  return o;
}

CString ChooserMessage(Net& net, Ui& ui) {
  CString m;
  if (!net.Text("sMsgmain", &m)) m = ui.Text(10077).Left(1023);
  return m;
}

// A nonzero cents flag allows amounts in steps of 25 cents, while 0 means whole dollars. Each
// correction goes into *text, and written is called before the box opens or the check returns, so
// the caller can bring its field up to date first. False means the amount was not accepted, though
// the text may have changed.
bool CheckChooserAmount(Ui& ui, CString* text, int cents, const std::function<void()>& written) {
  auto write = [&] {
    if (written) written();
  };
  long long c = CentsOf(*text);
  // "12.50" becomes 1200 cents and the text "12", and the player has to agree to the new amount
  // before the limits are checked.
  if (!cents && c % 100 != 0) {
    c -= c % 100;
    *text = CString(Num(c / 100));
    write();
    // Only OK goes on: Cancel and the close box refuse.
    if (ui.Box(ui.Format(10076, double(c) * 0.01), ui.Text(10014), kBoxOkCancel | kBoxExclamation) != kIdOk)
      return false;
  }
  const bool small = cents ? c <= 0 : c <= 99;
  // The whole-dollar limit of 1598400 cents is the 15984 dollars that SplitAmount can hold.
  const bool large = cents ? c > 624375 : c > 1598400;
  if (small) {
    ui.Box(ui.Text(10072), ui.Text(10016), kBoxExclamation);
    if (cents) *text = "0";
    write();
    return false;
  }
  if (large) {
    ui.Box(ui.Format(10073, cents ? "$6243.75" : "$15984"), ui.Text(10016), kBoxExclamation);
    *text = cents ? "6243.75" : "15984";
    write();
    return false;
  }
  // Rounds up to the next quarter: 1030 has a remainder of 5, so 20 is added and the text becomes
  // "10.50". The limit 624375 is itself a multiple of 25, so rounding cannot pass it.
  if (cents && c % 25 != 0) {
    c += 25 - c % 25;
    *text = Fixed2(double(c) * 0.01);
    write();
    if (ui.Box(ui.Format(10076, double(c) * 0.01), ui.Text(10014), kBoxOkCancel | kBoxExclamation) != kIdOk)
      return false;
  }
  return true;
}

// The unit of the result depends on the flag: dollars without cents, cents with it. TextOfAmount
// needs the same flag to turn the number back, as 1025 gives "10.25" with it and "1025" without.
// Cents outside the range of an int are held at its ends.
int AmountOfText(const CString& text, int cents) {
  if (!cents) return platform::base::ReadInt(text.view());
  const long long c = CentsOf(text);
  return c > INT_MAX ? INT_MAX : c < INT_MIN ? INT_MIN : int(c);
}

CString TextOfAmount(int amount, int cents) { return cents ? Fixed2(amount * 0.01) : CString(Num(amount)); }

// ---- card and cheque payment ----

Kind KindOfButton(int button) {
  switch (button) {
    case 1006: return Kind::Card;
    case 1008: return Kind::Check;
    case 1004: return Kind::Wire;
    case 1005: return Kind::West;
    case 1013: return Kind::WestCard;
    default: return Kind::None;
  }
}

std::vector<int> CardTypes(const CString& mask) {
  // The zeros keep the seven reads below inside the string when the mask is short or empty. The
  // first character stands for type 1, so "0101" gives types 2 and 4.
  const CString m = mask + "00000000000000000000";
  std::vector<int> out;
  for (int i = 0; i < 7; ++i)
    if (m[i] == '1') out.push_back(i + 1);
  return out;
}

int CardPicture(int type) {
  static const int kPictures[8] = {0, 229, 231, 228, 232, 1053, 1054, 1055};
  return type >= 1 && type <= 7 ? kPictures[type] : 0;
}

CString CountryOf(const CString& language, bool cheque) {
  static const char* const kTable[][2] = {
      {"DEU", "Germany"}, {"DUT", "Netherlands"}, {"FRE", "France"}, {"ITA", "Italy"},
      {"POR", "Portugal"}, {"SPA", "Spain"},      {"SWE", "Sweden"}, {"JAP", "Japan"},
      {"CHT", "Taiwan, Republic of China"},       {"KOR", "Korea, Republic of"}};
  // The order of the table matters: a cheque looks at the first eight rows only, so the last two
  // languages give no country there. New rows must keep that split.
  const int rows = cheque ? 8 : 10;
  for (int i = 0; i < rows; ++i)
    if (language.CompareNoCase(kTable[i][0]) == 0) return kTable[i][1];
  return CString();
}

const std::vector<const char*>& Countries() {
  static const std::vector<const char*> k = {
      "Australia", "Austria", "Belgium", "Canada", "Denmark", "Finland", "France", "Germany", "Greece",
      "Ireland", "Italy", "Japan", "Korea, Republic of", "Luxembourg", "Netherlands", "New Zealand", "Norway",
      "Portugal", "Spain", "Sweden", "Switzerland", "Taiwan, Republic of China", "United Kingdom",
      "United States"};
  return k;
}

const std::vector<const char*>& CardNames() {
  static const std::vector<const char*> k = {"Classic card", "Gold card", "Platinum card", "Business card",
                                             "Debit card", "Prepaid card", "Store card"};
  return k;
}

void Page2Groups(Net& net, bool groups[5]) {
  static const char* const kNames[5] = {"iADDRESS", "iEMAIL", "iPHONE", "iDOB", "iMOTHER"};
  for (int i = 0; i < 5; ++i) {
    int v = 0;
    // Only the presence of the variable counts; its value is not looked at, so a group sent as 0
    // is still on.
    groups[i] = net.Int(kNames[i], &v);
  }
}

void OpenPayment(Net& net, Payment* p) {
  // The reference goes back with the payment: only a token is taken.
  CString reference;
  if (net.Text("sRefnum", &reference) && tavrin::IsServerToken(reference.view())) p->reference = reference;
  int second = 0;
  // Here too presence decides. A pending payment makes the next accepted OK in PaymentOk show the
  // second page instead of sending.
  p->pending = net.Int("iSecond", &second) ? 1 : 0;
}

CString OpeningPane(Net& net, Ui& ui, Kind kind) {
  CString pane;
  // A missing text falls back to the pack for a card only; for the other kinds the pane stays as
  // the failed read left it.
  if (!net.Text(("sMsg" + Num(int(kind))).c_str(), &pane) && kind == Kind::Card) pane = ui.Text(10067);
  return pane;
}

namespace {

// The amount step of the card and cheque dialogs. True: accepted.
bool CheckPaymentAmount(Ui& ui, CString* text, int cents, bool cheque) {
  // Kept because the whole-dollar step below overwrites *text; a cheque over that limit gets back
  // what was typed.
  const CString typed = *text;
  long long c = CentsOf(*text);
  // Unlike CheckChooserAmount, this drops the cents without asking: "12.50" goes on as "12".
  if (!cents) {
    c -= c % 100;
    *text = CString(Num(c / 100));
  }
  const bool small = cents ? c <= 0 : c <= 99;
  const bool large = cents ? c > 624375 : c > 1598400;
  if (small) {
    ui.Box(ui.Text(10072), ui.Text(10016), kBoxExclamation);
    if (cents) *text = "0";
    return false;
  }
  if (large) {
    ui.Box(ui.Format(10073, cents ? "$6243.75" : "$15984"), ui.Text(10016), kBoxExclamation);
    if (!cheque) *text = cents ? "6243.75" : "15984";
    else *text = cents ? CString("625.00") : typed;
    return false;
  }
  if (cents && c % 25 != 0) {
    c += 25 - c % 25;
    *text = Fixed2(double(c) * 0.01);
    if (ui.Box(ui.Format(10076, double(c) * 0.01), ui.Text(10014), kBoxOkCancel | kBoxExclamation) != kIdOk)
      return false;
  }
  return true;
}

CString Refuse(Ui& ui, UINT text) {
  ui.Box(ui.Text(text), ui.Text(10016), kBoxExclamation);
  return CString();
}

}  // namespace

// Only the number and the expiry date are encoded. The other typed fields go in as they are, so
// CheckTyped must have passed them first. The amount comes from p.accepted, not from the field,
// and the card type is 0 for every kind but Card.
CString CardRequest(Net& net, const Payment& p, const PaymentFields& f) {
  const int kind = int(p.kind);
  std::string q = "credit&cCcnumber=" + net.Encode(f.number).str() + "&sUsername=" + p.player.str() +
                  "&sName=" + f.name.str() + "&cExpdate=" + net.Encode(f.month + "-" + f.year).str() +
                  "&iMethod=" + Num(kind) + "&sAddress=" + f.address.str() + "&sCity=" + f.city.str() +
                  "&sState=" + f.state.str() + "&sCountry=" + f.country.str() + "&sZip=" + f.zip.str() +
                  "&iType=" + Num(p.kind == Kind::Card ? f.cardType : 0) + "&iAmount=" + p.accepted.str() +
                  "&sEmail=" + f.email.str() + "&sPhone=" + f.phone.str() + "&sDob=" + f.dob.str() +
                  "&sMother=" + f.mother.str() + "&sRefnum=" + p.reference.str();
  // The session goes too, so the server can check that the payer is the player.
  q += "&sConn=" + net.ConnID().str();
  return CString(std::move(q));
}

// The number, account and cheque number are encoded; the rest relies on CheckTyped as in
// CardRequest. The method is fixed at 5.
CString ChequeRequest(Net& net, const Payment& p, const PaymentFields& f) {
  std::string q = "credit&cCcnumber=" + net.Encode(f.number).str() + "&cAcctnum=" + net.Encode(f.account).str() +
                  "&cChecknum=" + net.Encode(f.cheque).str() + "&iMethod=5&sUsername=" + p.player.str() +
                  "&sName=" + f.name.str() + "&sAddress=" + f.address.str() + "&sCity=" + f.city.str() +
                  "&sState=" + f.state.str() + "&sCountry=" + f.country.str() + "&sZip=" + f.zip.str() +
                  "&iAmount=" + p.accepted.str() + "&sEmail=" + f.email.str() + "&sPhone=" + f.phone.str() +
                  "&sDob=" + f.dob.str() + "&sMother=" + f.mother.str() + "&sRefnum=" + p.reference.str() +
                  "&sBank=" + f.bank.str();
  q += "&sConn=" + net.ConnID().str();
  return CString(std::move(q));
}

// Handles one press of OK. Fields are checked in order and the first fault ends the press with a
// default Outcome and nothing sent. An accepted press either moves to the second page or sends the
// request, and the reply decides whether the dialog ends or which page comes next.
Outcome PaymentOk(Net& net, Ui& ui, Payment* p, PaymentFields* f) {
  const bool cheque = p->kind == Kind::ECheck;
  if (p->kind == Kind::Card) {
    if (f->cardType <= 0) return (Refuse(ui, 10067), Outcome{});
    // A month that is no number reads as 0 and is refused with the same text as 13; both clear the
    // field.
    const int month = std::atoi(f->month.c_str());
    if (f->month.IsEmpty() || month < 1 || month > 12) {
      Refuse(ui, 10068);
      f->month.Empty();
      return Outcome{};
    }
    if (f->year.IsEmpty()) return (Refuse(ui, 10069), Outcome{});
    if (f->number.IsEmpty()) return (Refuse(ui, 10071), Outcome{});
  }
  if (f->name.IsEmpty()) return (Refuse(ui, 10070), Outcome{});
  // Covers the fields of both request builders, whatever the kind, since both put typed text
  // straight into the query.
  if (!CheckTyped(ui, {&f->address, &f->number, &f->city, &f->year, &f->name, &f->state, &f->zip, &f->country,
                       &f->month, &f->amount, &f->dob, &f->email, &f->mother, &f->phone, &f->bank, &f->account,
                       &f->cheque}))
    return Outcome{};
  if (!CheckPaymentAmount(ui, &f->amount, p->cents, cheque)) return Outcome{};
  // Taken after the amount step, so the request carries the corrected text, such as "10.50" for a
  // typed "10.30".
  p->accepted = f->amount;
  const int kind = int(p->kind);
  const std::string second = "sSmsg" + Num(kind);
  // The first accepted press only shows the second page, with the server's text or one naming the
  // amount. Clearing pending lets the next press send.
  if (p->pending) {
    if (!net.Text(second.c_str(), &p->pane)) p->pane = ui.Format(10074, p->accepted.c_str());
    p->pending = 0;
    return Outcome{Step::ToPage2};
  }
  CString request = cheque ? ChequeRequest(net, *p, *f) : CardRequest(net, *p, *f);
  const int sent = net.Query(request);
  // Wiped before the reply is looked at, so no return below can leave the card details in this
  // string.
  Wipe(request);
  int ok = 0;
  if (!sent || !net.Int("iOk", &ok)) {
    ui.Box(ui.Text(10013), ui.Text(10016), kBoxStop);
    return Outcome{Step::End, -1};
  }
  if (ok == 1 || ok == 7) {
    CString conn, msg;
    // The new connection must be in place before its time is updated.
    if (net.Text("sConn", &conn)) {
      net.SetConnID(conn);
      net.Touch();
    }
    if (net.Text("sMsg", &msg) && !msg.IsEmpty()) ui.Box(msg, ui.Text(10014), kBoxInformation);
    return Outcome{Step::End, 1};
  }
  int repeat = 1;
  // A reply that does not say how to repeat counts as 1.
  if (!net.Int("iRepeat", &repeat)) repeat = 1;
  // Both values go back to the first page. With 0 the payment is pending again, so the second page
  // is shown once more before sending; with 1 the next accepted press sends at once. Any other
  // value leads to the second page.
  if (repeat == 0 || repeat == 1) {
    CString msg;
    const bool have = net.Text(("sMsg" + Num(kind)).c_str(), &msg);
    // A cheque keeps its old pane when the server sends no text; the other kinds replace it. The
    // number is wiped for all, with the account and cheque number or the card's year, so they must
    // be typed again.
    if (cheque) {
      if (have) p->pane = msg;
      Wipe(f->account);
      Wipe(f->cheque);
    } else {
      p->pane = have ? msg : p->kind == Kind::Card ? ui.Text(10067) : CString();
      Wipe(f->year);
    }
    Wipe(f->number);
    p->pending = repeat == 0 ? 1 : 0;
    return Outcome{Step::Page1};
  }
  if (!net.Text(second.c_str(), &p->pane)) p->pane = ui.Format(10074, p->accepted.c_str());
  p->pending = 0;
  return Outcome{Step::Page2};
}

// ---- re-login ----

int ReloginOk(Net& net, Ui& ui, Relogin* r) {
  // The password goes as it stands, as at the log-in, so it matches the one the account has.
  if (!CheckTyped(ui, {&r->user, &r->password, &r->amount})) return 0;
  CString request("buy&sUsername=" + r->user.str() + "&cPwd=" + net.Encode(r->password).str() +
                  "&iAmount=" + r->amount.str());
  const int sent = net.Query(request);
  Wipe(request);
  int ok = 0;
  if (!sent || !net.Int("iOk", &ok)) {
    ui.Box(ui.Text(10013), ui.Text(10016), kBoxStop);
    return -1;
  }
  CString msg;
  const bool haveMsg = net.Text("sMsg", &msg) && !msg.IsEmpty();
  // Success gives 1, and the password is wiped because the connection now stands for the log-in.
  // Further down, 0 keeps the dialog open for another try and 2 hands over to the payment chooser.
  if (ok == 1) {
    CString conn;
    if (net.Text("sConn", &conn)) {
      net.SetConnID(conn);
      net.Touch();
    }
    if (haveMsg) ui.Box(msg, ui.Text(10014), kBoxInformation);
    r->message.Empty();
    Wipe(r->password);
    return 1;
  }
  if (haveMsg) r->message = msg;
  // These two wipe the password and leave for the chooser. Of the remaining replies, 6 alone keeps
  // the password for the next try.
  if (ok == 3 || ok == 4) {
    Wipe(r->password);
    return 2;
  }
  // The name stays whatever the reply: it cannot be typed again here.
  if (ok != 6) Wipe(r->password);
  return 0;
}

// ---- cash-out ----

CString CashoutFilter(const CString& text) {
  // Signs, currency marks and grouping commas fall away, so "$1,250.50" becomes "1250.50".
  // Repeated points are kept; the number is then read up to the second one.
  std::string out;
  for (char c : text.str())
    if ((c >= '0' && c <= '9') || c == '.') out += c;
  return CString(std::move(out));
}

CString RateLine(Ui& ui, double rate, int site) {
  std::string format = ui.Text(10082).str();
  if (site == 2) {
    // Changes the first "2" of the format, which turns a "%.2f" there into "%.0f" and shows the
    // rate without decimals.
    const std::size_t two = format.find('2');
    if (two != std::string::npos) format[two] = '0';
  }
  std::string out;
  platform::base::Format(out, format, rate);
  // Leaves out the first two characters of the text; the length check keeps a shorter text from
  // being cut wrongly and gives an empty one.
  return CString(out.size() > 2 ? out.substr(2) : std::string());
}

CashoutCheck CheckCashout(CString* text, double balance) {
  // The comparison is written as !(a > 0) so that a value that is no number is refused along with
  // zero and negatives. Too much is replaced by the balance, and Stay makes the player press
  // again.
  const double a = std::atof(text->c_str());
  if (!text->IsEmpty() && (!(a > 0) || a > balance)) {
    *text = Fixed2(balance);
    return CashoutCheck::Stay;
  }
  const long long c = (long long)(a * 100.0);
  // Rounds down, where the purchase rounds up, so the amount cannot rise above the balance:
  // "10.30" is 1030 cents, loses 5 and becomes "10.25".
  if (c % 25 != 0) {
    *text = Fixed2(double(c - c % 25) * 0.01);
    return CashoutCheck::Stay;
  }
  return CashoutCheck::Send;
}

namespace {

int CashoutReply(Net& net, Ui& ui, const CString& request) {
  int result = 0;
  // This text stands for a missing answer or a refusal without a reason. A success clears it, and
  // the server's own text replaces it in either case; an empty one means no box. The result is 1
  // only for the reply 1.
  CString message = ui.Text(10018);
  if (net.Query(request)) {
    int ok = 0;
    if (net.Int("iOk", &ok) && ok == 1) {
      result = 1;
      message.Empty();
    }
    CString msg;
    if (net.Text("sMsg", &msg)) message = msg;
  }
  if (!message.IsEmpty()) ui.Box(message, ui.Text(10014), kBoxInformation);
  return result;
}

}  // namespace

int CashoutStage0(Net& net, Ui& ui, const CString& text, const CString& player) {
  // The amount is read again and sent with two decimals, so "12.5" goes out as "12.50".
  const double a = std::atof(text.c_str());
  return CashoutReply(net, ui,
                      CString("cashout&iStage=0&sUsername=" + player.str() + "&iAmount=" + Fixed2(a).str() +
                              "&sConn=" + net.ConnID().str()));
}

int Cashout(Net& net, Ui& ui, const CString& text, const CString& player, int site,
            const std::function<int()>& second) {
  const int result = CashoutStage0(net, ui, text, player);
  // A refused first stage leaves nothing for the payout details to confirm.
  if (site == 2 && result == 1 && second) return second();
  return result;
}

void ReadPayout(Net& net, PayoutLines* p) {
  for (int i = 0; i < 5; ++i) net.Text(("sX" + Num(i + 1)).c_str(), &p->line[i]);
  // Set first, so a reply without the flag counts as 0 and CashoutStage1 asks for all five lines.
  p->check = 0;
  net.Int("iCheck", &p->check);
}

int CashoutStage1(Net& net, Ui& ui, const PayoutLines& p, const CString& player) {
  // With check at 1 the lines may be empty. Otherwise one empty line gives a beep and -1, which
  // tells the caller that nothing was sent, apart from the 0 of a refused request.
  if (p.check != 1)
    for (const CString& l : p.line)
      if (l.IsEmpty()) {
        ui.Beep();
        return -1;
      }
  if (!CheckTyped(ui, {&p.line[0], &p.line[1], &p.line[2], &p.line[3], &p.line[4], &p.amount})) return -1;
  std::string q = "cashout&iStage=1&sUsername=" + player.str() + "&iAmount=" + p.amount.str();
  // The names count from 1 as in ReadPayout, so line[0] goes back as sX1.
  for (int i = 0; i < 5; ++i) q += "&sX" + Num(i + 1) + "=" + p.line[i].str();
  q += "&iCheck=" + Num(p.check) + "&sConn=" + net.ConnID().str();
  CString request(std::move(q));
  const int r = CashoutReply(net, ui, request);
  Wipe(request);
  return r;
}

}  // namespace cashier
