/*
 * Checks a signature given as hex text against data held in memory or read from a file. The text
 * is decoded to bytes first, and bad hex or an unreadable file gives the same false as a signature
 * that does not match.
 */
#include "floor/Signature.h"

#include <fstream>
#include <iterator>

#include "platform/crypto/Signature.h"

namespace halvane {

namespace {

// Trailing spaces and line ends are dropped, so "4aF0" with a newline gives the bytes 0x4A and
// 0xF0. After a return of false, out may hold part of the result.
bool DecodeHex(const std::string& hex, std::string* out) {
  std::string text = hex;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  if (text.size() % 2) return false;
  out->clear();
  for (std::size_t i = 0; i < text.size(); i += 2) {
    auto nibble = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    int hi = nibble(text[i]), lo = nibble(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out->push_back(char(hi * 16 + lo));
  }
  return true;
}

}  // namespace

bool VerifySignature(const std::string& data, const std::string& signatureHex, const std::string& publicKey) {
  std::string signature;
  return DecodeHex(signatureHex, &signature) && platform::crypto::VerifySignature(publicKey, data, signature);
}

bool VerifyFileSignature(const std::string& nativePath, const std::string& signatureHex,
                         const std::string& publicKey) {
  std::ifstream in(nativePath, std::ios::binary);
  if (!in) return false;
  // Binary mode matters here: the signature covers the exact bytes, which text mode could alter.
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return VerifySignature(data, signatureHex, publicKey);
}

}  // namespace halvane
