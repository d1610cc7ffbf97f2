// The settings store over a registry of the test's own.
#include <gtest/gtest.h>

#include <string>

#include "platform/registry/Registry.h"
#include "services/ClientSettings.h"
#include "services/Key.h"

namespace {

namespace reg = platform::registry;
const char* const kRoot = "SOFTWARE\\Maker\\Casino";

class Settings : public ::testing::Test {
 protected:
  // Each test gets an empty store of its own, so no values pass from one test to the next.
  void SetUp() override { reg::UseStore(reg::NewMemoryStore()); }

  // This writes straight to the registry, past the settings object. Values must be put before a
  // CClientSettings is built to be loaded by it; later ones stand for another program's writes.
  static void Put(const std::string& section, const std::string& name, const std::string& value) {
    HKEY k;
    ASSERT_EQ(reg::CreateKey(HKEY_LOCAL_MACHINE, std::string(kRoot) + "\\" + section, k), ERROR_SUCCESS);
    ASSERT_EQ(reg::SetString(k, name, value), ERROR_SUCCESS);
    reg::CloseKey(k);
  }
  // The stored text, or "<none>".
  static std::string Stored(const std::string& section, const std::string& name) {
    HKEY k;
    // A missing key and a missing value give the same answer, so callers cannot tell which of the
    // two was absent.
    if (reg::OpenKey(HKEY_LOCAL_MACHINE, std::string(kRoot) + "\\" + section, k) != ERROR_SUCCESS) return "<none>";
    std::string v;
    LONG r = reg::GetString(k, name, v);
    reg::CloseKey(k);
    return r == ERROR_SUCCESS ? v : "<none>";
  }
  static int ValueCount(const std::string& section) {
    HKEY k;
    // -1 means that the key does not exist, which differs from 0 for a key without values.
    if (reg::OpenKey(HKEY_LOCAL_MACHINE, std::string(kRoot) + "\\" + section, k) != ERROR_SUCCESS) return -1;
    int n = 0;
    std::string name;
    while (reg::EnumValue(k, DWORD(n), name) == ERROR_SUCCESS) ++n;
    reg::CloseKey(k);
    return n;
  }
};

// Only values exactly one level below the root are loaded. A value on the root itself and one in a
// nested key are both skipped, and the nested one cannot be reached under its full path or its
// last part.
TEST_F(Settings, LoadsEachSectionAndNothingElse) {
  Put("Misc", "LastUser", "ann");
  Put("MMedia", "Music", "0");
  Put("Misc\\Deeper", "Hidden", "x");
  HKEY root;
  ASSERT_EQ(reg::CreateKey(HKEY_LOCAL_MACHINE, kRoot, root), ERROR_SUCCESS);
  reg::SetString(root, "AtRoot", "y");
  reg::CloseKey(root);

  CClientSettings s(kRoot);
  CString text;
  // The start value -1 makes sure that the 0 read below really came from the store.
  int n = -1;
  EXPECT_TRUE(s.GetSetting("Misc", "LastUser", text));
  EXPECT_EQ(text, "ann");
  EXPECT_TRUE(s.GetSetting("MMedia", "Music", n));
  EXPECT_EQ(n, 0);
  EXPECT_FALSE(s.GetSetting("", "AtRoot", text));
  EXPECT_FALSE(s.GetSetting("Misc\\Deeper", "Hidden", text));
  EXPECT_FALSE(s.GetSetting("Deeper", "Hidden", text));
  // A failed read leaves the caller's variable alone, so a default can be set before the call.
  text = "kept";
  EXPECT_FALSE(s.GetSetting("Misc", "Nothing", text));
  EXPECT_EQ(text, "kept");
}

// The limit is 1024 bytes with the closing NUL counted. Reading a section stops at the first value
// over it, so A is kept, while Big and the C that follows are lost. The next section is read as
// usual.
TEST_F(Settings, AValueOverAKilobyteEndsItsSection) {
  Put("Misc", "A", "first");
  Put("Misc", "Big", std::string(1024, 'x'));  // 1025 bytes with its NUL
  Put("Misc", "C", "after");
  Put("Other", "D", std::string(1023, 'y'));   // exactly 1024: still read
  CClientSettings s(kRoot);
  CString v;
  EXPECT_TRUE(s.GetSetting("Misc", "A", v));
  EXPECT_FALSE(s.GetSetting("Misc", "Big", v));
  EXPECT_FALSE(s.GetSetting("Misc", "C", v));
  EXPECT_TRUE(s.GetSetting("Other", "D", v));
  EXPECT_EQ(v.GetLength(), 1023);
}

TEST_F(Settings, OnlyChangesReachTheRegistryAtExit) {
  Put("Misc", "LastUser", "ann");
  Put("User_ann", "Pass", "old-secret");
  {
    // The inner block matters because saving happens in the destructor, and the checks after it
    // look at the registry. The last argument of SetSetting is 0 for a value to save and 1 for one
    // that lasts only for this run.
    CClientSettings s(kRoot);
    EXPECT_EQ(s.SetSetting("Misc", "LastUser", "ann", 0), 1);  // equal: no change mark
    EXPECT_EQ(s.SetSetting("User_ann", "Pass", "new-secret", 1), 1);  // run-only
    EXPECT_EQ(s.SetSetting("User_bob", "Pass", "bob-secret", 1), 1);
    EXPECT_EQ(s.SetSetting("Misc", "Changed", "a", 0), 1);
    EXPECT_EQ(s.SetSetting("Misc", "Cancelled", "b", 0), 1);
    EXPECT_EQ(s.SetSetting("Misc", "Cancelled", "c", 1), 1);  // a run-only set cancels the unsaved change
    // The number form has no flag here and is saved. It is kept as text, so it can be read back
    // either way.
    EXPECT_EQ(s.SetSetting("Misc", "Count", 5), 1);
    CString text;
    int n = 0;
    EXPECT_TRUE(s.GetSetting("Misc", "Count", text));
    EXPECT_EQ(text, "5");
    EXPECT_TRUE(s.GetSetting("Misc", "Count", n));
    EXPECT_EQ(n, 5);
    EXPECT_TRUE(s.GetSetting("User_ann", "Pass", text));
    EXPECT_EQ(text, "new-secret");
    // Nothing is written before the store is destroyed.
    EXPECT_EQ(Stored("Misc", "Changed"), "<none>");
    // This changes the value behind the store's back. If the unchanged entry were written at exit,
    // "ann" would replace it.
    Put("Misc", "LastUser", "changed-by-another-run");
  }
  EXPECT_EQ(Stored("Misc", "LastUser"), "changed-by-another-run");  // the unchanged entry was not written
  EXPECT_EQ(Stored("User_ann", "Pass"), "old-secret");
  EXPECT_EQ(Stored("User_bob", "Pass"), "<none>");
  EXPECT_EQ(Stored("Misc", "Changed"), "a");
  EXPECT_EQ(Stored("Misc", "Cancelled"), "<none>");
  EXPECT_EQ(Stored("Misc", "Count"), "5");
}

TEST_F(Settings, SectionsAreCaseSensitiveInMemoryAndShareOneKey) {
  {
    CClientSettings s(kRoot);
    // In memory these are three separate entries, as both section and value names are compared
    // with case. The registry ignores case, so all three land on one value, written as "lower",
    // "upper" and then "name".
    s.SetSetting("misc", "A", "lower", 0);
    s.SetSetting("Misc", "A", "upper", 0);
    s.SetSetting("Misc", "a", "name", 0);
    CString v;
    ASSERT_TRUE(s.GetSetting("misc", "A", v));
    EXPECT_EQ(v, "lower");
    ASSERT_TRUE(s.GetSetting("Misc", "A", v));
    EXPECT_EQ(v, "upper");
    ASSERT_TRUE(s.GetSetting("Misc", "a", v));
    EXPECT_EQ(v, "name");
  }
  // Saved in list order into the one key: the last write of a value wins.
  EXPECT_EQ(Stored("MISC", "A"), "name");
  EXPECT_EQ(ValueCount("Misc"), 1);
}

// Reading takes the leading digits and ignores the rest: "-3x" gives -3 and a number too large
// stops at 2147483647. Text without digits gives 0 and still counts as found, unlike the reply
// reader, which refuses such values.
TEST_F(Settings, IntegersReadAsTheCRunTimeDoes) {
  Put("S", "Neg", "-3x");
  Put("S", "None", "x");
  Put("S", "Huge", "99999999999");
  CClientSettings s(kRoot);
  int n = 1;
  EXPECT_TRUE(s.GetSetting("S", "Neg", n));
  EXPECT_EQ(n, -3);
  EXPECT_TRUE(s.GetSetting("S", "None", n));
  EXPECT_EQ(n, 0);
  EXPECT_TRUE(s.GetSetting("S", "Huge", n));
  EXPECT_EQ(n, 2147483647);
}

TEST_F(Settings, APlayerNameCannotReachAnotherKey) {
  {
    CClientSettings s(kRoot);
    // The backslashes would make this section name a path to other keys. Such a section is not
    // saved at all, neither under Misc nor under User_a, while the ordinary section set after it
    // still is.
    s.SetSetting("User_a\\..\\Misc", "HAND", "planted", 0);
    s.SetSetting("User_ok", "Chip1", "3", 0);
  }
  EXPECT_EQ(Stored("Misc", "HAND"), "<none>");
  EXPECT_EQ(Stored("User_a", "HAND"), "<none>");
  EXPECT_EQ(Stored("User_ok", "Chip1"), "3");
}

TEST_F(Settings, EncodedBytesSurviveTheRoundTrip) {
  // The sample mixes high bytes, a control byte and a space. It holds no NUL, which would end the
  // stored text early.
  const std::string encoded = "\x81\xfe\x7f\x01 ~";
  {
    CClientSettings s(kRoot);
    s.SetSetting("Misc", "HAND", encoded.c_str(), 0);
  }
  // The first object has written its values by now, so this second one reads them from the
  // registry, not from memory.
  CClientSettings again(kRoot);
  CString v;
  ASSERT_TRUE(again.GetSetting("Misc", "HAND", v));
  EXPECT_EQ(v.str(), encoded);
}

TEST_F(Settings, KeyReadsAnyTypeAsTextToItsFirstNul) {
  CKey key;
  ASSERT_TRUE(key.Create(HKEY_LOCAL_MACHINE, "SOFTWARE\\K"));
  ASSERT_TRUE(key.SetStringValue("text"));
  // The raw handle is used to store another type with a NUL inside. Reading it as text ends there
  // and gives "ab".
  ASSERT_EQ(reg::SetValue(key.m_hKey, "bin", REG_BINARY, std::string("ab\0cd", 5)), ERROR_SUCCESS);
  CString out = "old";
  EXPECT_TRUE(key.GetStringValue(out));
  EXPECT_EQ(out, "text");
  // An empty name and no name both mean the key's default value.
  EXPECT_TRUE(key.GetStringValue(out, ""));
  EXPECT_EQ(out, "text");
  EXPECT_TRUE(key.GetStringValue(out, "bin"));
  EXPECT_EQ(out, "ab");
  EXPECT_FALSE(key.GetStringValue(out, "missing"));
  // A failed read empties the output here, whereas CClientSettings::GetSetting leaves it as it
  // was.
  EXPECT_EQ(out, "");
  key.Close();
  EXPECT_FALSE(key.Open(HKEY_LOCAL_MACHINE, "SOFTWARE\\Nope"));
  // The key was closed and the open failed, so there is no key to write to and the call reports
  // failure.
  EXPECT_FALSE(key.SetStringValue("x"));
}

}  // namespace
