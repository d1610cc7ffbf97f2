/*
 * Keeps settings as section, name and value entries in memory, with the registry as their store.
 * The constructor loads them and the destructor saves them, so changes reach the registry when the
 * object is destroyed. Each entry's changed flag links the two: loading leaves it 0, an ordinary
 * change sets it to 1, and Save writes just the flagged entries.
 */
#include "services/ClientSettings.h"

#include <cstring>
#include <new>

#include "platform/base/Numbers.h"
#include "platform/registry/Registry.h"
#include "services/Key.h"

namespace {
constexpr DWORD kNameChars = 260;
constexpr DWORD kDataBytes = 1024;
}  // namespace

CClientSettings::CClientSettings(const char* root) : m_strRoot(root) { Load(); }

CClientSettings::~CClientSettings() { Save(); }

void CClientSettings::Load() {
  CKey root;
  if (!root.Create(HKEY_LOCAL_MACHINE, m_strRoot)) return;
  for (DWORD i = 0;; ++i) {
    char section[kNameChars];
    DWORD sectionChars = kNameChars;
    if (RegEnumKeyEx(root.m_hKey, i, section, &sectionChars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    CKey sub;
    // A section that can't be opened is skipped, and the enumeration goes on with the next.
    if (!sub.Open(root.m_hKey, section)) continue;
    for (DWORD j = 0;; ++j) {
      char name[kNameChars];
      DWORD nameChars = kNameChars;
      BYTE data[kDataBytes + 1];
      DWORD dataBytes = kDataBytes;
      DWORD type = 0;
      if (RegEnumValue(sub.m_hKey, j, name, &nameChars, nullptr, &type, data, &dataBytes) != ERROR_SUCCESS) break;
      data[dataBytes] = 0;  // the buffer holds one byte more than the registry may fill
      // Passing 1 for loaded keeps the entry unflagged, so values just read aren't written back.
      SetSetting(section, name, reinterpret_cast<const char*>(data), 1);
    }
  }
}

// A null section or name counts as an empty string. The entry stays owned by m_entries; its
// address survives growth of the vector, which moves only the unique_ptrs.
SettingEntry* CClientSettings::Find(const char* section, const char* name) {
  const char* s = section ? section : "";
  const char* n = name ? name : "";
  for (auto& e : m_entries)
    if (std::strcmp(e->section, s) == 0 && std::strcmp(e->name, n) == 0) return e.get();
  return nullptr;
}

int CClientSettings::GetSetting(const char* section, const char* name, CString& out) {
  SettingEntry* e = Find(section, name);
  if (!e) return 0;
  out = e->value;
  return 1;
}

int CClientSettings::GetSetting(const char* section, const char* name, int& out) {
  SettingEntry* e = Find(section, name);
  if (!e) return 0;
  out = platform::base::ReadInt(e->value.view());
  return 1;
}

int CClientSettings::SetSetting(const char* section, const char* name, const char* value, int loaded) {
  const char* v = value ? value : "";
  try {
    if (SettingEntry* e = Find(section, name)) {
      // An equal value returns before the flag is touched, so a change still waiting to be saved
      // keeps waiting even if the same value comes again with loaded 1.
      if (std::strcmp(e->value, v) == 0) return 1;
      e->value = v;
      e->changed = loaded == 0 ? 1 : 0;
      return 1;
    }
    auto e = std::make_unique<SettingEntry>();
    e->section = section ? section : "";
    e->name = name ? name : "";
    e->value = v;
    e->changed = loaded == 0 ? 1 : 0;
    // The entry joins the list once it is completely filled; if memory runs out earlier, the list
    // is unchanged.
    m_entries.push_back(std::move(e));
    return 1;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int CClientSettings::SetSetting(const char* section, const char* name, int value) {
  return SetSetting(section, name, platform::base::WriteInt(value).c_str(), 0);
}

void CClientSettings::Save() {
  for (auto& e : m_entries) {
    if (!e->changed) continue;
    // A section is one key below the root: a name typed by the player ("User_" + name) must
    // not reach other keys through a "\".
    if (e->section.IsEmpty() || e->section.Find('\\') >= 0) continue;
    CKey key;
    if (!key.Create(HKEY_LOCAL_MACHINE, m_strRoot + "\\" + e->section)) continue;
    // The flag is cleared only after a successful write.
    if (key.SetStringValue(e->value, e->name)) e->changed = 0;
    key.Close();
  }
}
