// The data file reader and the installed data file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "outside/identity/IdentityData.h"
#include "outside/identity/tests/TestDirs.h"

namespace id = casino::identity;

namespace {

std::string Installed() { return InstallDir() + "/identity.dat"; }

// Splits at the first " = " and trims nothing, so it is stricter than the generator's reader: a
// source line written "key=value" is skipped here.
std::map<std::string, std::string> SourceValues() {
  std::ifstream in(SourceDir() + "/outside/identity/identity.in");
  std::map<std::string, std::string> v;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    size_t eq = line.find(" = ");
    if (eq != std::string::npos) v[line.substr(0, eq)] = line.substr(eq + 3);
  }
  return v;
}

// A small valid identity for the tests to alter. Its encode table maps b to 256 - b, so 1 becomes
// 255 and 255 becomes 1, while 0 and 128 stay. It has no download key; a test that needs one sets
// it.
id::Identity Sample() {
  id::Identity s;
  s.fullName = "Test Casino";
  s.address[0] = "Maker";
  s.address[1] = "Street 1";
  s.copyright = "(c)";
  s.abbr = "TC";
  s.version = "1.0a";
  for (int i = 0; i < 256; ++i) s.encode[i] = static_cast<unsigned char>(i == 0 ? 0 : 256 - i);
  // Filled from encode, so the two tables are inverses whatever formula stands above.
  for (int i = 0; i < 256; ++i) s.decode[s.encode[i]] = static_cast<unsigned char>(i);
  s.prefix[0] = id::Apply(s.encode, "http://127.0.0.1:1/hand");
  s.prefix[1] = id::Apply(s.encode, "http://127.0.0.1:1/hand2");
  for (int i = 0; i < 5; ++i) s.regInfo[i] = id::Apply(s.encode, "KEY\\" + std::to_string(i));
  return s;
}

}  // namespace

TEST(IdentityData, InstalledFileHoldsTheSourceValuesWithInverseTables) {
  id::Identity d;
  std::string error;
  ASSERT_TRUE(id::Load(Installed(), d, error)) << error;
  EXPECT_TRUE(id::TablesValid(d.encode, d.decode));
  for (int b = 1; b < 256; ++b) {
    EXPECT_NE(d.encode[b], 0) << b;
    EXPECT_EQ(d.decode[d.encode[b]], b);
  }
  // A random shuffle of 255 values leaves about one in its place on average, so 200 moved is a
  // loose bound that still catches a table left almost in order.
  int moved = 0;
  for (int b = 1; b < 256; ++b) moved += d.encode[b] != b;
  EXPECT_GT(moved, 200) << "the encode table hardly scrambles";

  auto src = SourceValues();
  EXPECT_EQ(d.fullName, src["full_name"]);
  EXPECT_EQ(d.version, src["version"]);
  for (int i = 0; i < 2; ++i) {
    std::string key = "prefix." + std::to_string(i);
    // Both checks are needed: the stored bytes must differ from the source text, and decoding must
    // bring that text back.
    EXPECT_NE(d.prefix[i], src[key]) << "stored in the clear";
    EXPECT_EQ(id::Apply(d.decode, d.prefix[i]), src[key]);
  }
  for (int i = 0; i < 5; ++i) {
    std::string key = "reginfo." + std::to_string(i);
    EXPECT_EQ(id::Apply(d.decode, d.regInfo[i]), src[key]);
  }
  EXPECT_EQ(d.downloadKey.size(), 32u);
}

TEST(IdentityData, WriteReadsBack) {
  id::Identity s = Sample();
  // Sample has no key, so one of the required 32 bytes is set to have it make the round trip too.
  s.downloadKey = std::string(32, '\x7f');
  id::Identity back;
  std::string error;
  ASSERT_TRUE(id::Parse(id::Write(s), back, error)) << error;
  EXPECT_EQ(back.fullName, s.fullName);
  EXPECT_EQ(back.address[1], s.address[1]);
  EXPECT_EQ(back.version, s.version);
  EXPECT_EQ(back.encode, s.encode);
  EXPECT_EQ(back.prefix[1], s.prefix[1]);
  EXPECT_EQ(back.regInfo[4], s.regInfo[4]);
  EXPECT_EQ(back.downloadKey, s.downloadKey);
}

// Each case takes a good file and breaks one thing, so the expected piece of the error text shows
// that the parser refused it for that reason.
TEST(IdentityData, RefusesBrokenFiles) {
  const std::string good = id::Write(Sample());
  // The good text with the line of one key replaced (or left out when the value is null).
  auto replaceLine = [&](const std::string& key, const char* value) {
    std::istringstream in(good);
    std::string line, out;
    while (std::getline(in, line)) {
      // Matching the key together with " = " at the start of the line keeps a key from matching a
      // longer one that begins with it.
      if (line.rfind(key + " = ", 0) != 0) out += line + "\n";
      else if (value) out += key + " = " + value + "\n";
    }
    return out;
  };
  id::Identity s = Sample();
  // encode[1] is now 254, but decode[254] is still 2, so byte 1 no longer comes back.
  std::swap(s.encode[1], s.encode[2]);  // decode no longer its inverse
  std::string notInverse = id::Write(s);
  s = Sample();
  // Both 5 and 6 now encode to 250, and decode[250] can give back only one of them, 6.
  s.encode[5] = s.encode[6];  // two bytes alike
  std::string notPermutation = id::Write(s);
  s = Sample();
  // Zero now encodes to 247 and 9 to 0. decode is rebuilt to match, so the tables are true
  // inverses and the moved zero is the one thing left to refuse.
  std::swap(s.encode[0], s.encode[9]);
  for (int i = 0; i < 256; ++i) s.decode[s.encode[i]] = static_cast<unsigned char>(i);
  std::string zeroMoved = id::Write(s);

  const struct {
    const char* what;
    std::string text;
    const char* error;
  } cases[] = {
      {"missing key", replaceLine("abbr", nullptr), "missing 'abbr'"},
      {"unknown key", good + "colour = red\n", "unknown key"},
      {"key twice", good + "abbr = XX\n", "given twice"},
      {"no equals", good + "abbr\n", "no '='"},
      {"version", replaceLine("version", "1.0-beta"), "version"},
      {"short table", replaceLine("encode", "00ff"), "256 bytes"},
      {"bad hex", replaceLine("prefix.0", "zz"), "prefix.0"},
      {"not inverse", notInverse, "inverse"},
      {"not a permutation", notPermutation, "inverse"},
      {"zero moved", zeroMoved, "inverse"},
      {"format", replaceLine("format", "2"), "format"},
      {"key length", good + "download_key = 00\n", "download_key"},
  };
  // Checks the message as well as the refusal, since a case refused for some other reason would
  // prove nothing.
  for (const auto& c : cases) {
    id::Identity out;
    std::string error;
    EXPECT_FALSE(id::Parse(c.text, out, error)) << c.what;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
  }
}

// The trailing slash of the new server must not be doubled: the result is ":5555/hand", not
// ":5555//hand".
TEST(IdentityData, ServerOverrideKeepsEachPrefixPath) {
  id::Identity s = Sample();
  std::string error;
  ASSERT_TRUE(id::OverrideServer(s, "http://127.0.0.1:5555/", error)) << error;
  EXPECT_EQ(id::Apply(s.decode, s.prefix[0]), "http://127.0.0.1:5555/hand");
  EXPECT_EQ(id::Apply(s.decode, s.prefix[1]), "http://127.0.0.1:5555/hand2");
  // No scheme, no host, and a path of its own. A refused address must leave the stored prefix as
  // it was.
  for (const char* bad : {"127.0.0.1:5555", "http://", "http://host/path"}) {
    id::Identity t = Sample();
    EXPECT_FALSE(id::OverrideServer(t, bad, error)) << bad;
    EXPECT_EQ(t.prefix[0], Sample().prefix[0]) << bad;
  }
}
