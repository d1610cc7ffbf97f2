/*
 * Moves money between a player's account and Ledger::kBank on three requests. A buy charges at
 * once when the account has a card on file; otherwise it answers with a payment demand carrying a
 * random reference, and a credit then pays under that reference or a live session. A cashout books
 * the opposite transfer and needs a live session. References live in memory under one mutex, while
 * balances, card status and payout details go through ctx.ledger. The transfer comes first: a
 * reference is used up, and card status or payout details are changed, only after it returned Ok.
 */
#include "outside/server/src/Cashier.h"

#include <chrono>
#include <ctime>
#include <deque>
#include <mutex>
#include <unordered_map>

#include "outside/server/src/Random.h"

namespace casino::server {

// Works on a copy and keeps its length, since digits are overwritten in place and separators stay.
// "12-34 5678 90" holds ten digits in one run, so the first six are starred: "**-** **78 90". A
// run of seven digits or fewer is left as it is.
std::string MaskNumbers(const std::string& text) {
  std::string out = text;
  size_t i = 0;
  while (i < out.size()) {
    if (out[i] < '0' || out[i] > '9') {
      ++i;
      continue;
    }
    // end stops just after the last digit seen, so separators trailing the run are not part of it.
    // As out[i] is a digit here, end is at least i + 1 and the outer loop moves forward.
    size_t end = i, digits = 0;
    for (size_t j = i; j < out.size(); ++j) {
      char c = out[j];
      if (c >= '0' && c <= '9') {
        ++digits;
        end = j + 1;
      } else if (c != ' ' && c != '-' && c != '.' && c != '/') {
        break;
      }
    }
    if (digits >= 8) {
      size_t keep = 4;
      // Walks backwards so that the four digits to keep are the last ones, wherever separators
      // stand between them.
      for (size_t j = end; j-- > i;) {
        if (out[j] < '0' || out[j] > '9') continue;
        if (keep > 0) --keep;
        else out[j] = '*';
      }
    }
    i = end;
  }
  return out;
}

// Expects bare digits: any other character, a space included, makes it false, so callers strip
// separators with Digits first. An empty string is false too. For "18" the 8 counts as it is and
// the 1 doubled, 8 + 2 = 10, which passes.
bool LuhnValid(const std::string& digits) {
  int sum = 0;
  bool twice = false;
  for (size_t i = digits.size(); i-- > 0;) {
    int d = digits[i] - '0';
    if (d < 0 || d > 9) return false;
    // From the right, every second digit is doubled, and a two-digit result counts as the sum of
    // its digits: 7 gives 14, and 14 - 9 = 5 = 1 + 4.
    if (twice && (d *= 2) > 9) d -= 9;
    sum += d;
    twice = !twice;
  }
  return !digits.empty() && sum % 10 == 0;
}

namespace {

// Param returns a reference, so the value for a missing parameter has to be an object that
// outlives the call.
const std::string kEmpty;
// Both limits are divided by 100 in Buy for amounts sent in whole dollars, so they should stay
// multiples of 100.
constexpr long long kMinBuy = 100;        // cents: one chip
constexpr long long kMaxBuy = 1598400;    // cents: 999 chips of each kind, the purchase dialog's most
constexpr auto kReferenceLife = std::chrono::minutes(30);
constexpr std::size_t kReferencesPerAccount = 4;

// A missing parameter and an empty one look the same to the caller; code that must tell them
// apart, as Buy does for "cPwd", asks ctx.query.Get itself. The result may point into the query
// and should not be kept beyond the request.
const std::string& Param(const GameContext& ctx, const char* name) {
  const std::string* v = ctx.query.Get(name);
  return v ? *v : kEmpty;
}

// Digits only, with the spaces and hyphens people type inside numbers removed; empty when
// anything else is there.
std::string Digits(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c >= '0' && c <= '9') out += c;
    else if (c != ' ' && c != '-') return "";
  }
  return out;
}

// Takes the output of Digits. Four digits or fewer appear whole behind the stars, so callers check
// the length before they build a note from it.
std::string Masked(const std::string& digits) {
  return "****" + (digits.size() > 4 ? digits.substr(digits.size() - 4) : digits);
}

// One instance serves many requests: what belongs to a single request stays in locals and
// parameters, and the members that change are the three reference containers, used under mutex_.
class Cashier : public GameModule {
 public:
  explicit Cashier(int site) : site_(site) {}
  std::vector<std::string> Requests() const override { return {"buy", "credit", "cashout"}; }

  // Whatever is neither "buy" nor "credit" runs Cashout, so a name added to Requests needs a
  // branch of its own here.
  void Handle(GameContext& ctx, Reply& reply) override {
    if (ctx.query.request == "buy") Buy(ctx, reply);
    else if (ctx.query.request == "credit") Credit(ctx, reply);
    else Cashout(ctx, reply);
  }

 private:
  // A purchase reference ("sRefnum"): handed out with a payment demand to a player who proved
  // who they are (a live session or the password), it lets the payment that follows in.
  struct Reference {
    long long account = 0;
    std::chrono::steady_clock::time_point until;
  };

  // References expire in the order they were handed out: only the expired ones at the front
  // are looked at, and an account keeps only its newest few (the client pays with the last).
  std::string NewReference(long long account) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Read under the lock, so entries enter order_ with rising expiry times and the loop below may
    // stop at the first one still alive.
    auto now = std::chrono::steady_clock::now();
    while (!order_.empty() && order_.front().until < now) {
      Forget(order_.front().account, order_.front().ref);
      order_.pop_front();
    }
    // Must come after the loop above: Forget can erase this account's list, which would leave an
    // earlier reference to it dangling.
    auto& mine = byAccount_[account];
    while (mine.size() >= kReferencesPerAccount) {
      refs_.erase(mine.front());
      mine.pop_front();
    }
    std::string ref = RandomToken(8);
    refs_[ref] = Reference{account, now + kReferenceLife};
    order_.push_back(Issued{ref, account, now + kReferenceLife});
    mine.push_back(ref);
    return ref;
  }
  // The caller holds mutex_; locking it here again would deadlock. The reference may already be
  // gone, used up or pushed out by newer ones, so each step accepts finding nothing. Removing an
  // emptied list keeps byAccount_ from growing with every account that ever asked to buy.
  void Forget(long long account, const std::string& ref) {
    refs_.erase(ref);
    auto it = byAccount_.find(account);
    if (it == byAccount_.end()) return;
    if (!it->second.empty() && it->second.front() == ref) it->second.pop_front();
    if (it->second.empty()) byAccount_.erase(it);
  }
  // True when the reference exists, belongs to this account and has not expired. With consume
  // false it is a mere look, which lets Credit test the reference first and use it up after the
  // payment is booked. Consuming removes it from refs_ alone; the entries in order_ and byAccount_
  // go later, through NewReference and Forget.
  bool TakeReference(const std::string& ref, long long account, bool consume) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = refs_.find(ref);
    if (it == refs_.end() || it->second.account != account || it->second.until < std::chrono::steady_clock::now())
      return false;
    if (consume) refs_.erase(it);
    return true;
  }

  // The payment demand: which methods the chooser offers, and the reference of this purchase.
  void Demand(const Account& a, const std::string& why, Reply& reply) {
    // Any status other than the two named counts as blocked, so a value added to CardStatus leaves
    // only the electronic cheque until it is allowed here and in Credit.
    bool blocked = a.cardStatus != kNoCard && a.cardStatus != kCardOnFile;
    std::string msg = blocked ? "Your card cannot be used for purchases. Please pay by electronic cheque."
                              : "Please choose how you want to pay for your chips.";
    if (!why.empty()) msg = why + " " + msg;
    reply.Int("iOk", blocked ? 4 : 3)
        .Text("sMsg", msg)
        .Text("sMsgmain", msg)
        .Text("sCc", blocked ? "0000" : "1111111")
        .Int("iCheck", 0)
        .Int("iWire", 0)
        .Int("iWest", 0)
        .Int("iWestcc", 0)
        .Int("iEcheck", 1)
        .Text("sRefnum", NewReference(a.id))
        .Text("sMsg1", blocked ? msg : "Pay with your credit card.")
        .Text("sMsg5", "Pay with an electronic cheque from your bank account.");
  }

  // Chips from the card on file: the money comes in from outside.
  void Charge(GameContext& ctx, const Account& a, long long cents, const std::string& conn, Reply& reply) {
    LedgerResult r = ctx.ledger.Transfer(Ledger::kBank, a.id, cents, "buy", "card on file");
    if (r != LedgerResult::Ok) {
      reply = Refusal("The purchase could not be recorded. Please try again later.");
      return;
    }
    reply.Int("iOk", 1).Text("sMsg", "You bought $" + Dollars(cents) + " of chips.").Int("iAmount", cents);
    if (!conn.empty()) reply.Text("sConn", conn);
  }

  // The mere presence of "cPwd" picks the password path, even when it is empty. The two paths read
  // "iAmount" differently: with a password it goes through Cents, otherwise it is whole dollars,
  // so "25" becomes 2500 cents. Both end with the account in a and the amount in cents.
  void Buy(GameContext& ctx, Reply& reply) {
    Account a;
    std::string conn;
    long long cents = 0;
    if (ctx.query.Get("cPwd")) {
      // The purchase again after a lapsed log-in: name and password, the amount as "25.00".
      auto r = ctx.LogIn(Param(ctx, "sUsername"), Param(ctx, "cPwd"), &a);
      if (r != GameContext::LogInResult::Ok) {
        reply.Int("iOk", 5).Text("sMsg", GameContext::LogInRefusal(r));
        return;
      }
      auto c = ctx.Cents("iAmount", kMinBuy, kMaxBuy, reply);
      if (!c) {
        // Cents has already written its own refusal into reply; it is emptied so that the client
        // gets iOk 2 with this text instead.
        reply = Reply();
        reply.Int("iOk", 2).Text("sMsg", "Chips are sold for $1 to $15984 at a time.");
        return;
      }
      cents = *c;
      // Opened after the amount was accepted, so a mistyped amount does not leave a new session
      // behind.
      conn = ctx.sessions.Open(a.id, a.name);
    } else {
      const std::string* token = ctx.query.Get("sConn");
      // A missing or empty token skips the session lookup and ends in the same request for the
      // password as a lapsed one.
      auto s = token && !token->empty() ? ctx.sessions.Use(*token, nullptr) : std::nullopt;
      if (!s || !ctx.ledger.Get(s->account, &a)) {
        reply.Int("iOk", 2).Text("sMsg", "Please give your password again to buy chips.");
        return;
      }
      auto n = ctx.Number("iAmount", kMinBuy / 100, kMaxBuy / 100, reply);
      if (!n) return;
      cents = *n * 100;
      if (ctx.query.Get("iMethod")) {
        // No offline method is offered (the demand names none): choose again.
        Demand(a, "That payment method is not offered.", reply);
        return;
      }
    }
    if (a.cardStatus == kCardOnFile) Charge(ctx, a, cents, conn, reply);
    else Demand(a, "", reply);
    // After a log-in again the client keeps the new session only from a purchase; with a
    // payment demand it pays with the reference, which then brings a session of its own.
  }

  // Starts from an empty reply because Cents may have put a refusal there. The text goes out
  // twice, as "sMsg" and under the method's number: kind 5 fills "sMsg5", one of the names Demand
  // uses for its method texts.
  void CreditRefused(int kind, const std::string& why, Reply& reply) {
    reply = Reply();
    reply.Int("iOk", 0).Text("sMsg", why).Text("sMsg" + std::to_string(kind), why).Int("iRepeat", 1);
  }

  // A card's expiry as sent, "M-YY" or "MM-YY"; true while the month has not ended.
  static bool ExpiryValid(const std::string& text) {
    size_t dash = text.find('-');
    if (dash == std::string::npos) return false;
    std::string m = Digits(text.substr(0, dash)), y = Digits(text.substr(dash + 1));
    if (m.empty() || y.empty() || m.size() > 2 || y.size() > 2) return false;
    // At most two digits each were let through above, so stoi can neither throw nor overflow.
    // Years count from 2000: "25" is 2025.
    int month = std::stoi(m), year = 2000 + std::stoi(y);
    if (month < 1 || month > 12) return false;
    time_t now = std::time(nullptr);
    struct tm tm {};
    gmtime_r(&now, &tm);
    // Compares months counted from year 0, in UTC. "3-25" gives 2025 * 12 + 3 = 24303, which holds
    // through March 2025 and fails in April at 24304. tm_mon starts at 0, hence the + 1.
    return year * 12 + month >= (tm.tm_year + 1900) * 12 + tm.tm_mon + 1;
  }

  // Books a payment by card (kind 1) or electronic cheque (kind 5). The user name only picks the
  // account; the right to act on it comes from the session or the reference, checked before any
  // payment detail. Refusals leave the reference in place, so the player can correct a typing
  // error and send the form again while it lasts.
  void Credit(GameContext& ctx, Reply& reply) {
    const std::string& kindText = Param(ctx, "iMethod");
    // Other values become 0, which is refused further down, once the payer is known.
    int kind = kindText == "1" ? 1 : kindText == "5" ? 5 : 0;
    Account a;
    if (!ctx.ledger.Find(Param(ctx, "sUsername"), &a) || a.kind != 0) {
      CreditRefused(kind, "Unknown player. Please log in again.", reply);
      return;
    }
    // Who pays: a live session of this player, or the reference of a purchase demanded from
    // them. A session that belongs to somebody else is refused outright.
    std::string conn;
    if (const std::string* token = ctx.query.Get("sConn"); token && !token->empty()) {
      auto s = ctx.sessions.Use(*token, nullptr);
      if (s && s->account != a.id) {
        CreditRefused(kind, "This session is not yours. Please log in again.", reply);
        return;
      }
      // A lapsed session is no refusal: conn stays empty and the reference decides instead.
      if (s) conn = s->token;
    }
    const std::string& ref = Param(ctx, "sRefnum");
    if (conn.empty() && !TakeReference(ref, a.id, false)) {
      CreditRefused(kind, "Your purchase has expired. Please log in and buy again.", reply);
      return;
    }
    if (kind == 0) {
      // Reported under 5 because kind 0 has no message of its own in the demand.
      CreditRefused(5, "That payment method is not offered.", reply);
      return;
    }
    auto cents = ctx.Cents("iAmount", kMinBuy, kMaxBuy, reply);
    if (!cents) {
      CreditRefused(kind, "Chips are sold for $1 to $15984 at a time.", reply);
      return;
    }
    if (Param(ctx, "sName").empty()) {
      CreditRefused(kind, "Please give the name on the account.", reply);
      return;
    }
    std::string note;
    if (kind == 1) {
      // Digits returns an empty string for input with letters or other signs, so the length check
      // below turns that away as well.
      std::string number = Digits(Param(ctx, "cCcnumber"));
      const std::string& type = Param(ctx, "iType");
      if (a.cardStatus != kNoCard && a.cardStatus != kCardOnFile) {
        CreditRefused(kind, "Your card cannot be used for purchases. Please pay by electronic cheque.", reply);
        return;
      }
      if (number.size() < 13 || number.size() > 19 || !LuhnValid(number)) {
        CreditRefused(kind, "The card number is not valid. Please check it.", reply);
        return;
      }
      if (!ExpiryValid(Param(ctx, "cExpdate"))) {
        CreditRefused(kind, "The card has expired or its expiry date is wrong.", reply);
        return;
      }
      if (type.size() != 1 || type[0] < '1' || type[0] > '7') {
        CreditRefused(kind, "Please choose the kind of card.", reply);
        return;
      }
      // The note is what the ledger receives about the card; the full number stays in this
      // function.
      note = "card " + Masked(number);
    } else {
      // For a cheque the bank's number arrives in "cCcnumber", the field that holds the card
      // number for kind 1.
      std::string routing = Digits(Param(ctx, "cCcnumber")), account = Digits(Param(ctx, "cAcctnum")),
                  cheque = Digits(Param(ctx, "cChecknum"));
      if (routing.size() < 5 || routing.size() > 12 || account.size() < 4 || account.size() > 20 || cheque.empty() ||
          cheque.size() > 10) {
        CreditRefused(kind, "Please check the bank, account and cheque numbers.", reply);
        return;
      }
      note = "e-cheque " + Masked(account);
    }
    if (ctx.ledger.Transfer(Ledger::kBank, a.id, *cents, "buy", note) != LedgerResult::Ok) {
      CreditRefused(kind, "The payment could not be recorded. Please try again later.", reply);
      return;
    }
    // Follows the transfer, so a payment the ledger could not record leaves the reference usable.
    // The result is ignored because a player with a live session may have sent none.
    TakeReference(ref, a.id, true);
    // Makes this account's next buy go through Charge without a demand. A cheque payment leaves
    // the status as it was.
    if (kind == 1) ctx.ledger.SetCardStatus(a.id, kCardOnFile);
    // A player who paid by reference alone gets a session here, and its token goes back in
    // "sConn".
    if (conn.empty()) conn = ctx.sessions.Open(a.id, a.name);
    reply = Reply();
    reply.Int("iOk", 1)
        .Text("sMsg", "Thank you. You bought $" + Dollars(*cents) + " of chips.")
        .Int("iAmount", *cents)
        .Text("sConn", conn);
  }

  // Stage 0 on site 2 only answers with the details on file. On another site stage 0 pays out at
  // once and leaves those details unchanged; stage 1 pays out on any site, to the details on file
  // or to five newly typed lines.
  void Cashout(GameContext& ctx, Reply& reply) {
    // Money leaves only on the word of the player's own live session.
    auto s = ctx.RequireSession(reply);
    if (!s) return;
    Account a;
    if (!ctx.ledger.Get(s->account, &a)) {
      reply = Refusal("The casino cannot reach your account now. Please try again later.");
      return;
    }
    auto stage = ctx.Number("iStage", 0, 1, reply);
    if (!stage) return;
    // Has to come before the amount check, whose range of 1 to the balance would be empty.
    if (a.balance <= 0) {
      reply = Refusal("There is no money in your account to cash out.");
      return;
    }
    auto cents = ctx.Cents("iAmount", 1, a.balance, reply);
    if (!cents) {
      reply = Refusal("You can cash out from $0.01 up to your balance of $" + Dollars(a.balance) + ".");
      return;
    }
    if (*stage == 0 && site_ == 2) {
      // The amount is right; the payout details come with the second stage.
      reply.Int("iOk", 1).Text("sMsg", "Please confirm where your money is to be sent.");
      Offer(a, reply);
      reply.Int("iAmount", a.balance);
      return;
    }
    std::string payout = a.payout;
    if (*stage == 1) {
      // "1" means use the details on file; anything else, a missing value included, means the five
      // lines are read.
      if (Param(ctx, "iCheck") == "1") {
        if (payout.empty()) {
          reply = Refusal("There are no payout details on file. Please fill in every line.");
          return;
        }
      } else {
        payout.clear();
        for (const char* name : {"sX1", "sX2", "sX3", "sX4", "sX5"}) {
          std::string line = Param(ctx, name);
          // A line break separates the stored lines, so one inside a line would shift all those
          // after it when Offer splits them.
          for (char& c : line)
            if (c == '\n' || c == '\r') c = ' ';
          if (line.empty() || line.size() > 100) {
            reply = Refusal("Please fill in every line of the payout details.");
            return;
          }
          // Masked line by line before it is stored, so full account numbers do not reach the
          // ledger through these details.
          payout += (payout.empty() ? "" : "\n") + MaskNumbers(line);
        }
      }
    }
    long long left = 0;
    LedgerResult r = ctx.ledger.Transfer(a.id, Ledger::kBank, *cents, "cashout", "");
    // Possible in spite of the range check, as another request can have lowered the balance since
    // it was read.
    if (r == LedgerResult::Insufficient) {
      reply = Refusal("You can cash out at most your balance.");
      return;
    }
    if (r != LedgerResult::Ok) {
      reply = Refusal("The cash-out could not be recorded. Please try again later.");
      return;
    }
    if (payout != a.payout) ctx.ledger.SetPayout(a.id, payout);
    Account after;
    // If the account cannot be read again, the balance is worked out from the earlier one: 5000
    // less 2000 cents gives 3000. The transfer is booked by then, so the player is still told it
    // succeeded.
    left = ctx.ledger.Get(a.id, &after) ? after.balance : a.balance - *cents;
    reply.Int("iOk", 1)
        .Text("sMsg", "$" + Dollars(*cents) + " has been cashed out. Your balance is $" + Dollars(left) + ".")
        .Int("iAmount", left);
  }

  // The payout details on file, masked, for the second stage to show.
  static void Offer(const Account& a, Reply& reply) {
    size_t start = 0;
    for (int i = 1; i <= 5; ++i) {
      size_t end = a.payout.find('\n', start);
      std::string line = start <= a.payout.size() ? a.payout.substr(start, end == std::string::npos ? std::string::npos : end - start) : "";
      reply.Text("sX" + std::to_string(i), line);
      // One past the size marks the text as used up. The size itself would still be a valid start
      // for substr, while anything beyond it would throw, which the check above prevents. "A\nB"
      // has size 3: start goes 0, 2, 4, and the third to fifth lines are empty.
      start = end == std::string::npos ? a.payout.size() + 1 : end + 1;
    }
    reply.Int("iCheck", a.payout.empty() ? 0 : 1);
  }

  // Carries its own account and expiry time, so order_ can be cleaned up after the reference has
  // left refs_.
  struct Issued {
    std::string ref;
    long long account;
    std::chrono::steady_clock::time_point until;
  };
  // Read in Cashout alone, to decide whether stage 0 pays or only offers.
  int site_;
  // Guards refs_, order_ and byAccount_ together.
  std::mutex mutex_;
  // Decides whether a reference is valid; the other two containers only serve expiry and the limit
  // per account.
  std::unordered_map<std::string, Reference> refs_;
  std::deque<Issued> order_;  // oldest first
  // Oldest first for each account. A used reference keeps its place here until it expires or newer
  // ones push it out.
  std::unordered_map<long long, std::deque<std::string>> byAccount_;
};

}  // namespace

// References are held by the instance, so a buy and the credit that pays for it must reach the
// same one.
std::unique_ptr<GameModule> MakeCashier(int site) { return std::make_unique<Cashier>(site); }

}  // namespace casino::server
