// The identity component as the system's modules see it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "outside/identity/CIDObj.h"
#include "outside/identity/IdentityData.h"
#include "outside/identity/tests/TestDirs.h"
#include "platform/controls/Afx.h"  // the dialogs' header: one source may use both

// The client-services library defines the destructor; a test stands in for it.
CCIDObj::~CCIDObj() {}

namespace id = casino::identity;

namespace {

// Takes each byte through the object's own decode map. The cast to unsigned char matters: where
// char is signed, a byte above 127 would give a negative index.
std::string Decoded(CCIDObj& cid, const char* encoded) {
  std::string s = encoded;
  const unsigned char* decode = cid.GetCryptMap(1);
  for (char& c : s) c = static_cast<char>(decode[static_cast<unsigned char>(c)]);
  return s;
}

}  // namespace

TEST(CIDObj, ReadsTheInstalledDataFile) {
  // Cleared before the object is made, because both variables change what a new object holds, as
  // the tests below show.
  unsetenv("CASINO_IDENTITY");
  unsetenv("CASINO_SERVER_URL");
  CCIDObj cid;
  ASSERT_TRUE(cid.IsLoaded()) << cid.GetLoadError();
  id::Identity d;
  std::string error;
  ASSERT_TRUE(id::Load(InstallDir() + "/identity.dat", d, error)) << error;
  EXPECT_STREQ(cid.GetFullName(), d.fullName.c_str());
  EXPECT_STREQ(cid.GetAddress(0), d.address[0].c_str());
  EXPECT_STREQ(cid.GetAddress(1), d.address[1].c_str());
  EXPECT_STREQ(cid.GetCopyright(), d.copyright.c_str());
  EXPECT_STREQ(cid.GetAbbr(), d.abbr.c_str());
  EXPECT_STREQ(cid.GetSoftwareVersion(), d.version.c_str());
  EXPECT_EQ(cid.GetID(), d.site);
  EXPECT_EQ(cid.GetDownloadKey(), d.downloadKey);

  // Zero must stay zero and no other byte may become zero, or an encoded C string would end early.
  // The loop also proves that decoding undoes encoding for each byte value.
  const unsigned char* encode = cid.GetCryptMap(0);
  const unsigned char* decode = cid.GetCryptMap(1);
  EXPECT_EQ(encode[0], 0);
  for (int b = 1; b < 256; ++b) {
    EXPECT_NE(encode[b], 0);
    EXPECT_EQ(decode[encode[b]], b);
  }
  // Encoded values read back decoded.
  EXPECT_EQ(Decoded(cid, cid.GetNetworkPrefix(0)), id::Apply(d.decode, d.prefix[0]));
  EXPECT_EQ(Decoded(cid, cid.GetRegInfo(2)), "ProductId");
  // rfind with position 0 is a "starts with" check: it can match only at the very beginning.
  EXPECT_EQ(Decoded(cid, cid.GetRegInfo(0)).rfind("SOFTWARE\\", 0), 0u);
}

// Sets each value twice with the id and name interleaved, so neither setter may disturb the other.
// A null name must read back as an empty string, as before the first set.
TEST(CIDObj, ModuleIdAndNameAreTheLastSet) {
  CCIDObj cid;
  EXPECT_EQ(cid.GetModuleID(), 0);
  EXPECT_STREQ(cid.GetModuleName(), "");
  cid.SetModuleID(9999);
  cid.SetModuleName("Halvane");
  cid.SetModuleID(1);
  cid.SetModuleName("Ombrel");
  EXPECT_EQ(cid.GetModuleID(), 1);
  EXPECT_STREQ(cid.GetModuleName(), "Ombrel");
  cid.SetModuleName(nullptr);
  EXPECT_STREQ(cid.GetModuleName(), "");
}

// Only scheme, host and port come from the variable; the paths stay those of the data file. The
// prefixes are handed out encoded even then, hence the decoding.
TEST(CIDObj, ServerUrlPointsBothPrefixesAtAnotherPort) {
  unsetenv("CASINO_IDENTITY");
  setenv("CASINO_SERVER_URL", "http://127.0.0.1:6123", 1);
  CCIDObj cid;
  ASSERT_TRUE(cid.IsLoaded()) << cid.GetLoadError();
  EXPECT_EQ(Decoded(cid, cid.GetNetworkPrefix(0)), "http://127.0.0.1:6123/hand");
  EXPECT_EQ(Decoded(cid, cid.GetNetworkPrefix(1)), "http://127.0.0.1:6123/hand2");
  unsetenv("CASINO_SERVER_URL");
}

TEST(CIDObj, OwnDataFileAndMissingFile) {
  // Must be a writable array, because mkdtemp replaces the X's in place.
  char dir[] = "/tmp/cidobj-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string path = std::string(dir) + "/identity.dat";
  id::Identity d;
  std::string error;
  ASSERT_TRUE(id::Load(InstallDir() + "/identity.dat", d, error)) << error;
  d.site = 2;
  d.fullName = "Other Casino";
  // The temporary stream is closed at the end of this statement, so the file is complete before an
  // object reads it.
  std::ofstream(path) << id::Write(d);
  setenv("CASINO_IDENTITY", path.c_str(), 1);
  {
    CCIDObj cid;
    ASSERT_TRUE(cid.IsLoaded()) << cid.GetLoadError();
    EXPECT_EQ(cid.GetID(), 2);
    EXPECT_STREQ(cid.GetFullName(), "Other Casino");
  }
  std::remove(path.c_str());
  {
    // With the file gone the object must still answer: empty texts, and a table that maps each
    // byte to itself, sampled at 65. Table 2 and registry entry 5 lie just past the valid indexes
    // and give null and an empty string.
    CCIDObj cid;
    EXPECT_FALSE(cid.IsLoaded());
    EXPECT_NE(std::string(cid.GetLoadError()).find("cannot open"), std::string::npos);
    EXPECT_STREQ(cid.GetFullName(), "");
    EXPECT_EQ(cid.GetCryptMap(0)[65], 65);
    EXPECT_EQ(cid.GetCryptMap(2), nullptr);
    EXPECT_STREQ(cid.GetRegInfo(5), "");
  }
  unsetenv("CASINO_IDENTITY");
  // rmdir removes only an empty directory, so the data file has to go first.
  rmdir(dir);
}

TEST(CIDObj, TextStylesAreTheRichEditsFormats) {
  unsetenv("CASINO_IDENTITY");
  CCIDObj cid;
  // Until the floor writes them, the styles apply nothing; their sizes are the rich edit's.
  for (const CHARFORMAT* cf : {&cid.m_TextStyle1.cf, &cid.m_TextStyle2.cf, &cid.m_TextStyle3.cf}) {
    // A rich edit reads cbSize to tell which version of the structure it was given, so it must be
    // set even while the mask selects nothing.
    EXPECT_EQ(cf->cbSize, sizeof(CHARFORMAT));
    EXPECT_EQ(cf->dwMask, 0u);
  }
  // The third style has no paragraph format, so only two are checked.
  for (const PARAFORMAT* pf : {&cid.m_TextStyle1.pf, &cid.m_TextStyle2.pf}) {
    EXPECT_EQ(pf->cbSize, sizeof(PARAFORMAT));
    EXPECT_EQ(pf->dwMask, 0u);
  }
  EXPECT_EQ(cid.m_TextStyle1.hFont, nullptr);
  EXPECT_FALSE(cid.m_bDBCS);
}
