#pragma once
// The cashier's decisions without a window: chip splits, amount checks, what the chooser
// offers, the card list, the requests and how each reply is answered, and the purchase
// loop driven by the server's replies. The dialogs only move texts between these and
// their controls.
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "services/Export.h"

class CClientNetwork;

namespace cashier {

// Message-box flags the cashier uses.
constexpr UINT kBoxStop = 0x10;         // MB_ICONHAND
constexpr UINT kBoxExclamation = 0x30;  // MB_ICONEXCLAMATION
constexpr UINT kBoxInformation = 0x40;  // MB_ICONINFORMATION
constexpr UINT kBoxOkCancel = 0x01;     // MB_OKCANCEL
// Text of the refusal of a typed "&" or "=" (they would split the request).
constexpr UINT kTextSeparator = 10190;

// What the cashier needs of the network object.
class TAVRIN_API Net {
 public:
  virtual ~Net();
  virtual int Query(const CString& request) = 0;  // synchronous DoQuery: 1 answered
  virtual bool Int(const char* name, int* out) = 0;
  virtual bool Text(const char* name, CString* out) = 0;
  virtual CString ConnID() = 0;
  virtual void SetConnID(const CString& id) = 0;
  virtual void Touch() = 0;  // UpdateConnectionTime
  virtual CString Encode(const CString& text) = 0;  // EncodeString
  virtual double Rate() = 0;                         // the chip exchange rate
};

// The one the process has (g_pNetwork).
class TAVRIN_API ClientNet : public Net {
 public:
  explicit ClientNet(CClientNetwork* network) : m_p(network) {}
  int Query(const CString& request) override;
  bool Int(const char* name, int* out) override;
  bool Text(const char* name, CString* out) override;
  CString ConnID() override;
  void SetConnID(const CString& id) override;
  void Touch() override;
  CString Encode(const CString& text) override;
  double Rate() override;

 private:
  CClientNetwork* m_p;
};

// Boxes and texts.
class TAVRIN_API Ui {
 public:
  virtual ~Ui();
  virtual int Box(const CString& text, const CString& caption, UINT flags) = 0;
  virtual CString Text(UINT id) = 0;
  virtual void Beep() {}
  // Text id as a format with one argument; empty when the text does not fit it.
  CString Format(UINT id, const char* arg);
  CString Format(UINT id, double arg);
};

// ---- typed values ----
// True when no value holds "&" or "="; otherwise the refusal box has been shown.
TAVRIN_API bool CheckTyped(Ui& ui, std::initializer_list<const CString*> values);
// Overwrites a secret text before it is let go.
TAVRIN_API void Wipe(CString& secret);

// ---- chip purchase ----
struct Counts {
  int tens = 0, fives = 0, ones = 0;
  bool operator==(const Counts&) const = default;
};
// The C library's decimal conversion, as a count: never below 0 nor above 999.
TAVRIN_API int CountOf(const CString& text);
// Greedy split of an amount typed in dollars; the amount is first cut to 15984.
TAVRIN_API Counts SplitAmount(int amount, bool* clamped = nullptr);
TAVRIN_API Counts CountsFromDollars(int dollars);
TAVRIN_API int SpinValue(int buddy, int pos);
// The purchase dialog's message: text 10045, and the exchange-rate line unless the rate is 1.
TAVRIN_API CString BuyMessage(Ui& ui, double rate);

// The dialogs the purchase opens after the chip dialog has closed.
class TAVRIN_API PurchaseDialogs {
 public:
  virtual ~PurchaseDialogs();
  virtual int Relogin(const CString& player, double amount, CString* message) = 0;
  virtual int Method(int* amount) = 0;
  virtual int ECheck(const CString& player, int* amount, CString* message, int* cardStatus) = 0;
  virtual int CCard(const CString& player, int* amount, CString* message, int* cardStatus, int button,
                    const CString& mask) = 0;
  // Before each nested dialog or box, and after it.
  virtual void Before() {}
  virtual void After() {}
};

// The purchase of `counts` (as the dialog read them); the counts are rewritten from the
// server's replies. 1 bought, 0 nothing bought, -1 failed (a box said why).
TAVRIN_API int Purchase(Net& net, Ui& ui, PurchaseDialogs& dialogs, Counts* counts, int* cardStatus,
                        const CString& player);

// ---- payment-method chooser ----
struct Offers {
  bool read = false;  // the six method variables were all there
  bool disabled[6] = {};  // 1006, 1008, 1004, 1005, 1013, 1014
  CString offer1, offer2;  // texts of edits 1033, 1034
  int method1035 = -1, method1036 = -1;
};
constexpr int kMethodButtons[6] = {1006, 1008, 1004, 1005, 1013, 1014};
TAVRIN_API Offers ReadOffers(Net& net);
TAVRIN_API CString ChooserMessage(Net& net, Ui& ui);
// The chooser's amount check; `text` is corrected in place. True: go on.
// `written` runs whenever the text changed, before the box that tells of it.
TAVRIN_API bool CheckChooserAmount(Ui& ui, CString* text, int cents, const std::function<void()>& written = {});
// The amount of a text: cents flag set, dollars x 100 truncated; else the decimal value.
TAVRIN_API int AmountOfText(const CString& text, int cents);
TAVRIN_API CString TextOfAmount(int amount, int cents);

// ---- card and cheque payment ----
enum class Kind { None = 0, Card = 1, Check = 2, Wire = 3, West = 4, ECheck = 5, WestCard = 6 };
TAVRIN_API Kind KindOfButton(int button);
// Item data of the card-type entries left by the mask, in order.
TAVRIN_API std::vector<int> CardTypes(const CString& mask);
// The picture item of a card type; 0 for none.
TAVRIN_API int CardPicture(int type);
// Country name preset for a language code; empty when none. The cheque dialog knows fewer.
TAVRIN_API CString CountryOf(const CString& language, bool cheque);
// The country names the list offers (every preset among them).
TAVRIN_API const std::vector<const char*>& Countries();
// The seven card types' names, in the list's fixed order.
TAVRIN_API const std::vector<const char*>& CardNames();

struct PaymentFields {
  CString address, number, city, year, name, state, zip, country, month, amount, dob, email, mother, phone;
  CString bank, account, cheque;  // electronic cheque only
  int cardType = 0;               // the chosen entry's item data (card only)
};

struct Payment {
  Kind kind = Kind::None;
  int cents = 0;
  int pending = 0;  // the next accepted OK shows page 2 first
  CString reference, player, accepted, pane;
};

enum class Step {
  Stay,      // a check failed: write the texts back and stay
  ToPage2,   // show page 2 (the pane holds its message) before sending
  Page1,     // refused: page 1 again, the numbers cleared
  Page2,     // refused: page 2 with the pane's message
  End,       // end the dialog with `result`
};
struct Outcome {
  Step step = Step::Stay;
  int result = 0;
};
// Which page-2 groups the current reply asks for: address, e-mail, phone, birth, mother.
TAVRIN_API void Page2Groups(Net& net, bool groups[5]);
// Reads the reply current at opening into the payment (reference, pending flag).
TAVRIN_API void OpenPayment(Net& net, Payment* p);
TAVRIN_API CString OpeningPane(Net& net, Ui& ui, Kind kind);
TAVRIN_API Outcome PaymentOk(Net& net, Ui& ui, Payment* p, PaymentFields* f);
TAVRIN_API CString CardRequest(Net& net, const Payment& p, const PaymentFields& f);
TAVRIN_API CString ChequeRequest(Net& net, const Payment& p, const PaymentFields& f);

// ---- re-login ----
struct Relogin {
  CString message, password, user, amount;
};
// OK of the re-login dialog: -1 / 1 / 2 end the dialog; 0 stays (texts written back).
TAVRIN_API int ReloginOk(Net& net, Ui& ui, Relogin* r);

// ---- cash-out ----
TAVRIN_API CString CashoutFilter(const CString& text);
TAVRIN_API CString RateLine(Ui& ui, double rate, int site);
enum class CashoutCheck { Send, Stay };
TAVRIN_API CashoutCheck CheckCashout(CString* text, double balance);
// Stage 0; 1 cashed out.
TAVRIN_API int CashoutStage0(Net& net, Ui& ui, const CString& text, const CString& player);
struct PayoutLines {
  CString line[5];
  CString amount;
  int check = 0;
};
TAVRIN_API void ReadPayout(Net& net, PayoutLines* p);
// OK of the first dialog once the amount stands: stage 0, then on site 2 the second dialog
// (`second`, its result) but only after a first stage the server accepted.
TAVRIN_API int Cashout(Net& net, Ui& ui, const CString& text, const CString& player, int site,
                       const std::function<int()>& second);
// Stage 1: -1 refused on the spot (the dialog stays), else the result.
TAVRIN_API int CashoutStage1(Net& net, Ui& ui, const PayoutLines& p, const CString& player);

}  // namespace cashier
