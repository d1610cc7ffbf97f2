// Ed25519 checks against fixed vectors (RFC 8032, tests 2 and 3).
#include "platform/crypto/Signature.h"

#include <gtest/gtest.h>

#include <string>

using platform::crypto::VerifySignature;

namespace {

// Turns each pair of hex digits into one byte, so "af82" gives 0xAF, 0x82. An odd last digit is
// dropped.
std::string FromHex(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(char(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// Holds raw bytes, not hex. They may include zeros, as at the end of kOne's signature, so lengths
// must come from the strings.
struct Vector {
  std::string key, data, signature;
};

const Vector kOne{FromHex("3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c"), FromHex("72"),
                  FromHex("92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da"
                          "085ac1e43e15996e458f3613d0f11d8c387b2eaeb4302aeeb00d291612bb0c00")};
const Vector kTwo{FromHex("fc51cd8e6218a1a38da47ed00230f0580816ed13ba3303ac5deb911548908025"), FromHex("af82"),
                  FromHex("6291d657deec24024827e69c3abe01a30ce548a284743a445e3680d7db5ac3ac"
                          "18ff9b538d16f290ae67f760984dc6594a7c15e9716ed28dc027beceea1ec40a")};

// Works on its own copy, leaving the shared vectors intact; at must be below s.size(). Only the
// lowest bit changes: Flipped(kTwo.data, 1) turns af82 into af83.
std::string Flipped(std::string s, std::size_t at) {
  s[at] = char(s[at] ^ 0x01);
  return s;
}

}  // namespace

TEST(CryptoSignature, OnlyTheSignedBytesUnderTheirKeyPass) {
  EXPECT_TRUE(VerifySignature(kOne.key, kOne.data, kOne.signature));
  EXPECT_TRUE(VerifySignature(kTwo.key, kTwo.data, kTwo.signature));
  // Each row changes one argument of the valid kTwo triple, so an unexpected pass points at that
  // argument. Rows with a wrong size are refused by the length check, before OpenSSL is called.
  const struct {
    const char* what;
    std::string key, data, signature;
  } refused[] = {
      {"a flipped data byte", kTwo.key, Flipped(kTwo.data, 1), kTwo.signature},
      {"a byte more", kTwo.key, kTwo.data + '\n', kTwo.signature},
      {"a flipped signature byte", kTwo.key, kTwo.data, Flipped(kTwo.signature, 10)},
      {"a flipped last signature byte", kTwo.key, kTwo.data, Flipped(kTwo.signature, 63)},
      {"the wrong key", kOne.key, kTwo.data, kTwo.signature},
      {"another key's signature", kTwo.key, kTwo.data, kOne.signature},
      {"a truncated signature", kTwo.key, kTwo.data, kTwo.signature.substr(0, 63)},
      {"a signature with a byte more", kTwo.key, kTwo.data, kTwo.signature + '\0'},
      {"no signature", kTwo.key, kTwo.data, ""},
      {"no key", "", kTwo.data, kTwo.signature},
      {"a truncated key", kTwo.key.substr(0, 31), kTwo.data, kTwo.signature},
  };
  // The rows share this line, so c.what tells which one failed; later rows still run.
  for (const auto& c : refused) EXPECT_FALSE(VerifySignature(c.key, c.data, c.signature)) << c.what;
}
