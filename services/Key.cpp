/*
 * Holds one open registry key at a time and reads or writes text values in it. Create or Open must
 * succeed first; without a held key the value calls return 0. Because both close the old key
 * before trying the new one, a failed call leaves the holder empty.
 */
#include "services/Key.h"

#include <cstring>
#include <vector>

#include "platform/registry/Registry.h"

CKey::CKey() : m_hKey(nullptr) {}

CKey::~CKey() { Close(); }

// A held key is closed before another is taken, so no handle is left behind.
int CKey::Create(HKEY parent, const char* path) {
  Close();
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyEx(parent, path ? path : "", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                     &disposition) != ERROR_SUCCESS)
    return 0;
  m_hKey = key;
  return 1;
}

int CKey::Open(HKEY parent, const char* path) {
  Close();
  HKEY key = nullptr;
  if (RegOpenKeyEx(parent, path ? path : "", 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return 0;
  m_hKey = key;
  return 1;
}

void CKey::Close() {
  if (m_hKey) RegCloseKey(m_hKey);
  m_hKey = nullptr;
}

int CKey::SetStringValue(const char* value, const char* name) {
  if (!m_hKey) return 0;
  const char* v = value ? value : "";
  return RegSetValueEx(m_hKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(v), DWORD(std::strlen(v) + 1)) ==
         ERROR_SUCCESS;
}

int CKey::GetStringValue(CString& out, const char* name) {
  out.Empty();
  if (!m_hKey) return 0;
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueEx(m_hKey, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return 0;
  // The extra byte keeps the buffer non-empty for a zero-length value. The strnlen below stops at
  // size when the stored data has no NUL.
  std::vector<char> data(size + 1, '\0');
  if (RegQueryValueEx(m_hKey, name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS)
    return 0;
  out = CString(data.data(), int(strnlen(data.data(), size)));
  return 1;
}
