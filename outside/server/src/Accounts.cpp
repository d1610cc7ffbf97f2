// The account requests: "establish", "open", "newuser", "statement", "contact", "saf".
#include "outside/server/src/Random.h"
#include "outside/server/src/Server.h"

namespace casino::server {
namespace {

const std::string kEmpty;

const std::string& Param(const GameContext& ctx, const char* name) {
  const std::string* v = ctx.query.Get(name);
  return v ? *v : kEmpty;
}

// What the new-user dialog lets through: a letter or digit, then letters, digits, "-" and "_".
bool UserNameValid(const std::string& n) {
  if (n.size() < 2 || n.size() > 15) return false;
  for (size_t i = 0; i < n.size(); ++i) {
    char c = n[i];
    bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!alnum && !(i > 0 && (c == '-' || c == '_'))) return false;
  }
  return true;
}

void Establish(GameContext& ctx, const std::string& base, Reply& reply) {
  reply.Int("iOk", 1).Text("sMsg", ctx.config.welcome);
  // A client without an id of its own (the first part of "sClientID" empty) is given one.
  const std::string& id = Param(ctx, "sClientID");
  if (id.substr(0, id.find('_')).empty()) reply.Text("sClientID", "C" + RandomToken(6));
  for (const auto& [name, value] : ctx.config.establish) {
    std::string v = value;
    for (size_t at; (at = v.find("{base}")) != std::string::npos;) v.replace(at, 6, base);
    reply.Text(name, v);
  }
}

void NewUser(GameContext& ctx, Reply& reply) {
  const std::string& user = Param(ctx, "sUsername");
  const std::string& pwd = Param(ctx, "cPwd");
  const std::string& email = Param(ctx, "sEmail");
  if (!UserNameValid(user)) {
    reply = Refusal("A user name has 2 to 15 letters, digits, '-' or '_', and starts with a letter or digit.");
    return;
  }
  if (pwd.size() < 6 || pwd.size() > 64) {
    reply = Refusal("A password has at least 6 characters.");
    return;
  }
  if (email.size() > 50) {
    reply = Refusal("The e-mail address is too long.");
    return;
  }
  switch (ctx.ledger.CreateAccount(user, pwd, email)) {
    case LedgerResult::Ok:
      reply.Int("iOk", 1).Text("sMsg", "Your account " + user + " has been opened.");
      return;
    case LedgerResult::Exists:
      reply = Refusal("The user name " + user + " is taken. Please choose another.");
      return;
    default:
      reply = Refusal("The account could not be opened. Please try again later.");
      return;
  }
}

// A log-in check shared by "open" and "statement"; a refusal is the same for an unknown name and
// a wrong password.
bool LogIn(GameContext& ctx, Account& account, Reply& reply) {
  auto r = ctx.LogIn(Param(ctx, "sUsername"), Param(ctx, "cPwd"), &account);
  if (r == GameContext::LogInResult::Ok) return true;
  reply = Refusal(GameContext::LogInRefusal(r));
  return false;
}

void Open(GameContext& ctx, Reply& reply) {
  Account a;
  if (!LogIn(ctx, a, reply)) return;
  // The games first: rounds they end are paid before the balance is read.
  LogInNews news;
  if (ctx.loggedIn) ctx.loggedIn(a.id, news);
  ctx.ledger.Get(a.id, &a);
  std::string conn = ctx.sessions.Open(a.id, a.name);
  reply.Int("iOk", 1)
      .Text("sMsg", "Welcome, " + a.name + "." + news.said)
      .Text("sConn", conn)
      .Int("iAmount", a.balance / 100)
      .Int("iCents", a.balance % 100)
      .Int("iCcstatus", a.cardStatus)
      .Append(news.pairs);
}

void Statement(GameContext& ctx, Reply& reply) {
  Account a;
  if (!LogIn(ctx, a, reply)) return;
  std::string text = "Account " + a.name + "\nBalance: $" + Dollars(a.balance) + "\n";
  auto moves = ctx.ledger.Movements(a.id, 20);
  if (moves.empty()) text += "No movements yet.\n";
  else text += "Last movements:\n";
  for (const auto& m : moves) {
    long long amount = m.For(a.id);
    // One short line each, so that none wraps in the statement's box: "12-19 08:28  flip  +2.00".
    text += UtcTime(m.at).substr(5, 11) + "  " + m.kind + "  " + (amount > 0 ? "+" : "") + Dollars(amount) + "\n";
  }
  reply.Int("iOk", 1).Text("sMsg", text);
}

// The message requests name their sender only by "sUsername"; a session sent with them
// ("sConn") must be that user's, and messages without one are kept marked as unverified.
// Without a session they are limited per address and in all, so that nobody can fill the
// ledger with them.
bool Sender(GameContext& ctx, bool& verified, Reply& reply) {
  verified = false;
  if (ctx.query.Get("sConn")) {
    if (!ctx.RequireSession(reply)) return false;
    verified = true;
    return true;
  }
  if (ctx.guards) {
    if (!ctx.guards->messagesByAddress.Allowed(ctx.peer) || !ctx.guards->messagesInAll.Allowed("")) {
      reply = Refusal("Too many messages have been sent. Please try again later, or log in first.");
      return false;
    }
    ctx.guards->messagesByAddress.Add(ctx.peer);
    ctx.guards->messagesInAll.Add("");
  }
  return true;
}

// The longest message text kept: four times what the dialog lets a player type, and short
// enough that every byte escaped still fits the URL.
constexpr size_t kMaxMessage = 2000;

void Contact(GameContext& ctx, Reply& reply) {
  const std::string& msg = Param(ctx, "sMsg");
  if (msg.empty() || msg.size() > kMaxMessage) {
    reply = Refusal(msg.empty() ? "Your message is empty." : "Your message is too long.");
    return;
  }
  bool verified;
  if (!Sender(ctx, verified, reply)) return;
  if (!ctx.ledger.RecordMessage("contact", Param(ctx, "sUsername"), verified, msg)) {
    reply = Refusal("Your message could not be sent. Please try again later.");
    return;
  }
  reply.Int("iOk", 1).Text("sMsg", "Thank you. Your message has been sent to the casino.");
}

void Friend(GameContext& ctx, Reply& reply) {
  static const char* const fields[] = {"sName", "sEmail", "sToemail", "sSubject", "sMsg"};
  std::string body;
  size_t length = 0;
  for (const char* f : fields) {
    const std::string& v = Param(ctx, f);
    if (v.empty() && std::string(f) != "sMsg") {
      reply = Refusal("Please fill in the names, the addresses and the subject.");
      return;
    }
    length += v.size();
    body += std::string(f) + ": " + v + "\n";
  }
  if (length > kMaxMessage) {
    reply = Refusal("Your recommendation is too long.");
    return;
  }
  bool verified;
  if (!Sender(ctx, verified, reply)) return;
  if (!ctx.ledger.RecordMessage("saf", Param(ctx, "sUsername"), verified, body)) {
    reply = Refusal("Your recommendation could not be sent. Please try again later.");
    return;
  }
  reply.Int("iOk", 1).Text("sMsg", "Thank you for recommending us to " + Param(ctx, "sName") + ".");
}

}  // namespace

bool HandleAccountRequest(const std::string& name, GameContext& ctx, const std::string& base, Reply& reply) {
  if (name == "establish") Establish(ctx, base, reply);
  else if (name == "open") Open(ctx, reply);
  else if (name == "newuser") NewUser(ctx, reply);
  else if (name == "statement") Statement(ctx, reply);
  else if (name == "contact") Contact(ctx, reply);
  else if (name == "saf") Friend(ctx, reply);
  else return false;
  return true;
}

}  // namespace casino::server
