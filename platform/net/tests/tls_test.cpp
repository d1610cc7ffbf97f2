// Certificate checks against a local https server with certificates made for the test.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/net/Net.h"
#include "platform/net/tests/TestServer.h"

using platform::net::Error;
using platform::net::Request;
using platform::net::Session;
using platform::net::Settings;

namespace {

// A self-signed certificate for altName ("IP:127.0.0.1", "DNS:elsewhere.invalid"),
// written with its key as PEM files into dir; returns the certificate's path.
std::string MakeCertificate(const std::string& dir, const std::string& stem, const char* altName) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* x = X509_new();
  // Version numbers count from zero, so 2 means X.509 v3, the version that may carry the
  // extensions added below.
  X509_set_version(x, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
  // Validity starts an hour back, so a small difference between clocks doesn't make the
  // certificate "not yet valid".
  X509_gmtime_adj(X509_getm_notBefore(x), -3600);
  X509_gmtime_adj(X509_getm_notAfter(x), 24 * 3600);
  X509_set_pubkey(x, key);
  X509_NAME* name = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("casino test"), -1, -1,
                             0);
  // Issuer equals subject, which makes the certificate its own root: a client trusts it only if
  // this very file is in its store.
  X509_set_issuer_name(x, name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
  for (auto [nid, value] : {std::pair{NID_subject_alt_name, altName}, {NID_basic_constraints, "critical,CA:TRUE"}}) {
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    X509_add_ext(x, ext, -1);
    // X509_add_ext stores a copy, so the extension built here still has to be freed.
    X509_EXTENSION_free(ext);
  }
  // Signing comes last because the signature covers the names, dates, key and extensions set
  // above; a later change would invalidate it.
  X509_sign(x, key, EVP_sha256());

  std::string cert = dir + "/" + stem + ".crt";
  std::string keyPath = dir + "/" + stem + ".key";
  FILE* f = std::fopen(cert.c_str(), "w");
  PEM_write_X509(f, x);
  std::fclose(f);
  f = std::fopen(keyPath.c_str(), "w");
  // No cipher and no password: the key is written in the clear, so the server can load it without
  // a prompt.
  PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(f);
  X509_free(x);
  EVP_PKEY_free(key);
  return cert;
}

// Gives each test a private folder for certificates and keeps its servers alive until the test
// object goes.
class TlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A proxy taken from the environment would stand between client and local server, so the proxy
    // variables are cleared before a Session exists.
    for (const char* v : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(v);
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to a
    // literal.
    char tmpl[] = "/tmp/casino-net-tls-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // An https server with a fresh certificate for altName; returns the certificate path.
  std::string Serve(nettest::TestServer*& out, const char* stem, const char* altName) {
    std::string cert = MakeCertificate(dir, stem, altName);
    std::string key = dir + "/" + stem + ".key";
    auto* server = new nettest::TestServer(std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str()));
    // The vector owns the server from here on; the pointer handed out through out is borrowed and
    // must not be deleted.
    servers.emplace_back(server);
    (*server)->Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("secret hello", "text/plain");
    });
    server->Start();
    out = server;
    return cert;
  }

  std::string dir;
  std::vector<std::unique_ptr<nettest::TestServer>> servers;
};

// Issuer and host name are tested apart: the second case has the right name but no trust, the
// third has trust but the wrong name.
TEST_F(TlsTest, CertificatesAreChecked) {
  nettest::TestServer* good = nullptr;
  nettest::TestServer* misnamed = nullptr;
  std::string goodCert = Serve(good, "good", "IP:127.0.0.1");
  std::string misnamedCert = Serve(misnamed, "misnamed", "DNS:elsewhere.invalid");

  struct Case {
    const char* what;
    nettest::TestServer* server;
    std::string trusted;  // empty: the system's store
    bool ok;
  } cases[] = {
      {"trusted and named for the host", good, goodCert, true},
      {"unknown issuer", good, "", false},
      {"trusted, named for another host", misnamed, misnamedCert, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Settings s;
    s.connectTimeoutMs = 5000;
    s.stallTimeoutMs = 5000;
    s.caFile = c.trusted;
    Session session(s);
    Request r(session);
    bool opened = r.Open(c.server->Url("/hello", "https"));
    EXPECT_EQ(opened, c.ok) << r.LastErrorText();
    if (c.ok) {
      EXPECT_EQ(r.Status(), 200);
      char buf[64];
      long n = r.Read(buf, sizeof buf);
      // A failed read may give a negative count; clamped to 0 it yields an empty string and a
      // plain mismatch, not a huge length.
      EXPECT_EQ(std::string(buf, std::size_t(std::max(n, 0L))), "secret hello");
    } else {
      // A refused certificate must show as a TLS error with status 0, meaning no HTTP answer was
      // taken from the server.
      EXPECT_EQ(r.LastError(), Error::Tls) << r.LastErrorText();
      EXPECT_EQ(r.Status(), 0);
    }
  }
}

}  // namespace
