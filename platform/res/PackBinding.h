#pragma once
// The binding classes the pack build generates (BINDING_CLASS in casino_pack): constructing
// one with a non-zero argument joins its pack to the current module's resource chain. The
// common pack binds CInitD, a game's own pack CInitLangD.
#include "platform/base/Types.h"

class __attribute__((visibility("default"))) CInitD {
 public:
  CInitD(int join = 0);
  CInitD& operator=(const CInitD& other);

 private:
  DWORD m_reserved;
};

class __attribute__((visibility("default"))) CInitLangD {
 public:
  CInitLangD(int join = 0);
  CInitLangD& operator=(const CInitLangD& other);

 private:
  DWORD m_reserved;
};
