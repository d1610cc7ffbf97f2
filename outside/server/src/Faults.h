#pragma once
// The fault mode for tests: "--fault KIND[=ARG][@WHERE]" on the command line, several allowed.
//   delay=MS     wait MS milliseconds, then answer normally
//   drop         close the connection without an answer
//   http=STATUS  answer with that HTTP status and an error page
//   truncate     announce the whole reply but send only its first half
//   malformed    answer with a text that holds no pairs
//   no-ok        answer without the "iOk" pair
//   pair=N:V     answer with the pair N set to V (a number the client must refuse, ...)
// WHERE is "handshake", "files", or a request name ("establish", "open", ...); without it the
// fault applies to every request. "#N" after it (or alone) narrows the fault to the N-th of
// those requests, counted from 1 since the server started: "drop@black#2" drops the step after
// the deal and lets the deal and every later step through.
#include <string>
#include <string_view>

namespace casino::server {

struct Fault {
  enum class Kind { Delay, Drop, Http, Truncate, Malformed, NoOk, Pair };
  Kind kind = Kind::Delay;
  int arg = 0;
  std::string name, value;  // the pair of "pair"
  std::string where;
  int nth = 0;  // only the nth request WHERE names; 0 every one

  bool Applies(std::string_view what) const { return where.empty() || where == what; }
};

bool ParseFault(std::string_view spec, Fault& out, std::string& error);

}  // namespace casino::server
