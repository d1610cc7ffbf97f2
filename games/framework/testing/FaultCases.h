#pragma once
// The server's fault kinds that a table's round step is played against, and how the table
// must end for each. The two delays fall either side of the client's stall time-out, which
// each test sets; they stay far from it so that a loaded or sanitized run keeps to its side.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace fwtest {

// The table logs in again (the balance in the rack, the table open), plays on, or closes.
enum class Ends { LogInAgain, GoesOn, Closes };

struct FaultCase {
  std::string name;
  std::string kind;  // the fault spec before "@request#N"; empty: the session is refused
  Ends ends;
};

// Every fault kind, the slow answers `beyondMs` and `withinMs` late.
inline std::vector<FaultCase> FaultCases(int beyondMs, int withinMs) {
  return {
      {"Drop", "drop", Ends::LogInAgain},
      {"SlowBeyondTheTimeOut", "delay=" + std::to_string(beyondMs), Ends::LogInAgain},
      {"SlowWithinTheTimeOut", "delay=" + std::to_string(withinMs), Ends::GoesOn},
      {"Http500", "http=500", Ends::LogInAgain},
      {"NoOk", "no-ok", Ends::LogInAgain},
      {"Malformed", "malformed", Ends::LogInAgain},
      {"Refused", "", Ends::Closes},
  };
}

// The server's --fault spec for the nth request named `request`; none for the refused session.
inline std::vector<std::string> FaultSpecs(const FaultCase& c, const std::string& request, int nth) {
  if (c.kind.empty()) return {};
  return {c.kind + "@" + request + "#" + std::to_string(nth)};
}

inline void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

// A test's name from its fault case.
inline std::string FaultCaseName(const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; }

}  // namespace fwtest
