// Downloads are started only when their signature verifies against the identity's key.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>

#include "floor/Signature.h"

namespace {

struct Signer {
  EVP_PKEY* key = nullptr;
  Signer() {
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    EVP_PKEY_keygen_init(ctx);
    EVP_PKEY_keygen(ctx, &key);
    EVP_PKEY_CTX_free(ctx);
  }
  ~Signer() { EVP_PKEY_free(key); }
  std::string PublicKey() const {
    unsigned char raw[32];
    size_t len = sizeof raw;
    EVP_PKEY_get_raw_public_key(key, raw, &len);
    return std::string(reinterpret_cast<char*>(raw), len);
  }
  std::string Sign(const std::string& data) const {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key);
    unsigned char sig[64];
    size_t len = sizeof sig;
    EVP_DigestSign(ctx, sig, &len, reinterpret_cast<const unsigned char*>(data.data()), data.size());
    EVP_MD_CTX_free(ctx);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < len; ++i) {
      out += hex[sig[i] >> 4];
      out += hex[sig[i] & 15];
    }
    return out;
  }
};

}  // namespace

TEST(Signature, OnlyTheSignedBytesWithTheIdentitysKeyPass) {
  Signer signer, other;
  std::string program = "#!/bin/sh\necho patch\n";
  std::string sig = signer.Sign(program);
  EXPECT_TRUE(halvane::VerifySignature(program, sig, signer.PublicKey()));
  EXPECT_TRUE(halvane::VerifySignature(program, sig + "\n", signer.PublicKey()));  // as served, with a line end
  EXPECT_FALSE(halvane::VerifySignature(program + " ", sig, signer.PublicKey()));
  EXPECT_FALSE(halvane::VerifySignature(program, sig, other.PublicKey()));
  EXPECT_FALSE(halvane::VerifySignature(program, other.Sign(program), signer.PublicKey()));
  EXPECT_FALSE(halvane::VerifySignature(program, sig.substr(2), signer.PublicKey()));
  EXPECT_FALSE(halvane::VerifySignature(program, "zz" + sig.substr(2), signer.PublicKey()));
  EXPECT_FALSE(halvane::VerifySignature(program, sig, ""));  // an identity without a key refuses everything
  EXPECT_FALSE(halvane::VerifyFileSignature("/nonexistent/file", sig, signer.PublicKey()));
}
