#pragma once
// A registry key holder below one of the roots.
#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "services/Export.h"

class TAVRIN_API CKey {
 public:
  CKey();
  ~CKey();
  CKey(const CKey&) = delete;
  CKey& operator=(const CKey&) = delete;

  // Opens the key, creating it when missing; 1/0.
  int Create(HKEY parent, const char* path);
  // Opens an existing key; 1/0.
  int Open(HKEY parent, const char* path);
  void Close();
  // A REG_SZ of the text with its NUL; a null or empty name is the default value.
  int SetStringValue(const char* value, const char* name = nullptr);
  // The value as text up to its first NUL, whatever its type; out is emptied first.
  int GetStringValue(CString& out, const char* name = nullptr);

  HKEY m_hKey;
};
