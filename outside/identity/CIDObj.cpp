/*
 * Fills the identity object once, in its constructor, from a data file found through the
 * environment or beside the library, and then answers from its own members. The file is parsed
 * into a local identity, the server override is applied to that, and only then are the members
 * copied. The text getters return pointers into the object's strings, so they must not outlive it.
 */
#include "outside/identity/CIDObj.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

#include "outside/identity/IdentityData.h"

namespace {

// The data file: CASINO_IDENTITY when set, else "identity.dat" beside this library, which lies
// in the installation folder.
std::string DataFilePath() {
  // A variable that is set but empty counts as not set.
  if (const char* env = std::getenv("CASINO_IDENTITY"); env && *env) return env;
  Dl_info info{};
  // Looking up this function's own address yields the path of the library that contains it,
  // whatever the working directory is.
  if (dladdr(reinterpret_cast<void*>(&DataFilePath), &info) && info.dli_fname) {
    std::string self = info.dli_fname;
    size_t slash = self.rfind('/');
    if (slash != std::string::npos) return self.substr(0, slash + 1) + "identity.dat";
  }
  return "identity.dat";
}

}  // namespace

CCIDObj::CCIDObj() {
  // Identity tables come first, so the maps are usable however the load ends.
  for (int i = 0; i < 256; ++i) m_Encode[i] = m_Decode[i] = static_cast<unsigned char>(i);
  try {
    casino::identity::Identity id;
    std::string error;
    if (!casino::identity::Load(DataFilePath(), id, error)) {
      m_strError = error;
      return;
    }
    // A bad override returns before anything is copied, so the object stays unloaded even though
    // the file itself was good.
    if (const char* server = std::getenv("CASINO_SERVER_URL"); server && *server) {
      if (!casino::identity::OverrideServer(id, server, error)) {
        m_strError = "CASINO_SERVER_URL: " + error;
        return;
      }
    }
    m_nSite = id.site;
    m_strFullName = id.fullName;
    m_strAddress[0] = id.address[0];
    m_strAddress[1] = id.address[1];
    m_strCopyright = id.copyright;
    m_strAbbr = id.abbr;
    m_strVersion = id.version;
    for (int i = 0; i < 5; ++i) m_strRegInfo[i] = id.regInfo[i];
    for (int i = 0; i < 2; ++i) m_strPrefix[i] = id.prefix[i];
    std::memcpy(m_Encode, id.encode.data(), 256);
    std::memcpy(m_Decode, id.decode.data(), 256);
    m_strDownloadKey = id.downloadKey;
    // Set last, so an exception during the copying leaves it false.
    m_bLoaded = true;
  } catch (...) {
    m_strError = "out of memory";
  }
}

int CCIDObj::SetModuleID(int id) {
  m_nModuleID = id;
  return 1;
}

// Null clears the name. Returns 0 when the copy throws; a pointer from an earlier GetModuleName
// may no longer hold after a change.
int CCIDObj::SetModuleName(const char* name) {
  try {
    m_strModuleName = name ? name : "";
  } catch (...) {
    return 0;
  }
  return 1;
}

int CCIDObj::GetModuleID() { return m_nModuleID; }
const char* CCIDObj::GetModuleName() { return m_strModuleName.c_str(); }
int CCIDObj::GetID() { return m_nSite; }
const char* CCIDObj::GetFullName() { return m_strFullName.c_str(); }
const char* CCIDObj::GetAddress(int line) { return line == 1 ? m_strAddress[1].c_str() : m_strAddress[0].c_str(); }
const char* CCIDObj::GetCopyright() { return m_strCopyright.c_str(); }
const char* CCIDObj::GetAbbr() { return m_strAbbr.c_str(); }
const char* CCIDObj::GetSoftwareVersion() { return m_strVersion.c_str(); }

const unsigned char* CCIDObj::GetCryptMap(int which) {
  if (which == 0) return m_Encode;
  if (which == 1) return m_Decode;
  return nullptr;
}

const char* CCIDObj::GetRegInfo(int which) {
  return which >= 0 && which < 5 ? m_strRegInfo[which].c_str() : "";
}

const char* CCIDObj::GetNetworkPrefix(int which) {
  return which >= 0 && which < 2 ? m_strPrefix[which].c_str() : "";
}
