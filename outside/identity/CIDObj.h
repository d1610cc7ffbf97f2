#pragma once
// The installation identity component (libNorrow4.so): one object, made by the floor and shared
// by every module. Its values come from the installation's data file "identity.dat"
// (outside/identity/README.md). No virtual functions: the destructor belongs to the
// client-services library, and this library must not depend on it.
#include <string>

#include "outside/identity/TextStyle.h"
#include "platform/base/Types.h"

#define NORROW4_API __attribute__((visibility("default")))

class NORROW4_API CCIDObj {
 public:
  // Written by the floor; read by the panes, the message box and the message line.
  CIDTextStyle m_TextStyle1;
  CIDTextStyle m_TextStyle2;
  CIDTextStyle3 m_TextStyle3;
  BOOL m_bDBCS = FALSE;  // a double-byte character set is in use

  CCIDObj();
  ~CCIDObj();  // defined by the client-services library: destroys the fonts of styles 3, 2, 1
  CCIDObj(const CCIDObj&) = delete;
  CCIDObj& operator=(const CCIDObj&) = delete;

  int SetModuleID(int id);
  int SetModuleName(const char* name);
  int GetModuleID();
  const char* GetModuleName();

  int GetID();  // site variant
  const char* GetFullName();
  const char* GetAddress(int line);  // 0 or 1
  const char* GetCopyright();
  const char* GetAbbr();
  const char* GetSoftwareVersion();

  // 0: encode, 1: decode; 256 bytes indexed by byte value, valid for the whole run.
  const unsigned char* GetCryptMap(int which);
  // Encoded texts: registry entries 0 to 4 and hand-shake prefixes 0 and 1.
  const char* GetRegInfo(int which);
  const char* GetNetworkPrefix(int which);

  // Not part of the component's interface to the system: whether the data file was read, and
  // if not, why. A component without its data answers empty texts and identity tables.
  bool IsLoaded() const { return m_bLoaded; }
  const char* GetLoadError() const { return m_strError.c_str(); }
  // The public key (32 raw bytes) that downloaded programs are checked with; "" when none.
  const std::string& GetDownloadKey() const { return m_strDownloadKey; }

 private:
  int m_nModuleID = 0;
  std::string m_strModuleName;
  int m_nSite = 0;
  std::string m_strFullName;
  std::string m_strAddress[2];
  std::string m_strCopyright;
  std::string m_strAbbr;
  std::string m_strVersion;
  std::string m_strRegInfo[5];
  std::string m_strPrefix[2];
  unsigned char m_Encode[256] = {};
  unsigned char m_Decode[256] = {};
  std::string m_strDownloadKey;
  std::string m_strError;
  bool m_bLoaded = false;
};
