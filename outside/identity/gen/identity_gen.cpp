// identity-gen SOURCE KEYFILE OUT: writes the identity data file OUT from the plain values in
// SOURCE. The download signing key lives in KEYFILE (made once, from the system's random source,
// readable by its owner only); only its public half goes into OUT. OUT is rewritten only when
// its bytes change (else only touched, so the build sees it up to date).
#include <openssl/evp.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <utime.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "outside/identity/IdentityData.h"

namespace id = casino::identity;

namespace {

// Fails only when the file cannot be opened; an empty file gives an empty string and true. Binary
// mode keeps the bytes exact, which main needs when it compares the old OUT with the new data.
bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

// Writes a sibling ".tmp" file and renames it over the target, so a failed write leaves the old
// file in place. The result of fclose counts too, because buffered bytes may reach the disk only
// there.
bool WriteFileAtomically(const std::string& path, const std::string& data, mode_t mode) {
  std::string tmp = path + ".tmp";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;
  // Sets the mode while the file is still empty, before the key's bytes go in.
  chmod(tmp.c_str(), mode);
  bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  ok = (std::fclose(f) == 0) && ok;
  return ok && std::rename(tmp.c_str(), path.c_str()) == 0;
}

// Splits at the first '=', so a value may itself contain one: "a = b=c" gives "a" and "b=c". A
// line without '=' is skipped silently, and a repeated key keeps its last value.
std::map<std::string, std::string> ReadSource(const std::string& text) {
  std::map<std::string, std::string> values;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    auto trim = [](std::string s) {
      size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
      return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
    };
    values[trim(line.substr(0, eq))] = trim(line.substr(eq + 1));
  }
  return values;
}

// A fixed shuffle of 1..255 from the seed, so every build gives the same tables.
void MakeTables(uint64_t seed, id::Table& encode, id::Table& decode) {
  // This is the SplitMix64 generator. It works on the by-value seed parameter and depends on
  // nothing else, so one seed gives one sequence.
  auto next = [&seed] {
    uint64_t z = (seed += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  };
  for (int i = 0; i < 256; ++i) encode[i] = static_cast<unsigned char>(i);
  // Fisher-Yates over places 1 to 255: for i = 255 the remainder is 0 to 254, so j is 1 to 255.
  // Place 0 is not touched, so encoding a text puts no zero byte into it that would end a C string
  // early.
  for (int i = 255; i > 1; --i) {
    int j = 1 + static_cast<int>(next() % static_cast<uint64_t>(i));
    std::swap(encode[i], encode[j]);
  }
  for (int i = 0; i < 256; ++i) decode[encode[i]] = static_cast<unsigned char>(i);
}

// A key file that opens but does not hold 32 bytes of hex is an error and is not replaced, since a
// new key would change the public half in OUT.
bool LoadOrMakeKey(const std::string& path, std::string& seed) {
  std::string text;
  if (ReadFile(path, text)) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return id::FromHex(text, seed) && seed.size() == 32;
  }
  seed.resize(32);
  if (getrandom(seed.data(), seed.size(), 0) != static_cast<ssize_t>(seed.size())) return false;
  return WriteFileAtomically(path, id::ToHex(seed) + "\n", 0600);
}

bool PublicKey(const std::string& seed, std::string& pub) {
  // An Ed25519 raw private key is the 32-byte seed itself; the library derives the public half
  // from it.
  EVP_PKEY* key = EVP_PKEY_new_raw_private_key(
      EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(seed.data()), seed.size());
  if (!key) return false;
  unsigned char raw[32];
  // Goes in as the buffer's capacity and comes back as the length written.
  size_t len = sizeof raw;
  bool ok = EVP_PKEY_get_raw_public_key(key, raw, &len) == 1 && len == 32;
  EVP_PKEY_free(key);
  if (ok) pub.assign(reinterpret_cast<char*>(raw), len);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: identity-gen SOURCE KEYFILE OUT\n";
    return 2;
  }
  std::string text;
  if (!ReadFile(argv[1], text)) {
    std::cerr << "identity-gen: cannot read " << argv[1] << "\n";
    return 1;
  }
  // Looking up a key the source lacks gives an empty string, which atoi and strtoull turn into 0.
  auto v = ReadSource(text);
  id::Identity out;
  out.fullName = v["full_name"];
  out.address[0] = v["address.0"];
  out.address[1] = v["address.1"];
  out.copyright = v["copyright"];
  out.abbr = v["abbr"];
  out.version = v["version"];
  out.site = std::atoi(v["site"].c_str());
  // The tables must exist before the prefixes and registry entries below are encoded with them.
  MakeTables(std::strtoull(v["table_seed"].c_str(), nullptr, 10), out.encode, out.decode);
  for (int i = 0; i < 2; ++i) out.prefix[i] = id::Apply(out.encode, v["prefix." + std::to_string(i)]);
  for (int i = 0; i < 5; ++i) out.regInfo[i] = id::Apply(out.encode, v["reginfo." + std::to_string(i)]);
  std::string seed;
  if (!LoadOrMakeKey(argv[2], seed) || !PublicKey(seed, out.downloadKey)) {
    std::cerr << "identity-gen: cannot read or make the signing key " << argv[2] << "\n";
    return 1;
  }
  std::string data = id::Write(out);
  // Reads the result back before OUT is touched, so a source the parser refuses leaves the old
  // file standing. The key file may already have been made by then.
  id::Identity check;
  std::string error;
  if (!id::Parse(data, check, error)) {
    std::cerr << "identity-gen: " << argv[1] << ": " << error << "\n";
    return 1;
  }
  std::string old;
  if (ReadFile(argv[3], old) && old == data) return utime(argv[3], nullptr) == 0 ? 0 : 1;
  if (!WriteFileAtomically(argv[3], data, 0644)) {
    std::cerr << "identity-gen: cannot write " << argv[3] << "\n";
    return 1;
  }
  return 0;
}
