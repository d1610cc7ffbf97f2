// casino-install [--identity FILE] [--ad-id TEXT]: writes the identity's registry values as the
// casino's installer does. Below HKEY_LOCAL_MACHINE, at the identity's (decoded) paths:
//   entry 0: the key whose default value starts the client id; made empty, so the game server
//            gives this installation its id at the first connection;
//   entry 1: the key holding the product id (value named by entry 2: abbreviation and version)
//            and the install serial (value named by entry 3: random, made once); on the NT line
//            of the platform its last part is preceded by " NT", where the client looks;
//   entry 4: the key whose default value is the ad id (the channel the casino came from).
// Values already there are kept (the serial and the client id stay the installation's), except
// the ad id when --ad-id gives one. The registry is the platform's (CASINO_REGISTRY names its file).
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <iostream>
#include <string>

#include "outside/identity/IdentityData.h"
#include "platform/base/Time.h"
#include "platform/registry/Registry.h"

namespace id = casino::identity;
namespace reg = platform::registry;

namespace {

std::string ProgramDir() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "./";
  std::string p(buf, static_cast<size_t>(n));
  return p.substr(0, p.rfind('/') + 1);
}

bool Fail(const std::string& what, LONG code) {
  std::cerr << "casino-install: " << what << " (error " << code << ")\n";
  return false;
}

// Sets a string value unless one is there already (or always, when force is set).
bool Keep(HKEY key, const std::string& name, const std::string& value, bool force, const std::string& where) {
  std::string old;
  if (!force && reg::GetString(key, name, old) == ERROR_SUCCESS) return true;
  LONG r = reg::SetString(key, name, value);
  return r == ERROR_SUCCESS || Fail("cannot write " + where + "\\" + name, r);
}

bool Install(const id::Identity& ident, const std::string& adId, bool forceAd) {
  std::string path[5];
  for (int i = 0; i < 5; ++i) path[i] = id::Apply(ident.decode, ident.regInfo[i]);
  if ((GetVersion() & 0x80000000u) == 0) {
    size_t slash = path[1].rfind('\\');
    if (slash != std::string::npos) path[1].insert(slash, " NT");
  }
  HKEY key = nullptr;
  LONG r = reg::CreateKey(HKEY_LOCAL_MACHINE, path[0], key);
  if (r != ERROR_SUCCESS) return Fail("cannot make " + path[0], r);
  bool ok = Keep(key, "", "", false, path[0]);
  reg::CloseKey(key);

  r = reg::CreateKey(HKEY_LOCAL_MACHINE, path[1], key);
  if (r != ERROR_SUCCESS) return Fail("cannot make " + path[1], r);
  char serial[16];
  unsigned v = 0;
  FILE* f = std::fopen("/dev/urandom", "rb");
  if (!f || std::fread(&v, sizeof v, 1, f) != 1) v = static_cast<unsigned>(std::time(nullptr));
  if (f) std::fclose(f);
  std::snprintf(serial, sizeof serial, "%08X", v);
  ok = Keep(key, path[2], ident.abbr + "-" + ident.version, false, path[1]) && ok;
  ok = Keep(key, path[3], serial, false, path[1]) && ok;
  reg::CloseKey(key);

  r = reg::CreateKey(HKEY_LOCAL_MACHINE, path[4], key);
  if (r != ERROR_SUCCESS) return Fail("cannot make " + path[4], r);
  ok = Keep(key, "", adId, forceAd, path[4]) && ok;
  reg::CloseKey(key);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::string identity = ProgramDir() + "identity.dat";
  std::string adId = "web";
  bool forceAd = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--identity" && i + 1 < argc) {
      identity = argv[++i];
    } else if (a == "--ad-id" && i + 1 < argc) {
      adId = argv[++i];
      forceAd = true;
    } else {
      std::cerr << "usage: casino-install [--identity FILE] [--ad-id TEXT]\n";
      return 2;
    }
  }
  id::Identity ident;
  std::string error;
  if (!id::Load(identity, ident, error)) {
    std::cerr << "casino-install: " << error << "\n";
    return 1;
  }
  return Install(ident, adId, forceAd) ? 0 : 1;
}
