#pragma once
// The common pack's binding class: joining puts the pack's texts and templates in the chain.
#include "platform/base/Types.h"

class __attribute__((visibility("default"))) CInitD {
 public:
  CInitD(int join = 0);
  CInitD& operator=(const CInitD& other);

 private:
  DWORD m_reserved;
};
