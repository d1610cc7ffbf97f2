// The download folder and the fault mode.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>

#include "outside/server/src/Files.h"
#include "outside/server/tests/TestSupport.h"

namespace casino::server::test {
namespace {

// Checks which names the download folder answers and how injected faults change the server's
// replies. Folder lays out real files, a secret beside the folder and a link to that secret;
// lookups then run against it directly and over HTTP. Signatures are verified with a public key
// derived from the same seed as the signing key. Faults are parsed from text and placed in the
// server's options before it starts, so each fault case needs a server of its own.
void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Members are initialised in the order they are declared, so d has to stay ahead of root and key,
// which are built from its path.
struct Folder {
  TempDir d;
  std::string root = d.path + "/files";
  std::string key = d.path + "/download.key";
  Folder() {
    mkdir(root.c_str(), 0755);
    mkdir((root + "/patches").c_str(), 0755);
    Write(root + "/patches/patch7_4.exe", std::string(10000, 'P'));
    // Ten bytes long, which is the size that the .FRE answer reports.
    Write(root + "/p_Roulette_FRE.exe", "MZ package");
    // Only the first line may appear in the answer.
    Write(root + "/p_Roulette_FRE.txt", "Roulette for French players\nsecond line");
    Write(root + "/buttons.bmp", "BM button");
    Write(d.path + "/secret.txt", "outside the folder");
    // The name looks harmless and lies inside the folder; only following the link shows that it
    // leads out.
    symlink((d.path + "/secret.txt").c_str(), (root + "/link.txt").c_str());
    // 64 hex digits give the 32 bytes of an Ed25519 seed. The line break at the end must not stop
    // the key from loading.
    Write(key, std::string(64, 'a') + "\n");  // a fixed test seed
  }
};

bool Verifies(const std::string& publicKey, const std::string& bytes, const std::string& sigHex) {
  std::string sig;
  // A signature that is not valid hex counts as not verified.
  if (!identity::FromHex(sigHex, sig)) return false;
  EVP_PKEY* k = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                            reinterpret_cast<const unsigned char*>(publicKey.data()), publicKey.size());
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  // Ed25519 does its own hashing, so the digest argument must be null. The chain stops at the
  // first failure, before a null key or context is used.
  bool ok = k && ctx && EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, k) == 1 &&
            EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(sig.data()), sig.size(),
                             reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) == 1;
  EVP_MD_CTX_free(ctx);
  EVP_PKEY_free(k);
  return ok;
}

TEST(DownloadFolder, ServesFilesSizesAndSignaturesInsideTheFolderOnly) {
  Folder f;
  Files files;
  std::string error;
  ASSERT_TRUE(files.Open(f.root, f.key, error)) << error;
  using K = Files::Kind;
  // The .ENG and .FRE names do not exist on disk. They are answered from the .exe of the same name
  // with its size and the first line of the .txt beside it, or the bare name when there is none:
  // "10000 patch7_4". Without the .exe they are not found. Names with dot segments, doubled
  // slashes, backslashes or a leading slash are refused, even where they would lead to a real
  // file.
  const struct {
    const char* name;
    K kind;
    const char* text;
  } cases[] = {
      {"patches/patch7_4.exe", K::File, ""},
      {"patches/patch7_4.ENG", K::Text, "10000 patch7_4"},
      {"p_Roulette_FRE.FRE", K::Text, "10 Roulette for French players"},
      {"buttons.bmp", K::File, ""},
      {"missing.exe", K::NotFound, ""},
      {"patches/patch9_1.ENG", K::NotFound, ""},
      {"../secret.txt", K::Refused, ""},
      {"patches/../../secret.txt", K::Refused, ""},
      {"patches/./patch7_4.exe", K::Refused, ""},
      {"/etc/passwd", K::Refused, ""},
      {"patches//patch7_4.exe", K::Refused, ""},
      {"patches\\patch7_4.exe", K::Refused, ""},
      {"link.txt", K::Refused, ""},
      {"", K::Refused, ""},
  };
  for (const auto& c : cases) {
    Files::Answer a = files.Lookup(c.name);
    EXPECT_EQ(a.kind, c.kind) << c.name;
    if (c.kind == K::Text) {
      EXPECT_EQ(a.text, c.text) << c.name;
    }
  }
  // The signature checks out with the public half of the key.
  std::string seed, pub;
  // The same seed as in the key file, so the public key derived here belongs to the server's
  // signing key.
  ASSERT_TRUE(identity::FromHex(std::string(64, 'a'), seed));
  EVP_PKEY* k = EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr,
                                             reinterpret_cast<const unsigned char*>(seed.data()), seed.size());
  unsigned char raw[32];
  // Goes in as the size of the buffer and comes back as the length of the key.
  size_t len = sizeof raw;
  ASSERT_EQ(EVP_PKEY_get_raw_public_key(k, raw, &len), 1);
  EVP_PKEY_free(k);
  pub.assign(reinterpret_cast<char*>(raw), len);
  // No .sig file is on disk: the answer is the signature of the named file, in hex.
  Files::Answer sig = files.Lookup("patches/patch7_4.exe.sig");
  ASSERT_EQ(sig.kind, K::Text);
  EXPECT_TRUE(Verifies(pub, std::string(10000, 'P'), sig.text));
  // One byte less must fail, which shows that the signature covers the content.
  EXPECT_FALSE(Verifies(pub, std::string(9999, 'P'), sig.text));
}

TEST(DownloadFolder, OverHttp) {
  Folder f;
  ServerOptions o;
  o.files = f.root;
  o.signingKey = f.key;
  TestServer t(o);
  ASSERT_TRUE(t.started) << t.error;
  auto res = t.client->Get("/files/patches/patch7_4.exe");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, std::string(10000, 'P'));
  res = t.client->Get("/files/patches/patch7_4.ENG");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "10000 patch7_4");
  // The escapes decode to "..", in either letter case, so the check has to work on the decoded
  // path.
  for (const char* bad : {"/files/%2e%2e/secret.txt", "/files/patches/%2E%2E/%2E%2E/secret.txt"}) {
    res = t.client->Get(bad);
    ASSERT_TRUE(res) << bad;
    EXPECT_EQ(res->status, 403) << bad;
  }
  res = t.client->Get("/files/nothing.exe");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 404);
}

TEST(FaultMode, EachFaultAsTheClientMeetsIt) {
  using Clock = std::chrono::steady_clock;
  // A spec is the fault, an optional value after "=", and after "@" the request it applies to.
  const struct {
    const char* spec;
    const char* expect;  // "delay", "none", "status", "short", "nopairs", "no-ok", "pair"
  } cases[] = {
      {"delay=300@establish", "delay"}, {"drop@establish", "none"},     {"http=503@establish", "status"},
      {"truncate@establish", "short"},  {"malformed@establish", "nopairs"}, {"no-ok@establish", "no-ok"},
      {"pair=sMsg:Changed@establish", "pair"},
  };
  for (const auto& c : cases) {
    ServerOptions o;
    Fault f;
    std::string error;
    ASSERT_TRUE(ParseFault(c.spec, f, error)) << error;
    o.faults.push_back(f);
    TestServer t(o);
    ASSERT_TRUE(t.started) << t.error;
    std::string e = c.expect;
    auto start = Clock::now();
    // Sent through the plain HTTP client, since some of these faults leave no reply to split into
    // pairs.
    auto res = t.client->Get(("/casino?" + Frame("establish", t.encode())).c_str());
    auto took = Clock::now() - start;
    if (e == "none" || e == "short") {
      // A cut connection may give no response at all or only part of one. Anything shorter than
      // this minimal good reply counts as cut.
      EXPECT_TRUE(!res || res->body.size() < std::string("iOk=1|sMsg=Welcome").size()) << c.spec;
    } else {
      ASSERT_TRUE(res) << c.spec;
      auto p = Pairs(res->body);
      if (e == "delay") {
        // Only the lower bound is checked, so a slow machine cannot fail the test.
        EXPECT_GE(took, std::chrono::milliseconds(300)) << c.spec;
        EXPECT_EQ(p["iOk"], "1");
      } else if (e == "status") {
        EXPECT_EQ(res->status, 503);
        EXPECT_EQ(p.count("iOk"), 0u);
      } else if (e == "pair") {
        // The named pair is replaced and the rest of the reply stays as it was.
        EXPECT_EQ(p["sMsg"], "Changed");
        EXPECT_EQ(p["iOk"], "1");
      } else if (e == "nopairs") {
        EXPECT_EQ(p.count("iOk"), 0u);
      } else {
        // The message still arrives; only iOk is missing.
        EXPECT_EQ(p.count("iOk"), 0u);
        EXPECT_FALSE(p["sMsg"].empty());
      }
    }
    // A fault given for one request leaves the others alone.
    EXPECT_EQ(t.Request("open&sUsername=x&cPwd=y")["iOk"], "0") << c.spec;
  }
}

// "#N" picks one request of those the fault names: the others are answered as usual.
TEST(FaultMode, OnlyTheNthRequestMeetsTheFault) {
  ServerOptions o;
  Fault f;
  std::string error;
  ASSERT_TRUE(ParseFault("no-ok@establish#2", f, error)) << error;
  EXPECT_EQ(f.nth, 2);
  EXPECT_EQ(f.where, "establish");
  o.faults.push_back(f);
  TestServer t(o);
  ASSERT_TRUE(t.started) << t.error;
  auto establish = [&] {
    auto res = t.client->Get(("/casino?" + Frame("establish", t.encode())).c_str());
    // 99 stands for no response, so a lost connection matches neither 0 nor 1.
    return res ? Pairs(res->body).count("iOk") : 99u;
  };
  EXPECT_EQ(t.Request("open&sUsername=x&cPwd=y")["iOk"], "0");  // not counted: another request
  EXPECT_EQ(establish(), 1u);
  // Only the second establish loses its iOk. The fourth is answered normally, so #2 does not mean
  // every second one.
  EXPECT_EQ(establish(), 0u);
  EXPECT_EQ(establish(), 1u);
  EXPECT_EQ(establish(), 1u);
  // The count after "#" must be a whole number from 1 up with nothing behind it, and a pair needs
  // both a name and a colon.
  for (const char* bad : {"drop@black#", "drop@black#0", "drop@black#x", "drop#-1", "delay=5#2x", "pair", "pair=iX2", "pair=:5"})
    EXPECT_FALSE(ParseFault(bad, f, error)) << bad;
  ASSERT_TRUE(ParseFault("delay=250#3", f, error)) << error;
  EXPECT_EQ(f.arg, 250);
  EXPECT_EQ(f.nth, 3);
  // f held "establish" after the first parse, so an empty value here shows that old settings do
  // not carry over.
  EXPECT_TRUE(f.where.empty());
}

}  // namespace
}  // namespace casino::server::test
