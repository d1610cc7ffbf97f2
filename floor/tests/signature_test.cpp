// Downloads are started only when their signature verifies against the identity's key.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "floor/Signature.h"

namespace {

// Checks that a signature passes only with the exact bytes and the key it belongs to, first on
// strings in memory and then on a file. FromHex turns pairs of digits into raw bytes; keys and
// programs go through it, while signatures stay hex text, the form the verifying functions take.
std::string FromHex(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(char(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// Two fixed Ed25519 key pairs' public keys and signatures (RFC 8032, tests 2 and 3), served as hex.
const std::string kProgram = FromHex("af82");
const std::string kKey = FromHex("fc51cd8e6218a1a38da47ed00230f0580816ed13ba3303ac5deb911548908025");
const std::string kSig =
    "6291d657deec24024827e69c3abe01a30ce548a284743a445e3680d7db5ac3ac"
    "18ff9b538d16f290ae67f760984dc6594a7c15e9716ed28dc027beceea1ec40a";
const std::string kOtherKey = FromHex("3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c");
const std::string kOtherSig =
    "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da"
    "085ac1e43e15996e458f3613d0f11d8c387b2eaeb4302aeeb00d291612bb0c00";

}  // namespace

TEST(Signature, OnlyTheSignedBytesWithTheIdentitysKeyPass) {
  EXPECT_TRUE(halvane::VerifySignature(kProgram, kSig, kKey));
  EXPECT_TRUE(halvane::VerifySignature(kProgram, kSig + "\n", kKey));  // as served, with a line end
  EXPECT_TRUE(halvane::VerifySignature(FromHex("72"), kOtherSig, kOtherKey));
  // One byte more than was signed is enough to fail.
  EXPECT_FALSE(halvane::VerifySignature(kProgram + " ", kSig, kKey));
  EXPECT_FALSE(halvane::VerifySignature(kProgram, kSig, kOtherKey));
  EXPECT_FALSE(halvane::VerifySignature(kProgram, kOtherSig, kKey));
  // One byte short; the next case has the full length but two characters that are not hex digits.
  EXPECT_FALSE(halvane::VerifySignature(kProgram, kSig.substr(2), kKey));
  EXPECT_FALSE(halvane::VerifySignature(kProgram, "zz" + kSig.substr(2), kKey));
  EXPECT_FALSE(halvane::VerifySignature(kProgram, kSig, ""));  // an identity without a key refuses everything
  // A file that cannot be read counts as not verified.
  EXPECT_FALSE(halvane::VerifyFileSignature("/nonexistent/file", kSig, kKey));
}

TEST(Signature, TheWholeFileIsChecked) {
  std::string dir = (std::filesystem::temp_directory_path() / "casino-floor-XXXXXX").string();
  // mkdtemp writes the final name over the X's in dir, so the file path may only be built
  // afterwards.
  ASSERT_NE(::mkdtemp(dir.data()), nullptr);
  const std::string file = dir + "/comp.exe";
  // The temporary stream closes at the end of the statement, so the bytes are on disk before the
  // check reads them.
  std::ofstream(file, std::ios::binary) << kProgram;
  EXPECT_TRUE(halvane::VerifyFileSignature(file, kSig, kKey));
  // Appending keeps the signed bytes at the front, so a check that stopped after them would still
  // pass.
  std::ofstream(file, std::ios::binary | std::ios::app) << "x";
  EXPECT_FALSE(halvane::VerifyFileSignature(file, kSig, kKey));
  std::filesystem::remove_all(dir);
}
