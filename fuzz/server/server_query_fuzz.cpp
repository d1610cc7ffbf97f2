// The server's query decoder on any text a client could send.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "outside/server/src/Query.h"

using casino::server::DecodeQuery;
using casino::server::EscapeQuery;
using casino::server::Query;

namespace {

struct Tables {
  unsigned char encode[256], decode[256];
  Tables() {
    for (int i = 0; i < 256; ++i) encode[i] = static_cast<unsigned char>(i == 0 ? 0 : 1 + (i * 7) % 255);
    for (int i = 0; i < 256; ++i) decode[encode[i]] = static_cast<unsigned char>(i);
  }
};

void Check(bool ok) {
  if (!ok) std::abort();
}

// What a decoded query always satisfies.
void CheckQuery(const Query& q) {
  std::set<std::string> names;
  for (const auto& [name, value] : q.params) {
    Check(!name.empty());
    for (char c : name) Check((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.');
    Check(names.insert(name).second);
    Check(name != "request");
  }
  Check(q.handshake == q.request.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Tables t;
  std::string input(reinterpret_cast<const char*>(data), size);
  Query q;
  std::string error;
  // As the raw query text of a URL.
  if (DecodeQuery(input, t.decode, q, error)) CheckQuery(q);
  else Check(!error.empty());
  // As the plain text a client framed: escaped, it must decode, or be refused with a reason.
  std::string plain = input.substr(0, input.find('\0'));
  if (DecodeQuery(EscapeQuery(plain, t.encode), t.decode, q, error)) CheckQuery(q);
  else Check(!error.empty());
  return 0;
}
