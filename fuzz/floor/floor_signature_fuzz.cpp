// The signature reply a download is checked with: any served text against a fixed file and
// key; a text that is not a good signature is refused, never read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "floor/Signature.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string key(32, '\x42');
  std::string reply(reinterpret_cast<const char*>(data), size);
  if (halvane::VerifySignature("the file's bytes", reply, key)) __builtin_trap();
  // The key as the identity may hold it, of any length.
  halvane::VerifySignature(reply, reply, reply.substr(0, 32));
  return 0;
}
