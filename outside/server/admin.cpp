// casino-admin: the operator's command for the stand-in server's ledger.
//   casino-admin [--db FILE] create USER [EMAIL]   (the password is read from the first line of stdin)
//   casino-admin [--db FILE] credit USER CENTS     (money brought in from outside, until the cashier)
//   casino-admin [--db FILE] balance USER
//   casino-admin [--db FILE] ledger USER [COUNT]
//   casino-admin [--db FILE] books
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "outside/server/src/Ledger.h"
#include "outside/server/src/Options.h"
#include "outside/server/src/Reply.h"

using namespace casino::server;

namespace {

// Returns 2 so that callers can end with "return Usage()"; a command that was understood but
// failed ends with 1.
int Usage() {
  std::cerr << "usage: casino-admin [--db FILE] create USER [EMAIL] | credit USER CENTS | balance USER |\n"
               "                    ledger USER [COUNT] | books\n";
  return 2;
}

// The password from the first line of stdin; not echoed when typed at a terminal.
bool ReadPassword(std::string& out) {
  termios old{};
  // Input from a pipe or file skips the prompt and the echo change, so scripts can supply the
  // password.
  bool tty = isatty(0) && tcgetattr(0, &old) == 0;
  if (tty) {
    std::cerr << "password: " << std::flush;
    termios quiet = old;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(0, TCSANOW, &quiet);
  }
  bool ok = static_cast<bool>(std::getline(std::cin, out));
  if (tty) {
    // Runs even when no line could be read, as the terminal would otherwise stay without echo
    // after the program ends.
    tcsetattr(0, TCSANOW, &old);
    // The user's Enter was not echoed either, so the line is ended here.
    std::cerr << "\n";
  }
  return ok;
}

// The whole text must be a number: "12x" stops at the x and is refused, and so is an empty text. A
// minus sign is accepted, so callers check the range themselves.
bool Number(const std::string& s, long long& out) {
  char* end = nullptr;
  out = std::strtoll(s.c_str(), &end, 10);
  return !s.empty() && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string db = ProgramDir() + "server/ledger.db";
  // --db is recognised only in front of the command; removing it leaves the command at args[0].
  if (args.size() >= 2 && args[0] == "--db") {
    db = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.empty()) return Usage();
  Ledger ledger;
  std::string error;
  if (!ledger.Open(db, true, error)) {
    std::cerr << "casino-admin: " << error << "\n";
    return 1;
  }
  const std::string& cmd = args[0];
  Account a;
  // Handled before the others because it is the one command without a user.
  if (cmd == "books" && args.size() == 1) {
    Ledger::Books b = ledger.Totals();
    // Credits are paid out of the bank account, so money brought in stands there as a negative
    // balance and the sign is turned for display.
    std::cout << "players " << Dollars(b.players) << "\nhouse " << Dollars(b.house) << "\nbrought in "
              << Dollars(-b.bank) << "\nmovements " << b.movements << "\n"
              << (b.balanced ? "the books balance\n" : "THE BOOKS DO NOT BALANCE\n");
    // The status lets a script notice books that do not balance.
    return b.balanced ? 0 : 1;
  }
  if (args.size() < 2) return Usage();
  const std::string& user = args[1];
  // Has to come before the lookup below, which refuses a user who does not exist yet.
  if (cmd == "create" && args.size() <= 3) {
    std::string password;
    if (!ReadPassword(password) || password.size() < 6) {
      std::cerr << "casino-admin: give a password of at least 6 characters on the first line of stdin\n";
      return 1;
    }
    LedgerResult r = ledger.CreateAccount(user, password, args.size() == 3 ? args[2] : "");
    if (r != LedgerResult::Ok) {
      std::cerr << "casino-admin: " << user << ": " << ToString(r) << "\n";
      return 1;
    }
    std::cout << "created " << user << "\n";
    return 0;
  }
  // Accounts of another kind are reported as missing, so the commands below work on players alone.
  if (!ledger.Find(user, &a) || a.kind != 0) {
    std::cerr << "casino-admin: no player " << user << "\n";
    return 1;
  }
  if (cmd == "credit" && args.size() == 3) {
    long long cents;
    // Amounts are whole cents: 1250 is twelve dollars and fifty cents. Zero and negative amounts
    // are refused, so a credit cannot take money out.
    if (!Number(args[2], cents) || cents <= 0) return Usage();
    LedgerResult r = ledger.Transfer(Ledger::kBank, a.id, cents, "credit", "operator");
    if (r != LedgerResult::Ok) {
      std::cerr << "casino-admin: " << ToString(r) << "\n";
      return 1;
    }
    // The account was read before the transfer, so it is read again to show the new balance.
    ledger.Get(a.id, &a);
    std::cout << a.name << " " << Dollars(a.balance) << "\n";
    return 0;
  }
  if (cmd == "balance" && args.size() == 2) {
    std::cout << a.name << " " << Dollars(a.balance) << "\n";
    return 0;
  }
  if (cmd == "ledger" && args.size() <= 3) {
    long long count = 20;
    if (args.size() == 3 && (!Number(args[2], count) || count <= 0)) return Usage();
    std::cout << a.name << " " << Dollars(a.balance) << "\n";
    for (const Movement& m : ledger.Movements(a.id, static_cast<int>(count))) {
      std::printf("%8lld  %s  %-10s %12s  %s\n", m.id, UtcTime(m.at).c_str(), m.kind.c_str(),
                  Dollars(m.For(a.id)).c_str(), m.note.c_str());
    }
    return 0;
  }
  // Reached by an unknown command or a wrong number of arguments, but only when the user exists;
  // otherwise "no player" is reported first.
  return Usage();
}
