/*
 * Builds an automation script as text, one command a line, and afterwards turns what the run left
 * behind into values a test can compare. The FloorScript calls only append commands, in the order
 * they are made; nothing happens on the screen until the text is handed to FloorRun::RunFloor.
 * Dumps are then read with Enabled, while Ledger parses casino-admin's output into the movements
 * that the remaining functions format or add up.
 */
#include "testsupport/FloorScript.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <sstream>

namespace casino::testing {

std::string Quote(const std::string &s) { return "\"" + s + "\""; }

// The path comes back before the file exists, so read it only after the run. A name used twice
// gives the same path.
std::string FloorScript::Dump(const std::string &name) {
  const std::string path = (run_.dir / (name + ".txt")).string();
  *this << "dump " + Quote(path);
  return path;
}

void FloorScript::Shot(const std::string &name) {
  *this << "screenshot " + Quote(run_.Shot(name).string());
}

void FloorScript::OpenGame(int lobbyButton) {
  *this << "wait enabled id 201" << "click id 201" << "wait gone id 201"
        << "wait window id " + std::to_string(lobbyButton) << "wait idle"
        << "click id " + std::to_string(lobbyButton);
}

void FloorScript::LogIn(const std::string &user, const std::string &password,
                        bool greeting, int then) {
  *this << "wait enabled id 205" << "click id 204" << "key ctrl+A BACK"
        << "type " + Quote(user) << "click id 205" << "type " + Quote(password)
        << "click id 201" << "wait gone id 205";
  if (greeting)
    *this << "wait window \"You are logged in\"" << "click \"OK\""
          << "wait gone \"You are logged in\"";
  *this << "wait idle" << Enabled(then);
}

void FloorScript::Drag(int fromX, int fromY, int toX, int toY) {
  *this << "drag " + std::to_string(fromX) + " " + std::to_string(fromY) + " " +
               std::to_string(toX) + " " + std::to_string(toY);
}

// Waiting for idle first keeps a `next` that was already enabled before the click from passing too
// early.
void FloorScript::Press(int id, int next) {
  *this << "click id " + std::to_string(id) << "wait idle" << Enabled(next);
}

// The dump has to come before ESCAPE, while the dialog still shows its answer to the typed amount.
std::string FloorScript::CheckMoney(const std::string &name) {
  // Item 1040 of the dialog shares its id with the table's Rules button, under the dialog.
  *this << Enabled(1036) << "click id 1036" << "wait enabled \"Cash Out\""
        << "click id 1040" << "type \"999999\"" << "click \"OK\""
        << "wait idle";
  const std::string path = Dump(name);
  *this << "key ESCAPE" << "wait gone \"Cash Out\"" << Enabled(1035);
  return path;
}

void FloorScript::BackToLobby(int lobbyButton) {
  *this << "click id 1037" << "wait gone id 1037" << Enabled(lobbyButton);
}

void BuyByCard(FloorScript &s, int dollars) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  // Three years ahead, in two digits, so the card stays unexpired whenever the test runs: 2025
  // gives 28.
  const std::string year = std::to_string((tm.tm_year + 1900 + 3) % 100);
  s << "click id 1035" << "wait enabled id 224" << "click id 224"
    << "type " + Quote(std::to_string(dollars)) << "click id 201"
    << "wait enabled id 1006" << "click id 1006" << "wait enabled id 218"
    << "click id 217" << "type \"Ann Lee\"" << "click id 218"
    << "type \"4111 1111 1111 1111\"" << "click id 230" << "type \"12\""
    << "click id 219" << "type " + Quote(year) << "click id 201"
    << "wait window \"Information\"";
}

std::string Enabled(const std::string &dump, int id) {
  std::istringstream in(dump);
  // The surrounding spaces keep id 20 from matching id=201.
  const std::string want = " id=" + std::to_string(id) + " ";
  for (std::string line; std::getline(in, line);) {
    auto at = line.find(" enabled=");
    if (line.find(want) != std::string::npos && at != std::string::npos)
      return line.substr(at + 9, 1);
  }
  return "?";
}

std::vector<Movement> Ledger(const FloorRun &run, const std::string &user) {
  std::istringstream in(run.Admin({"ledger", user, "200"}));
  std::vector<Movement> out;
  std::string line;
  std::getline(in, line); // "USER BALANCE"
  while (std::getline(in, line)) {
    std::istringstream l(line);
    Movement m;
    std::string date, time, amount;
    if (!(l >> m.id >> date >> time >> m.kind >> amount))
      continue;
    std::getline(l >> std::ws, m.note);
    // Rounded, not truncated: 19.99 * 100 is slightly below 1999 in floating point.
    m.cents = std::lround(std::atof(amount.c_str()) * 100);
    // Inserting at the front reverses the listing, which has the newest first.
    out.insert(out.begin(), m);
  }
  return out;
}

std::string Movements(const std::vector<Movement> &ledger) {
  std::string s;
  for (const Movement &m : ledger)
    s += m.kind + " " + std::to_string(m.cents) + " " + m.note + "\n";
  return s;
}

// Sums from zero, so the list must start at the player's first movement. Buying 10000, then deal
// -500, a win of 1000 and deal -500 gives 10500 and 10000.
std::vector<long> BalanceAfterRounds(const std::vector<Movement> &ledger,
                                     const std::string &game) {
  std::vector<long> after;
  long balance = 0;
  bool inRound = false;
  for (const Movement &m : ledger) {
    const bool deal = m.kind == game && m.note == "deal" && m.cents < 0;
    // Checked before this movement is added, so the stake that opens the next round is not counted
    // in the last one.
    if ((deal || m.kind != game) && inRound) {
      after.push_back(balance);
      inRound = false;
    }
    if (deal)
      inRound = true;
    balance += m.cents;
  }
  // A round still open at the end of the list has no later movement to close it.
  if (inRound)
    after.push_back(balance);
  return after;
}

std::string Show(const std::vector<Movement> &ledger) {
  std::string s;
  for (const Movement &m : ledger)
    s += std::to_string(m.id) + " " + Movements({m});
  return s;
}

} // namespace casino::testing
