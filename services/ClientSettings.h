#pragma once
// The remembered values of the installation: read whole from the registry below
// HKEY_LOCAL_MACHINE\<root> when built, changed in memory during the run, and written back
// (changed entries only) when destroyed. Each section is a subkey of the root, each entry a
// REG_SZ value of it.
#include <memory>
#include <vector>

#include "platform/base/String.h"
#include "services/Export.h"

struct TAVRIN_API SettingEntry {
  CString section;
  CString name;
  CString value;
  int changed;  // 1: written back at exit
};

class TAVRIN_API CClientSettings {
 public:
  explicit CClientSettings(const char* root);
  ~CClientSettings();
  CClientSettings(const CClientSettings&) = delete;
  CClientSettings& operator=(const CClientSettings&) = delete;

  // 1 found, 0 missing (out unchanged). Section and name are case-sensitive.
  int GetSetting(const char* section, const char* name, CString& out);
  int GetSetting(const char* section, const char* name, int& out);
  // loaded 0: a change saved at exit; loaded 1: for this run only. 0 when memory runs out.
  int SetSetting(const char* section, const char* name, const char* value, int loaded);
  int SetSetting(const char* section, const char* name, int value);


 private:
  void Save();
  SettingEntry* Find(const char* section, const char* name);
  void Load();

  std::vector<std::unique_ptr<SettingEntry>> m_entries;
  CString m_strRoot;
};
