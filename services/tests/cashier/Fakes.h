/*
 * Lets the cashier's decision code run without a server or a screen. FakeNet::Query records a
 * request and makes the next scripted reply current, and Int and Text then read from that reply;
 * FakeUi logs each box and feeds back scripted answers. FakeDialogs works on the same FakeNet,
 * because a nested dialog sends its own request and the purchase code afterwards reads the reply
 * it left. A test queues replies, answers and turns first, runs the code, then compares sent,
 * boxes and calls.
 */
#pragma once
// A scripted network (replies in order, the requests kept as sent), boxes that record what
// they showed and answer as told, and nested purchase dialogs with scripted results.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "services/CashierLogic.h"

namespace ctest {

// "name=value|name=value" into pairs.
inline std::map<std::string, std::string> Pairs(const std::string& reply) {
  // Only the first '=' splits a pair, so a value may hold another one. A piece without '=' is
  // dropped, and a repeated name keeps its last value.
  std::map<std::string, std::string> out;
  std::size_t start = 0;
  while (start < reply.size()) {
    std::size_t end = reply.find('|', start);
    if (end == std::string::npos) end = reply.size();
    const std::string pair = reply.substr(start, end - start);
    const std::size_t eq = pair.find('=');
    if (eq != std::string::npos) out[pair.substr(0, eq)] = pair.substr(eq + 1);
    start = end + 1;
  }
  return out;
}

class FakeNet : public cashier::Net {
 public:
  std::deque<std::string> replies;  // one per request; "!" = no answer
  std::vector<std::string> sent;
  std::map<std::string, std::string> current;
  CString conn = "S1";
  int touched = 0;
  double rate = 1.0;

  void Answer(std::initializer_list<const char*> r) {
    for (const char* s : r) replies.push_back(s);
  }
  void Current(const std::string& reply) { current = Pairs(reply); }

  int Query(const CString& q) override {
    sent.push_back(q.str());
    // Cleared before the outcome is known, so after a failed request no value of the previous
    // reply can be read.
    current.clear();
    // A request beyond the script fails just as "!" does.
    if (replies.empty()) return 0;
    const std::string r = replies.front();
    replies.pop_front();
    if (r == "!") return 0;
    current = Pairs(r);
    return 1;
  }
  bool Int(const char* name, int* out) override {
    auto it = current.find(name);
    if (it == current.end() || it->second.empty()) return false;
    const std::string& v = it->second;
    // Stricter than atoi alone: "x" or "12x" is refused and *out stays as it was, which lets tests
    // tell a bad number from 0.
    for (std::size_t i = 0; i < v.size(); ++i)
      if (!(v[i] >= '0' && v[i] <= '9') && !(v[i] == '-' && i == 0)) return false;
    *out = std::atoi(v.c_str());
    return true;
  }
  // Unlike Int, a name that is present with an empty value counts as found.
  bool Text(const char* name, CString* out) override {
    auto it = current.find(name);
    if (it == current.end()) return false;
    *out = it->second.c_str();
    return true;
  }
  CString ConnID() override { return conn; }
  void SetConnID(const CString& id) override { conn = id; }
  void Touch() override { ++touched; }
  CString Encode(const CString& t) override { return t; }
  double Rate() override { return rate; }
};

struct Shown {
  std::string text, caption;
  UINT flags;
  // Lets a whole vector of expected boxes be compared at once; the stream operator below makes a
  // mismatch readable.
  bool operator==(const Shown&) const = default;
};

inline std::ostream& operator<<(std::ostream& o, const Shown& s) {
  return o << "{" << s.text << " | " << s.caption << " | " << s.flags << "}";
}

class FakeUi : public cashier::Ui {
 public:
  std::vector<Shown> boxes;
  std::deque<int> answers;  // 1 when none left
  int beeps = 0;
  int Box(const CString& text, const CString& caption, UINT flags) override {
    boxes.push_back({text.str(), caption.str(), flags});
    if (answers.empty()) return 1;
    const int a = answers.front();
    answers.pop_front();
    return a;
  }
  CString Text(UINT id) override {
    // Texts that get a value filled in keep a short format here. Other ids come back as "T" and
    // the number, so "T10013" in an expectation names the text that was asked for.
    switch (id) {
      case 10073: return "large %s";
      case 10074: return "pending %s";
      case 10076: return "changed %.2f";
      case 10082: return "\r\nrate %.2f";
      case 11000: return "ENG";
      default: return CString(("T" + std::to_string(id)).c_str());
    }
  }
  void Beep() override { ++beeps; }
};

// A nested dialog's scripted turn: its result, the amount it leaves, and the reply its own
// request leaves current ("" keeps the one there).
struct Turn {
  int result;
  // A negative amount leaves the caller's amount alone; 0 or more is written through the pointer.
  int amount = -1;
  std::string reply;
  std::string message;  // re-login: the message it hands back on 2
};

class FakeDialogs : public cashier::PurchaseDialogs {
 public:
  explicit FakeDialogs(FakeNet& net) : m_net(net) {}
  std::deque<Turn> turns;
  std::vector<std::string> calls;

  int Relogin(const CString& player, double amount, CString* message) override {
    calls.push_back("relogin " + player.str() + " " + std::to_string(int(amount)) + " [" + message->str() + "]");
    Turn t = Next();
    if (t.result == 2) *message = t.message.c_str();
    return t.result;
  }
  int Method(int* amount) override {
    calls.push_back("method " + std::to_string(*amount));
    return Play(amount);
  }
  int ECheck(const CString&, int* amount, CString*, int* status) override {
    calls.push_back("echeck " + std::to_string(*amount));
    const int r = Play(amount);
    // Result 1 always sets the status here, while CCard sets it only for button 1006.
    if (r == 1) *status = 1;
    return r;
  }
  int CCard(const CString&, int* amount, CString*, int* status, int button, const CString& mask) override {
    calls.push_back("card " + std::to_string(button) + " " + mask.str() + " " + std::to_string(*amount));
    const int r = Play(amount);
    if (r == 1 && button == 1006) *status = 1;
    return r;
  }

 private:
  Turn Next() {
    // With no turn left the dialog ends with 0, as if cancelled.
    if (turns.empty()) return Turn{0};
    Turn t = turns.front();
    turns.pop_front();
    if (!t.reply.empty()) m_net.Current(t.reply);
    return t;
  }
  int Play(int* amount) {
    Turn t = Next();
    if (t.amount >= 0) *amount = t.amount;
    return t.result;
  }
  FakeNet& m_net;
};

}  // namespace ctest
