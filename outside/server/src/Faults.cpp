/*
 * Parses one fault given on the command line into a Fault. ParseFault cuts the text from its end,
 * first the "#N", then the "@WHERE", then the "=ARG", until the bare kind is left to look up. The
 * caller's Fault is set only on success.
 */
#include "outside/server/src/Faults.h"

#include <charconv>

namespace casino::server {

// "delay=500@open#3" gives nth 3, where "open", arg 500 and kind Delay. As the suffixes are cut
// off first, the value of a pair cannot contain '@', and a '#' in it has to introduce a request
// number.
bool ParseFault(std::string_view spec, Fault& out, std::string& error) {
  Fault f;
  size_t hash = spec.rfind('#');
  if (hash != std::string_view::npos) {
    std::string_view n = spec.substr(hash + 1);
    auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), f.nth);
    // Zero is refused because nth 0 stands for every request. The end check turns down trailing
    // text such as "2x".
    if (n.empty() || ec != std::errc() || end != n.data() + n.size() || f.nth < 1) {
      error = "bad request number after '#' in fault '" + std::string(spec) + "'";
      return false;
    }
    spec = spec.substr(0, hash);
  }
  size_t at = spec.find('@');
  if (at != std::string_view::npos) {
    f.where = std::string(spec.substr(at + 1));
    spec = spec.substr(0, at);
    if (f.where.empty()) {
      error = "empty place after '@'";
      return false;
    }
  }
  std::string_view arg;
  size_t eq = spec.find('=');
  if (eq != std::string_view::npos) {
    arg = spec.substr(eq + 1);
    spec = spec.substr(0, eq);
  }
  // Handled apart from the table because its argument is text, not a number. The name must not be
  // empty; the value may be.
  if (spec == "pair") {
    size_t colon = arg.find(':');
    if (colon == std::string_view::npos || colon == 0) {
      error = "fault 'pair' needs =NAME:VALUE";
      return false;
    }
    f.kind = Fault::Kind::Pair;
    f.name = std::string(arg.substr(0, colon));
    f.value = std::string(arg.substr(colon + 1));
    out = std::move(f);
    return true;
  }
  const struct {
    const char* name;
    Fault::Kind kind;
    bool needsArg;
  } kinds[] = {{"delay", Fault::Kind::Delay, true},        {"drop", Fault::Kind::Drop, false},
               {"http", Fault::Kind::Http, true},          {"truncate", Fault::Kind::Truncate, false},
               {"malformed", Fault::Kind::Malformed, false}, {"no-ok", Fault::Kind::NoOk, false}};
  for (const auto& k : kinds) {
    if (spec != k.name) continue;
    // True in both wrong cases: a number is needed but missing, or given where none is taken.
    if (k.needsArg == arg.empty()) {
      error = std::string("fault '") + k.name + (k.needsArg ? "' needs =NUMBER" : "' takes no value");
      return false;
    }
    if (k.needsArg) {
      auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), f.arg);
      if (ec != std::errc() || end != arg.data() + arg.size() || f.arg < 0 ||
          (k.kind == Fault::Kind::Http && (f.arg < 100 || f.arg > 599))) {
        error = "bad number in fault '" + std::string(spec) + "'";
        return false;
      }
    }
    f.kind = k.kind;
    out = std::move(f);
    return true;
  }
  error = "unknown fault '" + std::string(spec) + "'";
  return false;
}

}  // namespace casino::server
