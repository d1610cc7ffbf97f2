/*
 * Checks the registry through its public calls, both the reg:: functions and the Reg* ones. The
 * fixture installs a store for the whole process, runs each parameterised test once on memory and
 * once on a fresh file, and closes the recorded handles before it lets the store go. The tests
 * after it deal with the file alone: sharing between processes, waiting for a lock, reopening,
 * refusing foreign files and finding the default path. Because the current store, the code page
 * and the environment belong to the process, tests that replace them affect whatever runs next in
 * it.
 */
#include "platform/registry/Registry.h"

#include "platform/base/CodePage.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

// POSIX leaves this declaration to the program; Spawn copies the child's environment from it.
extern char** environ;

namespace reg = platform::registry;
namespace fs = std::filesystem;

namespace {

// A private folder per test.
class TempDir {
 public:
  // mkdtemp overwrites the six X characters in place, so it needs the string's writable buffer,
  // and it creates the folder under a name not yet taken.
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "registry-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  // The error_code form reports a failed removal there instead of throwing out of a destructor.
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Every behaviour is checked on both stores: what the tests of other parts use (memory)
// must behave as what the player gets (the file).
class Registry : public ::testing::TestWithParam<const char*> {
 protected:
  // A failed assertion here keeps the test body from running on whatever store was installed
  // before.
  void SetUp() override {
    if (std::string(GetParam()) == "memory") {
      reg::UseStore(reg::NewMemoryStore());
    } else {
      std::string error;
      auto store = reg::OpenFileStore(dir_ / "registry.db", &error);
      ASSERT_TRUE(store) << error;
      reg::UseStore(store);
    }
  }
  // Handles are closed while their store is still installed. Putting a memory store in its place
  // lets go of the file before dir_, destroyed after TearDown, removes the folder.
  void TearDown() override {
    for (HKEY key : open_) reg::CloseKey(key);
    reg::UseStore(reg::NewMemoryStore());
  }

  // Uses EXPECT because ASSERT needs a function returning void. On failure the test goes on with
  // whatever handle the call left, null if it was not touched.
  HKEY Create(const std::string& path, HKEY parent = HKEY_LOCAL_MACHINE) {
    HKEY key = nullptr;
    EXPECT_EQ(reg::CreateKey(parent, path, key), ERROR_SUCCESS) << path;
    open_.push_back(key);
    return key;
  }
  // Returns the code, so that tests can also expect a failure; only handles that were really
  // opened are recorded for closing.
  LONG Open(const std::string& path, HKEY& key, HKEY parent = HKEY_LOCAL_MACHINE, REGSAM access = KEY_READ) {
    LONG rc = reg::OpenKey(parent, path, key, access);
    if (rc == ERROR_SUCCESS) open_.push_back(key);
    return rc;
  }
  // Stops at any error, not just ERROR_NO_MORE_ITEMS, so a refused or deleted key looks like an
  // empty one. Tests that care about the code call EnumKey directly.
  std::vector<std::string> Subkeys(HKEY key) {
    std::vector<std::string> names;
    std::string name;
    for (DWORD i = 0; reg::EnumKey(key, i, name) == ERROR_SUCCESS; ++i) names.push_back(name);
    return names;
  }
  std::vector<std::string> ValueNames(HKEY key) {
    std::vector<std::string> names;
    std::string name;
    for (DWORD i = 0; reg::EnumValue(key, i, name) == ERROR_SUCCESS; ++i) names.push_back(name);
    return names;
  }

  // Present in the memory runs too, where the folder simply stays empty.
  TempDir dir_;
  std::vector<HKEY> open_;
};

INSTANTIATE_TEST_SUITE_P(Stores, Registry, ::testing::Values("memory", "file"));

using Names = std::vector<std::string>;

// Names are the same when they differ only in case, bytes above 127 folded as the western
// code page folds them; the first spelling is the one kept.
TEST_P(Registry, NamesIgnoreCaseAndKeepTheirCase) {
  // With same set, lookup must reach what created made; otherwise both names must exist side by
  // side.
  struct Case {
    const char* created;
    const char* lookup;
    bool same;
  };
  const Case cases[] = {
      {"Misc", "misc", true},
      {"Misc", "MISC", true},
      {"Caf\xE9", "CAF\xC9", true},        // e acute
      {"\xFF", "\x9F", true},              // y diaeresis
      {"\x9A\x9C\x9E", "\x8A\x8C\x8E", true},  // s, oe, z caron
      {"Caf\xE9", "Cafe", false},
      {"\xF7", "\xD7", false},  // division and multiplication signs are not letters
      {"\xDF", "SS", false},
      {"a_b", "a_B", true},
      {"a_b", "a-b", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.created) + " / " + c.lookup);
    HKEY root = Create("SOFTWARE\\CaseTest");
    HKEY created = Create(std::string("SOFTWARE\\CaseTest\\") + c.created);
    // The value gets the same name as its key, so each row checks the folding of key names and of
    // value names at once.
    ASSERT_EQ(reg::SetString(created, c.created, "first"), ERROR_SUCCESS);

    HKEY found = nullptr;
    LONG rc = Open(std::string("software\\casetest\\") + c.lookup, found);
    EXPECT_EQ(rc, c.same ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
    std::string value;
    EXPECT_EQ(reg::GetString(created, c.lookup, value), c.same ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);

    // Writing through the other spelling changes the one value and keeps the first name.
    ASSERT_EQ(reg::SetString(created, c.lookup, "second"), ERROR_SUCCESS);
    bool created2 = false;
    HKEY again = nullptr;
    // Creating through the other spelling must open the existing key when the names match, and
    // make a second one when they do not.
    ASSERT_EQ(reg::CreateKey(root, c.lookup, again, KEY_ALL_ACCESS, &created2), ERROR_SUCCESS);
    open_.push_back(again);
    EXPECT_EQ(created2, !c.same);
    if (c.same) {
      EXPECT_EQ(Subkeys(root), Names{c.created});
      EXPECT_EQ(ValueNames(created), Names{c.created});
      EXPECT_EQ(reg::GetString(created, c.created, value), ERROR_SUCCESS);
      EXPECT_EQ(value, "second");
    } else {
      EXPECT_EQ(Subkeys(root).size(), 2u);
      // Values are listed in the order they were first written, so created comes before lookup.
      EXPECT_EQ(ValueNames(created), (Names{c.created, c.lookup}));
    }
    // Clean up for the next case: leaves first, then the test key.
    for (const std::string& name : Subkeys(root)) ASSERT_EQ(reg::DeleteKey(root, name), ERROR_SUCCESS);
    // DeleteKey refuses a key that has subkeys, so this succeeds only once the loop above has
    // emptied it. That loop runs over a finished list of names, so its deletions cannot shift the
    // enumeration.
    ASSERT_EQ(reg::DeleteKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\CaseTest"), ERROR_SUCCESS);
  }
}

// In a double-byte code page the second byte of a character is never folded: what looks
// like "a" there is part of another character.
TEST_P(Registry, DoubleByteNamesFoldOnlySingleBytes) {
  struct Case {
    unsigned codePage;
    const char* created;
    const char* lookup;
    bool same;
  };
  // In 932 the byte 0x82 starts a two-byte character, so 0x61 and 0x41 after it are parts of two
  // different characters, and only the final x may fold. In 1252 the same 0x61 and 0x41 are the
  // letters a and A.
  const Case cases[] = {
      {932, "\x82\x61x", "\x82\x41x", false},  // one character each, different
      {932, "\x82\x61x", "\x82\x61X", true},
      {1252, "\x82\x61x", "\x82\x41X", true},  // two characters each
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codePage);
    // The page must be set before the key is made, because the stored fold is computed at that
    // moment.
    ASSERT_TRUE(platform::base::SetCodePage(c.codePage));
    HKEY key = Create(std::string("SOFTWARE\\Pages\\") + c.created);
    HKEY found = nullptr;
    EXPECT_EQ(Open(std::string("SOFTWARE\\Pages\\") + c.lookup, found), c.same ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(reg::SetString(key, c.created, "1"), ERROR_SUCCESS);
    std::string value;
    EXPECT_EQ(reg::GetString(key, c.lookup, value), c.same ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
    // Removed under the same code page that made it, so the next row starts without a key folded
    // by other rules.
    ASSERT_EQ(reg::DeleteKey(HKEY_LOCAL_MACHINE, std::string("SOFTWARE\\Pages\\") + c.created), ERROR_SUCCESS);
  }
  // The page holds for the whole process, and the other tests expect western folding.
  platform::base::SetCodePage(1252);
}

// Names and data are bytes: every byte but NUL and "\" in names, every byte in data.
TEST_P(Registry, BytesAboveAsciiAreKept) {
  std::string name, data;
  for (int c = 1; c < 256; ++c)
    if (c != '\\') name.push_back(static_cast<char>(c));
  // Runs from 255 down to 0, so the NUL is the last of the 256 bytes and a read that lost it would
  // come back one short.
  for (int c = 0; c < 256; ++c) data.push_back(static_cast<char>(255 - c));

  HKEY key = Create("SOFTWARE\\" + name);
  ASSERT_EQ(reg::SetValue(key, name, REG_BINARY, data), ERROR_SUCCESS);
  HKEY software = nullptr;
  ASSERT_EQ(Open("SOFTWARE", software), ERROR_SUCCESS);
  // Also shows that none of these bytes split the path: the 254 characters arrive as one key.
  EXPECT_EQ(Subkeys(software), Names{name});
  std::string readName, readData;
  DWORD type = 0;
  ASSERT_EQ(reg::EnumValue(key, 0, readName, &readData, &type), ERROR_SUCCESS);
  EXPECT_EQ(readName, name);
  EXPECT_EQ(readData, data);
  EXPECT_EQ(type, REG_BINARY);

  // An encoded text as the settings store writes it: REG_SZ with its NUL.
  const char encoded[] = "\x81\xFE\xA0\x7F\xC3\x28";
  // The size is 7: six bytes of text and the NUL that the array carries.
  ASSERT_EQ(RegSetValueEx(key, "HAND", 0, REG_SZ, reinterpret_cast<const BYTE*>(encoded), sizeof encoded),
            ERROR_SUCCESS);
  std::string text;
  ASSERT_EQ(reg::GetString(key, "hand", text), ERROR_SUCCESS);
  // Building the string from the array stops at the NUL, so the text is expected without its
  // terminator.
  EXPECT_EQ(text, std::string(encoded));
}

// What the settings store reads with: names in buffers of 260 characters, data in 1024 bytes.
TEST_P(Registry, EnumerationReportsWhatDoesNotFit) {
  HKEY key = Create("SOFTWARE\\Limits\\Misc");
  struct Case {
    std::size_t nameLength;
    std::size_t dataSize;
    LONG expected;
  };
  // The name buffer holds 260 characters with the NUL, so 259 is the longest name that fits. Data
  // has no terminator added: 1024 bytes fit and 1025 do not.
  const Case cases[] = {
      {4, 0, ERROR_SUCCESS},
      {259, 1024, ERROR_SUCCESS},
      {260, 10, ERROR_MORE_DATA},
      {4, 1025, ERROR_MORE_DATA},
      {1000, 5000, ERROR_MORE_DATA},
  };
  for (DWORD i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(i);
    // The digit keeps names of equal length apart: rows 0 and 3 become "nnn0" and "nnn3".
    std::string name = std::string(c.nameLength - 1, 'n') + char('0' + i);
    ASSERT_EQ(reg::SetValue(key, name, REG_SZ, std::string(c.dataSize, 'd')), ERROR_SUCCESS);
    char nameBuf[260];
    BYTE data[1024];
    // On the way in the sizes are capacities. On success nameSize comes back as the length without
    // the NUL.
    DWORD nameSize = sizeof nameBuf, dataSize = sizeof data, type = 0;
    // Row i can be read at index i because values are enumerated in the order they were added.
    LONG rc = RegEnumValue(key, i, nameBuf, &nameSize, nullptr, &type, data, &dataSize);
    EXPECT_EQ(rc, c.expected);
    if (rc == ERROR_SUCCESS) {
      EXPECT_EQ(std::string(nameBuf, nameSize), name);
      EXPECT_EQ(nameBuf[nameSize], '\0');
      EXPECT_EQ(dataSize, c.dataSize);
      EXPECT_EQ(type, REG_SZ);
    } else if (c.nameLength < sizeof nameBuf) {
      // Reported only when the name fitted, as in row 3, where 1025 is expected; rows whose name
      // is too long leave the size unchecked.
      EXPECT_EQ(dataSize, c.dataSize);  // the size needed
    }
  }
  char nameBuf[260];
  DWORD nameSize = sizeof nameBuf;
  // Five values were written, so index 5 is one past the last.
  EXPECT_EQ(RegEnumValue(key, std::size(cases), nameBuf, &nameSize, nullptr, nullptr, nullptr, nullptr),
            ERROR_NO_MORE_ITEMS);

  // Subkey names: the longest name a key can have fits; a buffer one short does not.
  HKEY parent = Create("SOFTWARE\\Limits");
  // A name of k's sorts before "Misc", which puts it at index 0 in the table below.
  std::string longest(reg::kMaxKeyNameLength, 'k');
  Create("SOFTWARE\\Limits\\" + longest);
  struct KeyCase {
    DWORD index;
    DWORD buffer;
    LONG expected;
    const char* name;
  };
  // "Misc" needs five characters with its NUL, so a buffer of 5 is just enough and 4 is one short.
  const KeyCase keyCases[] = {
      {0, 260, ERROR_SUCCESS, longest.c_str()},
      {1, 5, ERROR_SUCCESS, "Misc"},
      {1, 4, ERROR_MORE_DATA, nullptr},
      {2, 260, ERROR_NO_MORE_ITEMS, nullptr},
  };
  for (const KeyCase& c : keyCases) {
    SCOPED_TRACE(c.buffer);
    char buf[260];
    DWORD size = c.buffer;
    EXPECT_EQ(RegEnumKeyEx(parent, c.index, buf, &size, nullptr, nullptr, nullptr, nullptr), c.expected);
    if (c.name) {
      EXPECT_EQ(std::string(buf, size), c.name);
    } else {
      // Unlike the data size of a value, the size here stays as passed in when the call fails.
      EXPECT_EQ(size, c.buffer);
    }
  }
  HKEY tooLong = nullptr;
  // One character past the limit is refused when the key is created, so such a name never reaches
  // the enumeration.
  EXPECT_EQ(reg::CreateKey(parent, longest + "k", tooLong), ERROR_INVALID_PARAMETER);
}

// The settings store's loading loop: values up to the first enumeration error.
TEST_P(Registry, LoadingStopsAtAValueTooLarge) {
  HKEY key = Create("SOFTWARE\\Load\\Misc");
  ASSERT_EQ(reg::SetString(key, "LastUser", "anna"), ERROR_SUCCESS);
  ASSERT_EQ(reg::SetString(key, "Big", std::string(1024, 'x')), ERROR_SUCCESS);  // 1025 with its NUL
  ASSERT_EQ(reg::SetString(key, "Sound", "1"), ERROR_SUCCESS);
  Names loaded;
  // Like a loader that does not look at the error code, it takes any failure for the end of the
  // list.
  for (DWORD i = 0;; ++i) {
    char name[260];
    BYTE data[1024];
    DWORD nameSize = sizeof name, dataSize = sizeof data;
    if (RegEnumValue(key, i, name, &nameSize, nullptr, nullptr, data, &dataSize) != ERROR_SUCCESS) break;
    loaded.push_back(name);
  }
  // "Sound" would fit, but it comes after "Big" and is not reached.
  EXPECT_EQ(loaded, Names{"LastUser"});
}

TEST_P(Registry, DefaultValues) {
  HKEY key = Create("SOFTWARE\\Classes\\Roulette.RouletteCtrlZelq.1\\CLSID");
  DWORD size = 0;
  // A missing value is reported as such even when just its size is asked for.
  EXPECT_EQ(RegQueryValueEx(key, nullptr, nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);

  const char clsid[] = "{3B0F2C11-0000-4000-8000-000000000001}";
  ASSERT_EQ(RegSetValueEx(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(clsid), sizeof clsid),
            ERROR_SUCCESS);
  // A second, named value shows that the default one is picked by its empty name and not by being
  // alone.
  ASSERT_EQ(reg::SetString(key, "Other", "x"), ERROR_SUCCESS);

  // Null and empty names both mean the default value.
  for (LPCSTR name : {static_cast<LPCSTR>(nullptr), ""}) {
    DWORD type = 0;
    size = 0;
    ASSERT_EQ(RegQueryValueEx(key, name, nullptr, &type, nullptr, &size), ERROR_SUCCESS);  // size query
    // The size includes the stored NUL: 38 characters and one more make 39.
    EXPECT_EQ(size, sizeof clsid);
    EXPECT_EQ(type, REG_SZ);
    char small[8];
    size = sizeof small;
    // Eight bytes cannot hold the 39, so the call fails but still reports the size needed, as a
    // caller that grows its buffer relies on.
    EXPECT_EQ(RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(small), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, sizeof clsid);
    char buf[64];
    size = sizeof buf;
    ASSERT_EQ(RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size), ERROR_SUCCESS);
    EXPECT_STREQ(buf, clsid);
  }
  // The default value is enumerated with an empty name.
  EXPECT_EQ(ValueNames(key), (Names{"", "Other"}));

  // Read as text up to the first NUL, whatever the type.
  ASSERT_EQ(reg::SetValue(key, "", REG_BINARY, std::string("ab\0cd", 5)), ERROR_SUCCESS);
  std::string text;
  // Five bytes are stored: a, b, NUL, c, d. The text ends at the NUL, after two of them.
  ASSERT_EQ(reg::GetString(key, "", text), ERROR_SUCCESS);
  EXPECT_EQ(text, "ab");

  ASSERT_EQ(RegDeleteValue(key, nullptr), ERROR_SUCCESS);
  // Deleting by a null name removed the value that was written with an empty one.
  EXPECT_EQ(reg::GetString(key, "", text), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteValue(key, nullptr), ERROR_FILE_NOT_FOUND);
}

// HKEY_CLASSES_ROOT is HKEY_LOCAL_MACHINE\SOFTWARE\Classes, both ways.
TEST_P(Registry, ClassesRootIsAViewOfMachineClasses) {
  // Written through the view, while the next key is written through the machine path; each is then
  // read from the other side.
  HKEY progId = Create("Roulette.RouletteCtrlZelq.1\\CLSID", HKEY_CLASSES_ROOT);
  ASSERT_EQ(reg::SetString(progId, "", "{GUID-1}"), ERROR_SUCCESS);
  HKEY server = Create("SOFTWARE\\Classes\\CLSID\\{GUID-1}\\InprocServer32");
  ASSERT_EQ(reg::SetString(server, "", "/opt/casino/Roulette.ocx"), ERROR_SUCCESS);

  HKEY key = nullptr;
  std::string value;
  // Spelled in another case throughout, so the fixed SOFTWARE\Classes part is matched by fold as
  // well.
  ASSERT_EQ(Open("SOFTWARE\\CLASSES\\roulette.roulettectrlzelq.1\\clsid", key), ERROR_SUCCESS);
  ASSERT_EQ(reg::GetString(key, "", value), ERROR_SUCCESS);
  EXPECT_EQ(value, "{GUID-1}");
  ASSERT_EQ(Open("CLSID\\{guid-1}\\InprocServer32", key, HKEY_CLASSES_ROOT), ERROR_SUCCESS);
  ASSERT_EQ(reg::GetString(key, "", value), ERROR_SUCCESS);
  EXPECT_EQ(value, "/opt/casino/Roulette.ocx");

  HKEY classes = nullptr;
  ASSERT_EQ(Open("SOFTWARE\\Classes", classes), ERROR_SUCCESS);
  EXPECT_EQ(Subkeys(HKEY_CLASSES_ROOT), Subkeys(classes));
  // The CLSID key was not asked for by itself; it came into being as a step on the way to
  // InprocServer32.
  EXPECT_EQ(Subkeys(HKEY_CLASSES_ROOT), (Names{"CLSID", "Roulette.RouletteCtrlZelq.1"}));

  // Values of the view itself are the values of SOFTWARE\Classes.
  ASSERT_EQ(reg::SetString(HKEY_CLASSES_ROOT, "Note", "n"), ERROR_SUCCESS);
  ASSERT_EQ(reg::GetString(classes, "note", value), ERROR_SUCCESS);
  EXPECT_EQ(value, "n");

  // Unregistration through the view removes the machine's keys.
  ASSERT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "Roulette.RouletteCtrlZelq.1\\CLSID"), ERROR_SUCCESS);
  EXPECT_EQ(Open("SOFTWARE\\Classes\\Roulette.RouletteCtrlZelq.1\\CLSID", key), ERROR_FILE_NOT_FOUND);
  // An empty path names the view's own key, which may not be deleted.
  EXPECT_EQ(reg::DeleteKey(HKEY_CLASSES_ROOT, ""), ERROR_ACCESS_DENIED);
}

TEST_P(Registry, ViewWithoutClassesIsEmpty) {
  std::string name, value;
  HKEY key = nullptr;
  // Nothing has created SOFTWARE\Classes in this fresh store. The view must answer like an empty
  // key, not fail because the key behind it is missing.
  EXPECT_EQ(reg::EnumKey(HKEY_CLASSES_ROOT, 0, name), ERROR_NO_MORE_ITEMS);
  EXPECT_EQ(reg::EnumValue(HKEY_CLASSES_ROOT, 0, name), ERROR_NO_MORE_ITEMS);
  EXPECT_EQ(reg::GetString(HKEY_CLASSES_ROOT, "", value), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(Open("CLSID", key, HKEY_CLASSES_ROOT), ERROR_FILE_NOT_FOUND);
}

// Paths split at "\" only; everything else in a name is data, never a path or SQL.
TEST_P(Registry, PathsAndOpaqueNames) {
  struct Case {
    const char* path;
    LONG expected;
  };
  // One trailing "\" is dropped, so the first two rows name the same key. A leading or doubled one
  // would make an empty name and is refused.
  const Case cases[] = {
      {"SOFTWARE\\Vendor\\Full Name", ERROR_SUCCESS},
      {"SOFTWARE\\Vendor\\Full Name\\", ERROR_SUCCESS},
      {"SOFTWARE\\Vendor\\User_..", ERROR_SUCCESS},
      {"SOFTWARE\\Vendor\\User_a/b", ERROR_SUCCESS},
      {"SOFTWARE\\Vendor\\User_x'); DROP TABLE keys; --", ERROR_SUCCESS},
      {"SOFTWARE\\Vendor\\User_%s%n*?", ERROR_SUCCESS},
      {"\\SOFTWARE\\Vendor", ERROR_BAD_PATHNAME},
      {"SOFTWARE\\\\Vendor", ERROR_BAD_PATHNAME},
      {"\\", ERROR_SUCCESS},  // the parent itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    HKEY key = nullptr;
    LONG rc = reg::CreateKey(HKEY_LOCAL_MACHINE, c.path, key);
    EXPECT_EQ(rc, c.expected);
    if (rc == ERROR_SUCCESS) {
      open_.push_back(key);
      // Overwrites key, whose first handle was already recorded for closing; Open records the
      // second.
      EXPECT_EQ(Open(c.path, key), ERROR_SUCCESS);
    }
  }
  HKEY vendor = nullptr;
  ASSERT_EQ(Open("SOFTWARE\\Vendor", vendor, HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS), ERROR_SUCCESS);
  // Six of the successful paths lie below Vendor but give five names, since two are the same key.
  // The four User_ names differ first in the byte after the underscore, and "%" (0x25) sorts
  // before "." (0x2E), then come a and x.
  EXPECT_EQ(Subkeys(vendor), (Names{"Full Name", "User_%s%n*?", "User_..", "User_a/b",
                                    "User_x'); DROP TABLE keys; --"}));
  // Value names may hold "\".
  ASSERT_EQ(reg::SetString(vendor, "a\\b", "v"), ERROR_SUCCESS);
  // A value name is not a path, so it is not split and comes back whole.
  EXPECT_EQ(ValueNames(vendor), Names{"a\\b"});
}

TEST_P(Registry, CreateAndOpenDispositions) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vendor\\Product", 0, nullptr, REG_OPTION_NON_VOLATILE,
                           KEY_ALL_ACCESS, nullptr, &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  // The other spelling must report an opened key, which shows that the disposition depends on the
  // fold and not on the exact text.
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "software\\vendor\\product", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                           &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  // An empty path opens the same key again, as a handle of its own.
  HKEY same = nullptr;
  ASSERT_EQ(RegOpenKeyEx(key, "", 0, KEY_READ, &same), ERROR_SUCCESS);
  EXPECT_NE(same, key);
  ASSERT_EQ(reg::SetString(key, "v", "1"), ERROR_SUCCESS);
  // The value was written through the first handle and is seen through the second: both stand for
  // one key.
  EXPECT_EQ(ValueNames(same), Names{"v"});
  EXPECT_EQ(RegCloseKey(same), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vendor\\Missing", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);  // the roots are never closed
}

// A handle does what it was opened for, nothing more.
TEST_P(Registry, AccessRights) {
  Create("SOFTWARE\\Rights\\Sub");
  // Two handles to the same key, so a refusal below can come only from the rights of the handle.
  HKEY read = nullptr, write = nullptr;
  ASSERT_EQ(Open("SOFTWARE\\Rights", read, HKEY_LOCAL_MACHINE, KEY_READ), ERROR_SUCCESS);
  ASSERT_EQ(Open("SOFTWARE\\Rights", write, HKEY_LOCAL_MACHINE, KEY_WRITE), ERROR_SUCCESS);
  std::string name, value;
  HKEY key = nullptr;
  EXPECT_EQ(reg::SetString(read, "v", "1"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(reg::SetString(write, "v", "1"), ERROR_SUCCESS);
  EXPECT_EQ(reg::GetString(read, "v", value), ERROR_SUCCESS);
  // The right to write does not bring the right to read; the value is there, as the line before
  // shows.
  EXPECT_EQ(reg::GetString(write, "v", value), ERROR_ACCESS_DENIED);
  EXPECT_EQ(reg::EnumKey(read, 0, name), ERROR_SUCCESS);
  EXPECT_EQ(reg::EnumKey(write, 0, name), ERROR_ACCESS_DENIED);
  EXPECT_EQ(reg::DeleteValue(read, "v"), ERROR_ACCESS_DENIED);
  // Without the right to make subkeys an existing one still opens; a new one is refused.
  EXPECT_EQ(reg::CreateKey(read, "Sub", key), ERROR_SUCCESS);
  open_.push_back(key);
  // Refused although the parent exists and the name is valid; the same call through the write
  // handle then succeeds.
  EXPECT_EQ(reg::CreateKey(read, "New", key), ERROR_ACCESS_DENIED);
  EXPECT_EQ(reg::CreateKey(write, "New", key), ERROR_SUCCESS);
  open_.push_back(key);
}

// Closed, stale and made-up handles are refused by every call, and never crash.
TEST_P(Registry, BadHandlesAreRefused) {
  HKEY closed = nullptr;
  ASSERT_EQ(reg::CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Handles", closed), ERROR_SUCCESS);
  ASSERT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
  HKEY reused = Create("SOFTWARE\\Handles");  // likely the same slot, a new generation
  auto raw = reinterpret_cast<std::uintptr_t>(reused);

  // Each entry fails in its own way: closed, null, small and large invented numbers, a live handle
  // altered in its generation or its slot, a real address that is no handle, and all bits set.
  const HKEY bad[] = {
      closed,
      nullptr,
      reinterpret_cast<HKEY>(std::uintptr_t(1)),
      reinterpret_cast<HKEY>(std::uintptr_t(0x80000001u)),
      reinterpret_cast<HKEY>(raw + (std::uintptr_t(1) << 32)),  // another generation
      reinterpret_cast<HKEY>(raw + 1),                          // a slot never used
      reinterpret_cast<HKEY>(&raw),
      reinterpret_cast<HKEY>(~std::uintptr_t(0)),
  };
  for (HKEY key : bad) {
    SCOPED_TRACE(reinterpret_cast<std::uintptr_t>(key));
    HKEY out = nullptr;
    std::string s;
    char buf[16];
    // Buffer and size are valid, so the handle is the one thing these calls can object to.
    DWORD size = sizeof buf;
    EXPECT_EQ(reg::OpenKey(key, "", out), ERROR_INVALID_HANDLE);
    EXPECT_EQ(reg::CreateKey(key, "x", out), ERROR_INVALID_HANDLE);
    EXPECT_EQ(reg::SetString(key, "v", "1"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(reg::GetString(key, "v", s), ERROR_INVALID_HANDLE);
    EXPECT_EQ(reg::DeleteValue(key, "v"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(reg::DeleteKey(key, "x"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegEnumKeyEx(key, 0, buf, &size, nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegEnumValue(key, 0, buf, &size, nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
  }
  // The live handle must have survived every refused call, including the attempts to close its
  // altered copies.
  EXPECT_EQ(reg::SetString(reused, "v", "1"), ERROR_SUCCESS);
}

TEST_P(Registry, DeletingKeys) {
  // Makes Del, Parent and Leaf in one call; the deletions below then have to go from the leaf
  // upwards.
  HKEY leaf = Create("SOFTWARE\\Del\\Parent\\Leaf");
  ASSERT_EQ(reg::SetString(leaf, "v", "1"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Del\\Parent"), ERROR_ACCESS_DENIED);  // has a subkey
  EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Del\\Missing"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, ""), ERROR_ACCESS_DENIED);  // never the root
  ASSERT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, "software\\del\\parent\\LEAF"), ERROR_SUCCESS);
  // A handle to a deleted key stays a handle, and says so.
  std::string value;
  // The leaf held a value when it was deleted, so this also shows that a handle does not go on
  // reading old data.
  EXPECT_EQ(reg::GetString(leaf, "v", value), ERROR_KEY_DELETED);
  EXPECT_EQ(reg::SetString(leaf, "v", "2"), ERROR_KEY_DELETED);
  HKEY key = nullptr;
  EXPECT_EQ(reg::CreateKey(leaf, "Child", key), ERROR_KEY_DELETED);
  // Made again, it is a new key without the old values.
  HKEY again = Create("SOFTWARE\\Del\\Parent\\Leaf");
  EXPECT_EQ(reg::GetString(again, "v", value), ERROR_FILE_NOT_FOUND);
  // The new key has the same path but another identity, so the old handle must not come back to
  // life.
  EXPECT_EQ(reg::GetString(leaf, "v", value), ERROR_KEY_DELETED);
  ASSERT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Del\\Parent\\Leaf"), ERROR_SUCCESS);
  // Refused at the start of the test, and accepted now that the leaf is gone.
  EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Del\\Parent"), ERROR_SUCCESS);
}

// Values keep their place when rewritten; subkeys come in name order whatever their case.
TEST_P(Registry, EnumerationOrder) {
  HKEY key = Create("SOFTWARE\\Order");
  // Made in neither alphabetical nor byte order, so that the two kinds of enumeration give
  // different lists.
  for (const char* name : {"b", "C", "a"}) {
    Create(std::string("SOFTWARE\\Order\\") + name);
    ASSERT_EQ(reg::SetString(key, name, "1"), ERROR_SUCCESS);
  }
  // Rewrites the value b through its other spelling; it must stay first and keep the small letter.
  ASSERT_EQ(reg::SetString(key, "B", "2"), ERROR_SUCCESS);
  // Sorting by the raw bytes would put C (0x43) ahead of a (0x61); sorting by fold does not.
  EXPECT_EQ(Subkeys(key), (Names{"a", "b", "C"}));
  EXPECT_EQ(ValueNames(key), (Names{"b", "C", "a"}));
  ASSERT_EQ(reg::DeleteValue(key, "c"), ERROR_SUCCESS);
  EXPECT_EQ(ValueNames(key), (Names{"b", "a"}));
}

// Many threads on one store, each with its own keys and all on one shared key.
TEST_P(Registry, ThreadsShareTheStore) {
  constexpr int kThreads = 8, kValues = 40;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &failures] {
      for (int i = 0; i < kValues; ++i) {
        HKEY own = nullptr, shared = nullptr;
        // The value tells both thread and round: thread 3 in round 7 writes 3007, so a read that
        // got another thread's data would not match.
        std::string name = "v" + std::to_string(i), value = std::to_string(t * 1000 + i), back;
        // The chain stops at the first call that fails, so a round adds at most one to failures.
        if (reg::CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Threads\\T" + std::to_string(t), own) != ERROR_SUCCESS ||
            reg::SetString(own, name, value) != ERROR_SUCCESS ||
            reg::CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Threads\\Shared", shared) != ERROR_SUCCESS ||
            reg::SetString(shared, std::to_string(t) + name, value) != ERROR_SUCCESS ||
            reg::GetString(own, name, back) != ERROR_SUCCESS || back != value)
          ++failures;
        // Closed in every round, so handles are made and released while other threads do the same.
        reg::CloseKey(own);
        reg::CloseKey(shared);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  HKEY shared = nullptr;
  ASSERT_EQ(Open("SOFTWARE\\Threads\\Shared", shared), ERROR_SUCCESS);
  // Names such as "3v7" begin with the thread's digit, so no two threads write the same one and 8
  // * 40 = 320 values must remain. A lost write would show here.
  EXPECT_EQ(ValueNames(shared).size(), std::size_t(kThreads * kValues));
}

// ---- the file store ----------------------------------------------------------------------

std::string HelperPath() {
  // Looks for the helper beside the running test program, so the tests do not depend on the
  // working directory.
  return (fs::read_symlink("/proc/self/exe").parent_path() / "registry_writer").string();
}

// Starts a program on the given registry file without waiting for it. Returns its pid, or -1 when
// it could not be started.
pid_t Spawn(const std::vector<std::string>& args, const std::string& registry) {
  std::vector<std::string> env;
  // The prefix is 16 characters long with its equals sign. An inherited setting is dropped, so the
  // child finds exactly one.
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).substr(0, 16) != "CASINO_REGISTRY=") env.emplace_back(*e);
  env.push_back("CASINO_REGISTRY=" + registry);
  std::vector<char*> argv, envp;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The pointers are taken after env has its final size: growing the vector would move its strings
  // and leave these pointing at old memory. The strings must live until posix_spawn returns.
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, args[0].c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  return pid;
}

// Waits for the child. An end by a signal is mapped as shells do it, so SIGKILL (9) gives 137 and
// cannot pass for a normal 0.
int ExitCode(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Makes the file the process's registry.
void UseFile(const std::string& file) {
  // The assertion below leaves just this function, so callers wrap the call in
  // ASSERT_NO_FATAL_FAILURE to stop as well.
  std::string error;
  auto store = reg::OpenFileStore(file, &error);
  ASSERT_TRUE(store) << error;
  reg::UseStore(store);
}

// Two processes write into one file at once, and each reads what the other wrote.
TEST(RegistryFile, TwoProcessesShareOneFile) {
  TempDir dir;
  std::string file = dir / "shared.db";
  constexpr int kCount = 400;
  // Both children are started before either is waited for, so that their writes overlap. Each is
  // told its own letter and the other's.
  pid_t a = Spawn({HelperPath(), "A", "B", std::to_string(kCount)}, file);
  pid_t b = Spawn({HelperPath(), "B", "A", std::to_string(kCount)}, file);
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  EXPECT_EQ(ExitCode(a), 0);
  EXPECT_EQ(ExitCode(b), 0);

  ASSERT_NO_FATAL_FAILURE(UseFile(file));
  HKEY shared = nullptr;
  ASSERT_EQ(reg::OpenKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Sharing\\Shared", shared), ERROR_SUCCESS);
  int count = 0;
  std::string name;
  while (reg::EnumValue(shared, count, name) == ERROR_SUCCESS) ++count;
  // Fewer than 800 would mean that one process had overwritten or lost what the other wrote.
  EXPECT_EQ(count, 2 * kCount);
  std::string value;
  // The last value of B, counting from 0, looked up in another case; its bytes above 127 must have
  // come through the file unchanged.
  ASSERT_EQ(reg::GetString(shared, "b_V399", value), ERROR_SUCCESS);
  EXPECT_EQ(value, "B:399\xE9\xFF");
  reg::CloseKey(shared);
}

// Another process in the middle of a change: reads go on, writes wait for it, and
// neither reports the file busy.
TEST(RegistryFile, WaitsForAnotherWriter) {
  TempDir dir;
  std::string file = dir / "r.db";
  ASSERT_NO_FATAL_FAILURE(UseFile(file));
  HKEY key = nullptr;
  ASSERT_EQ(reg::CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Busy", key), ERROR_SUCCESS);
  ASSERT_EQ(reg::SetString(key, "v", "before"), ERROR_SUCCESS);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // Holds the write lock on a plain connection outside the store, with a deletion that is not
  // committed.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; DELETE FROM vals", nullptr, nullptr, nullptr), SQLITE_OK);
  std::string value;
  // In WAL mode a reader sees the last committed state, so the value is still there while the
  // other connection has deleted it.
  EXPECT_EQ(reg::GetString(key, "v", value), ERROR_SUCCESS);
  EXPECT_EQ(value, "before");
  // Frees the lock after 300 ms, well within the store's busy timeout of 5000 ms, so the write
  // below has to wait but does not give up.
  std::thread release([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  });
  EXPECT_EQ(reg::SetString(key, "v", "after"), ERROR_SUCCESS);
  // The thread uses the other connection, so it must have finished before that is closed.
  release.join();
  sqlite3_close(other);
  EXPECT_EQ(reg::GetString(key, "v", value), ERROR_SUCCESS);
  EXPECT_EQ(value, "after");
  reg::CloseKey(key);
}

TEST(RegistryFile, ValuesLastAcrossOpenings) {
  TempDir dir;
  std::string file = dir / "r.db";
  {
    ASSERT_NO_FATAL_FAILURE(UseFile(file));
    HKEY key = nullptr;
    ASSERT_EQ(reg::CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vendor\\Product\\MMedia", key), ERROR_SUCCESS);
    ASSERT_EQ(reg::SetString(key, "Music", "0"), ERROR_SUCCESS);
    reg::CloseKey(key);
    reg::UseStore(reg::NewMemoryStore());  // the file closes with its last user
  }
  // The second opening finds the file already marked and filled, and must leave its keys as they
  // are.
  ASSERT_NO_FATAL_FAILURE(UseFile(file));
  HKEY key = nullptr;
  std::string value;
  ASSERT_EQ(reg::OpenKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vendor\\Product\\MMedia", key), ERROR_SUCCESS);
  ASSERT_EQ(reg::GetString(key, "music", value), ERROR_SUCCESS);
  EXPECT_EQ(value, "0");
  reg::CloseKey(key);
}

// A file that is not a registry is refused, and left as it was.
TEST(RegistryFile, OtherFilesAreRefused) {
  TempDir dir;
  const std::string garbage = dir / "garbage.db";
  // The bytes are not an SQLite header. The temporary stream closes at the end of the statement,
  // so they are on disk before the file is opened.
  std::ofstream(garbage) << std::string(4096, '\x5A');
  std::string error;
  EXPECT_FALSE(reg::OpenFileStore(garbage, &error));
  EXPECT_FALSE(error.empty());
  // Checks the size alone: an opening that had started a new database in the file would likely
  // have changed it.
  EXPECT_EQ(fs::file_size(garbage), 4096u);
  // SQLite creates a missing file but not a missing folder.
  EXPECT_FALSE(reg::OpenFileStore(dir / "missing-folder/r.db", &error));
  // To SQLite this name means a database private to one connection, which no other process could
  // share.
  EXPECT_FALSE(reg::OpenFileStore(":memory:", &error));
}

// Where the process's registry lives, and that it is opened there on first use.
TEST(RegistryFile, DefaultFile) {
  TempDir dir;
  struct Case {
    const char* registry;
    const char* xdg;
    const char* home;
    std::string expected;
  };
  // The explicit setting wins, and an empty one counts as not set. A relative XDG_CONFIG_HOME is
  // passed over in favour of the home folder.
  const Case cases[] = {
      {"/x/r.db", "/cfg", "/home/p", "/x/r.db"},
      {nullptr, "/cfg", "/home/p", "/cfg/casino/registry.db"},
      {"", "/cfg", "/home/p", "/cfg/casino/registry.db"},
      {nullptr, nullptr, "/home/p", "/home/p/.config/casino/registry.db"},
      {nullptr, "relative", "/home/p", "/home/p/.config/casino/registry.db"},
  };
  // Null removes the variable, which the table keeps apart from setting it to an empty string.
  auto set = [](const char* name, const char* value) {
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  };
  for (const Case& c : cases) {
    set("CASINO_REGISTRY", c.registry);
    set("XDG_CONFIG_HOME", c.xdg);
    set("HOME", c.home);
    // Only the path is worked out here; folders such as /cfg need not exist.
    EXPECT_EQ(reg::DefaultStorePath(), c.expected);
  }

  // Opened on first use, its folders made.
  unsetenv("CASINO_REGISTRY");
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  // Leaves the process without a store, so the next call has to open the default one.
  reg::UseStore(nullptr);
  HKEY key = nullptr;
  ASSERT_EQ(reg::CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vendor", key), ERROR_SUCCESS);
  reg::CloseKey(key);
  // Neither config nor casino existed before, so both folders were made along with the file.
  EXPECT_TRUE(fs::exists(dir / "config/casino/registry.db"));
}

// A registry that cannot be opened fails every call, quietly after the first notice.
TEST(RegistryFile, UnopenableDefaultFails) {
  TempDir dir;
  // A file is there but holds no database, so opening it fails rather than creating a new
  // registry.
  std::ofstream(dir / "notadb") << std::string(4096, '\x5A');
  setenv("CASINO_REGISTRY", (dir / "notadb").c_str(), 1);
  reg::UseStore(nullptr);
  HKEY key = nullptr;
  EXPECT_EQ(reg::CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE", key), ERROR_REGISTRY_IO_FAILED);
  std::string name;
  // The second call, through the other root, must fail with the same code and not pass for an
  // empty view, which would give ERROR_NO_MORE_ITEMS.
  EXPECT_EQ(reg::EnumKey(HKEY_CLASSES_ROOT, 0, name), ERROR_REGISTRY_IO_FAILED);
}

}  // namespace
