/*
 * Answers requests for names in the download folder with a file on disk or with a text made on the
 * spot. Open must succeed first, as it sets the root and the signing seed that the rest reads.
 * Lookup checks the name as text, then looks for a real file, and after that tries a signature and
 * a size line. Since a link inside the folder can point elsewhere, Inside compares resolved paths
 * before anything is handed out.
 */
#include "outside/server/src/Files.h"

#include <openssl/evp.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "outside/identity/IdentityData.h"

namespace casino::server {
namespace {

// stat follows symbolic links, so a link to a regular file counts as one; whether its target lies
// in the folder is left to Inside.
bool IsFile(const std::string& p) {
  struct stat st {};
  return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool ReadAll(const std::string& p, std::string& out) {
  std::ifstream f(p, std::ios::binary);
  if (!f) return false;
  std::ostringstream s;
  s << f.rdbuf();
  out = s.str();
  return true;
}

// Relative, "/"-separated, no empty, "." or ".." parts, no backslash or control bytes.
bool NameSafe(std::string_view name) {
  if (name.empty() || name.size() > 1024) return false;
  size_t start = 0;
  // The <= lets a trailing slash be seen: "a/" has size 2, the second part starts at 2 and is
  // empty, so the name is refused. A leading slash fails the same way on the first part.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    std::string_view part = name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part)
      if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == 0x7f) return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

}  // namespace

bool Files::Open(const std::string& root, const std::string& signingKey, std::string& error) {
  char real[PATH_MAX];
  if (!realpath(root.c_str(), real)) {
    error = "no download folder " + root;
    return false;
  }
  // Stored with links resolved, because Inside compares it with paths that realpath resolved too.
  root_ = real;
  // Cleared first, so opening again without a key does not go on signing with the old one.
  seed_.clear();
  if (!signingKey.empty()) {
    std::string hex;
    if (!ReadAll(signingKey, hex)) {
      error = "cannot read the signing key " + signingKey;
      return false;
    }
    while (!hex.empty() && (hex.back() == '\n' || hex.back() == '\r')) hex.pop_back();
    if (!identity::FromHex(hex, seed_) || seed_.size() != 32) {
      error = "the signing key " + signingKey + " is not 32 bytes of hex";
      seed_.clear();
      return false;
    }
  }
  return true;
}

bool Files::Inside(const std::string& path) const {
  char real[PATH_MAX];
  if (!realpath(path.c_str(), real)) return false;
  std::string r = real;
  // The slash after the root is needed: with root "/srv/files" the path "/srv/files2/x" starts
  // with the same text but lies outside.
  return r.size() > root_.size() && r.compare(0, root_.size(), root_) == 0 && r[root_.size()] == '/';
}

// A file that exists under the exact name wins over a generated answer. If that file resolves to a
// place outside the folder the answer is Refused; an outside target of a signature or size query
// just leaves NotFound.
Files::Answer Files::Lookup(std::string_view name) const {
  Answer a;
  if (!NameSafe(name)) {
    a.kind = Kind::Refused;
    return a;
  }
  std::string full = root_ + "/" + std::string(name);
  if (IsFile(full)) {
    if (!Inside(full)) {
      a.kind = Kind::Refused;
      return a;
    }
    a.kind = Kind::File;
    a.path = full;
    return a;
  }
  // FILE.sig: the signature of FILE.
  if (name.size() > 4 && name.substr(name.size() - 4) == ".sig" && !seed_.empty()) {
    std::string target = full.substr(0, full.size() - 4);
    std::string bytes;
    if (IsFile(target) && Inside(target) && ReadAll(target, bytes)) {
      a.kind = Kind::Text;
      a.text = Sign(bytes);
      return a;
    }
  }
  // NAME.LLL: the size of NAME.exe and a description (the first line of NAME.txt, else NAME).
  size_t dot = name.rfind('.');
  // The name must end in a dot and three characters, whatever they are. "games/slots.eng" asks
  // about games/slots.exe, and with a size of 48213 and no slots.txt the reply is "48213 slots".
  if (dot != std::string_view::npos && name.size() - dot == 4 && name.find('/', dot) == std::string_view::npos) {
    std::string base = root_ + "/" + std::string(name.substr(0, dot));
    struct stat st {};
    if (IsFile(base + ".exe") && Inside(base + ".exe") && stat((base + ".exe").c_str(), &st) == 0) {
      std::string description;
      if (IsFile(base + ".txt") && Inside(base + ".txt") && ReadAll(base + ".txt", description)) {
        // Without a line break find_first_of gives npos, and the whole text is the description.
        description = description.substr(0, description.find_first_of("\r\n"));
      } else {
        std::string_view stem = name.substr(0, dot);
        size_t slash = stem.rfind('/');
        description = std::string(slash == std::string_view::npos ? stem : stem.substr(slash + 1));
      }
      a.kind = Kind::Text;
      a.text = std::to_string(static_cast<long long>(st.st_size)) + " " + description;
      return a;
    }
  }
  return a;
}

// Failure in the crypto library gives an empty string too, the same as having no key.
std::string Files::Sign(std::string_view bytes) const {
  if (seed_.empty()) return "";
  EVP_PKEY* key = EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr,
                                               reinterpret_cast<const unsigned char*>(seed_.data()), seed_.size());
  if (!key) return "";
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  unsigned char sig[64];
  size_t len = sizeof sig;
  // Ed25519 does its own hashing, so no digest is named and the bytes are signed in a single call.
  bool ok = ctx && EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key) == 1 &&
            EVP_DigestSign(ctx, sig, &len, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) == 1;
  // Both are released on success and failure alike; EVP_MD_CTX_free accepts null.
  EVP_MD_CTX_free(ctx);
  EVP_PKEY_free(key);
  return ok ? identity::ToHex(std::string_view(reinterpret_cast<char*>(sig), len)) : "";
}

}  // namespace casino::server
