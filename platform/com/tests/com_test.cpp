// Control registration and creation by ProgID: a library registered by another process
// is created here as a child window with an id, runs with its own module current, and
// is refused when its registration is missing, points outside the installation or at
// no file. Unregistration removes what registration wrote.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <strings.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/Module.h"
#include "platform/base/Paths.h"
#include "platform/base/Process.h"
#include "platform/base/Thread.h"
#include "platform/com/Control.h"
#include "platform/registry/Registry.h"
#include "platform/res/Resources.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Window.h"

namespace fs = std::filesystem;
namespace reg = platform::registry;

namespace {

constexpr char kProgId[] = "ComTest.ComTestCtrlZelq.1";
// Must be the same id that test_control.cpp gives its class, since the tests look up registry keys
// by it and compare stored values with its text.
constexpr CLSID kClsid = platform::com::Guid("{3F2A9C41-7B6D-4E8A-B1C5-9D0E2F4A6B83}");
// These numbers are written out again in test_control.cpp. Changing one on one side only sends the
// message to the control's default handling instead of its answer.
constexpr UINT kAskStartedInOwnModule = WM_USER + 1;
constexpr UINT kAskInOwnModule = WM_USER + 2;
constexpr UINT kAskText = WM_USER + 3;
constexpr UINT kAskDraws = WM_USER + 4;
constexpr UINT kAskModal = WM_USER + 5;

// canonical resolves symbolic links and throws when the file does not exist, so a library that was
// not built fails the test at once.
std::string ControlPath() { return fs::canonical(COM_TEST_CONTROL).string(); }

// The default value below HKLM\SOFTWARE\Classes, or "(none)".
std::string ClassesValue(const std::string& path) {
  // A missing key and a key without a readable default value give the same answer. The key is
  // closed before the result is chosen, so neither outcome leaks it.
  HKEY key = nullptr;
  if (reg::OpenKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\" + path, key) != ERROR_SUCCESS) return "(none)";
  std::string value;
  LONG r = reg::GetString(key, "", value);
  reg::CloseKey(key);
  return r == ERROR_SUCCESS ? value : "(none)";
}

// Looks only for the key itself, so it also answers for keys that matter by being there, whatever
// value they hold.
bool ClassesKeyExists(const std::string& path) {
  HKEY key = nullptr;
  if (reg::OpenKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\" + path, key) != ERROR_SUCCESS) return false;
  reg::CloseKey(key);
  return true;
}

// A failed ASSERT leaves only this helper. The calling test is marked as failed but runs on.
void SetClassesValue(const std::string& path, const std::string& value) {
  HKEY key = nullptr;
  ASSERT_EQ(reg::CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\" + path, key), ERROR_SUCCESS);
  ASSERT_EQ(reg::SetString(key, "", value), ERROR_SUCCESS);
  reg::CloseKey(key);
}

// A top-level window standing in for the floor's frame; it closes any message box
// that it owns as soon as the box waits, keeping the box's caption.
class Frame : public CWnd {
 public:
  // Keeps the last caption until a test clears it, so a test that expects no box has to empty it
  // first.
  std::string boxCaption;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // A waiting modal box sends WM_ENTERIDLE to its owner with its own handle in lParam. The close
    // is posted, not sent, so the box handles it in its own loop after this returns. Without it
    // the test would wait for a user.
    if (message == WM_ENTERIDLE && wParam == MSGF_MESSAGEBOX) {
      HWND box = reinterpret_cast<HWND>(lParam);
      char caption[64] = {};
      ::GetWindowText(box, caption, sizeof caption);
      boxCaption = caption;
      ::PostMessage(box, WM_CLOSE, 0, 0);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Gives each test its own folder, registry file and visible frame, so registrations do not carry
// over. The file is what connects this process with the one that RunRegister starts: both open it
// by path.
class Com : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the six X characters, so this has to be a writable
    // array.
    char pattern[] = "/tmp/casino-com-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
    registryFile = dir + "/registry.db";
    std::string error;
    auto store = reg::OpenFileStore(registryFile, &error);
    ASSERT_TRUE(store) << error;
    // From here the registry calls of this process use the file. This has to come before a test
    // registers or reads anything.
    reg::UseStore(store);
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "Floor", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
  }
  void TearDown() override {
    if (frame.m_hWnd) frame.DestroyWindow();
    // With an error code remove_all does not throw, so a folder that cannot be removed does not
    // turn into a test failure.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // Runs the other process on a library; its exit status (0: the entry point succeeded).
  int RunRegister(const std::string& library, const std::string& what) {
    platform::base::ProcessOptions options;
    // Points the child at this test's registry file. Without it the child's registration would not
    // show up in the keys read here.
    options.environment.push_back("CASINO_REGISTRY=" + registryFile);
    std::string error;
    HANDLE process = platform::base::StartProcess(COM_TEST_REGISTER, {library, what}, options, &error);
    EXPECT_NE(process, nullptr) << error;
    // ASSERT cannot be used in a function that returns a value, hence the explicit return. The -1
    // differs from the statuses 0, 1 and 2 that com_register returns.
    if (!process) return -1;
    // The wait ends after 60 seconds, so a hung child is reported as a failure and does not block
    // the run.
    EXPECT_EQ(WaitForSingleObject(process, 60000), WAIT_OBJECT_0);
    int code = platform::base::ProcessExitCode(process).value_or(-1);
    CloseHandle(process);
    return code;
  }

  // Asks the library as loaded in this process. E_FAIL for a missing entry point matches neither
  // S_OK nor S_FALSE, so both kinds of expectation fail.
  HRESULT CanUnloadNow() {
    auto* module = platform::base::OpenModule(ControlPath());
    auto entry = platform::base::ModuleFunction<HRESULT (*)()>(module, "DllCanUnloadNow");
    return entry ? entry() : E_FAIL;
  }

  std::string dir;
  std::string registryFile;
  Frame frame;
};

}  // namespace

// Follows one control through its whole life: registration in another process, the keys written,
// creation by ProgID, its answers to private messages, painting, and the unload answer before and
// after its window is destroyed.
TEST_F(Com, ControlRegisteredByAnotherProcessIsCreatedByProgIdAsChildWithId) {
  ASSERT_EQ(RunRegister(ControlPath(), "register"), 0);

  // The keys the floor reads: ProgID -> class id -> server in the current folder.
  const std::string clsid = ClassesValue(std::string(kProgId) + "\\CLSID");
  EXPECT_EQ(clsid, platform::com::GuidText(kClsid));
  const std::string server = ClassesValue("CLSID\\" + clsid + "\\InprocServer32");
  // The registry holds the path in the form SystemPath gives, so the expected path is converted
  // the same way before comparing.
  EXPECT_EQ(server, platform::base::SystemPath(ControlPath()));
  ASSERT_NE(server.rfind('\\'), std::string::npos);
  // Everything before the last backslash is the folder. It is compared without regard to case, as
  // Windows paths are.
  const std::string folder = server.substr(0, server.rfind('\\'));
  EXPECT_EQ(::strcasecmp(folder.c_str(), platform::base::SystemPath(platform::base::InstallDir()).c_str()), 0)
      << folder;

  CWnd site;
  RECT play{0, 0, 800, 600};
  ASSERT_TRUE(platform::com::CreateControl(site, kProgId, nullptr, WS_VISIBLE, play, &frame, 1193));
  ASSERT_NE(site.m_hWnd, nullptr);
  EXPECT_EQ(::GetParent(site.m_hWnd), frame.m_hWnd);
  EXPECT_EQ(::GetDlgCtrlID(site.m_hWnd), 1193);
  EXPECT_EQ(::GetDlgItem(frame.m_hWnd, 1193), site.m_hWnd);
  EXPECT_TRUE(::IsWindowVisible(site.m_hWnd));
  EXPECT_TRUE(GetWindowLongPtr(site.m_hWnd, GWL_STYLE) & WS_CHILD);
  // The container's object only wraps the window: the control's own object answers.
  EXPECT_NE(CWnd::FromHandlePermanent(site.m_hWnd), &site);

  // The library started with its module current, and its window procedure runs with
  // its module current, so its own resources are found (the test program has none).
  EXPECT_EQ(site.SendMessage(kAskStartedInOwnModule), 1);
  EXPECT_EQ(site.SendMessage(kAskInOwnModule), 1);
  // The control answers with the length of string 10000, here 18 characters. The same lookup from
  // the test program fails below, which shows that the text came from the library.
  EXPECT_EQ(site.SendMessage(kAskText, 10000), LRESULT(std::string("The table is open.").size()));
  std::string text;
  EXPECT_FALSE(platform::res::LoadText(10000, text));
  bool listed = false;
  // The window list names the module that owns each window, so the control must appear under its
  // library and not under the test program.
  for (const auto& w : platform::ui::WindowTree()) {
    if (w.handle == site.m_hWnd) {
      listed = true;
      EXPECT_EQ(w.module, "ComTest.ocx");
    }
  }
  EXPECT_TRUE(listed);

  // It paints through OnDraw.
  ::InvalidateRect(site.m_hWnd, nullptr, TRUE);
  ::UpdateWindow(site.m_hWnd);
  // At least one, not exactly one: the window was created visible and may have painted before the
  // update forced here.
  EXPECT_GE(site.SendMessage(kAskDraws), 1);
  HDC dc = ::GetDC(site.m_hWnd);
  // This is the colour OnDraw fills with, read at a point well inside the 800 by 600 control.
  EXPECT_EQ(::GetPixel(dc, 10, 10), RGB(0, 128, 0));
  ::ReleaseDC(site.m_hWnd, dc);

  // The library is in use while the control lives; destroying the window ends it.
  EXPECT_EQ(CanUnloadNow(), S_FALSE);
  // Kept in a local so the window can still be asked about after site has destroyed it.
  HWND control = site.m_hWnd;
  EXPECT_TRUE(site.DestroyWindow());
  EXPECT_FALSE(::IsWindow(control));
  EXPECT_EQ(CanUnloadNow(), S_OK);
}

// The cases run in order against one registry, and later rows overwrite the server value that
// earlier rows left. Each is tried through CreateInstance for the exact error and through
// CreateControl for the absence of a window.
TEST_F(Com, CreationIsRefusedWithoutAProperRegistration) {
  const std::string clsid = platform::com::GuidText(kClsid);
  const std::string install = platform::base::InstallDir();
  // A copy of the library outside the installation, registered from there.
  const std::string outside = dir + "/ComTest.ocx";
  fs::copy_file(ControlPath(), outside);

  struct Case {
    const char* what;
    std::string progId;
    std::string server;  // empty: no server key; "register": the other process registers outside
    HRESULT expected;
  };
  // A class id that the library does not declare. Its server path is a valid one, so the lookup
  // gets as far as the library and the refusal comes from there.
  const std::string unknownClass = "{11111111-2222-3333-4444-555555555555}";
  // The path stepping out begins with the installation folder as text but leads outside it, so
  // comparing prefixes alone would let it through. ERROR_FILE_NOT_FOUND is 2, which makes the
  // expected result for the missing file 0x80070002.
  std::vector<Case> cases{
      {"unregistered ProgID", "Nothing.NothingCtrlZelq.1", "", REGDB_E_CLASSNOTREG},
      {"not a ProgID", "Bad\\Name", "", E_INVALIDARG},
      {"registered outside the installation", kProgId, "register", E_ACCESSDENIED},
      {"a path stepping out", kProgId, platform::base::SystemPath(install) + "\\..\\com_register", E_ACCESSDENIED},
      {"a missing file", kProgId, platform::base::SystemPath(install) + "\\Missing.ocx",
       HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
      {"a relative path", kProgId, "ComTest.ocx", CO_E_BAD_PATH},
      {"a class the library does not have", "Other.OtherCtrlZelq.1", "unknown", CLASS_E_CLASSNOTAVAILABLE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.server == "register") {
      // Registering from outside succeeds and writes the outside path. The refusal is expected
      // only when the class is created.
      ASSERT_EQ(RunRegister(outside, "register"), 0);
      ASSERT_EQ(ClassesValue("CLSID\\" + clsid + "\\InprocServer32"), platform::base::SystemPath(outside));
    } else if (c.server == "unknown") {
      SetClassesValue(c.progId + "\\CLSID", unknownClass);
      SetClassesValue("CLSID\\" + unknownClass + "\\InprocServer32", platform::base::SystemPath(ControlPath()));
    } else if (!c.server.empty()) {
      // Keeps the real class id and replaces only the server path, so the path alone decides the
      // result.
      SetClassesValue(c.progId + "\\CLSID", clsid);
      SetClassesValue("CLSID\\" + clsid + "\\InprocServer32", c.server);
    }
    // Starts as a non-null value so that the null check below proves that the failing call cleared
    // it.
    IUnknown* object = reinterpret_cast<IUnknown*>(1);
    std::string why;
    EXPECT_EQ(platform::com::CreateInstance(c.progId, IID_IUnknown, reinterpret_cast<void**>(&object), &why),
              c.expected)
        << why;
    EXPECT_EQ(object, nullptr);
    CWnd site;
    // The refusal must leave nothing behind: no handle in site and no child with id 1193 on the
    // frame.
    EXPECT_FALSE(platform::com::CreateControl(site, c.progId, nullptr, WS_VISIBLE, RECT{0, 0, 80, 60}, &frame, 1193));
    EXPECT_EQ(site.m_hWnd, nullptr);
    EXPECT_EQ(::GetDlgItem(frame.m_hWnd, 1193), nullptr);
  }
  // Registered again from the installation, as the floor does, the class is created.
  ASSERT_EQ(RunRegister(outside, "register"), 0);
  // The second registration replaces the outside path under the same class id, so creation works
  // again without unregistering first.
  ASSERT_EQ(RunRegister(ControlPath(), "register"), 0);
  CWnd site;
  EXPECT_TRUE(platform::com::CreateControl(site, kProgId, nullptr, WS_VISIBLE, RECT{0, 0, 80, 60}, &frame, 1193));
  site.DestroyWindow();
}

TEST_F(Com, UnregisteringRemovesTheKeysRegistrationWrote) {
  const std::string clsid = platform::com::GuidText(kClsid);
  // A foreign entry that must survive each removal, which shows that only the class's own keys are
  // deleted.
  SetClassesValue("Unrelated.Thing.1\\CLSID", "{00000000-0000-0000-0000-000000000001}");
  // Runs both pairs of entry points through the same checks. The second round also shows that the
  // class can be registered again after a removal.
  for (const char* how : {"register", "install"}) {
    SCOPED_TRACE(how);
    ASSERT_EQ(RunRegister(ControlPath(), how), 0);
    EXPECT_EQ(ClassesValue(kProgId), "ComTest Control");
    EXPECT_EQ(ClassesValue("CLSID\\" + clsid + "\\ProgID"), kProgId);
    EXPECT_TRUE(ClassesKeyExists("CLSID\\" + clsid + "\\Control"));

    // how is a plain pointer, so it is made a string to compare the text and not the addresses.
    ASSERT_EQ(RunRegister(ControlPath(), std::string(how) == "register" ? "unregister" : "uninstall"), 0);
    EXPECT_FALSE(ClassesKeyExists(kProgId));
    EXPECT_FALSE(ClassesKeyExists("CLSID\\" + clsid));
    EXPECT_EQ(ClassesValue("Unrelated.Thing.1\\CLSID"), "{00000000-0000-0000-0000-000000000001}");
    CLSID found;
    EXPECT_EQ(platform::com::ClassOfProgId(kProgId, &found), REGDB_E_CLASSNOTREG);
  }
  // A ProgID that another class took over since is not removed with this class.
  ASSERT_EQ(RunRegister(ControlPath(), "register"), 0);
  // Points the ProgID at another class while this one is still registered. Unregistering must then
  // leave the ProgID alone, yet still succeed and remove its own class key.
  SetClassesValue(std::string(kProgId) + "\\CLSID", "{00000000-0000-0000-0000-000000000002}");
  ASSERT_EQ(RunRegister(ControlPath(), "unregister"), 0);
  EXPECT_EQ(ClassesValue(std::string(kProgId) + "\\CLSID"), "{00000000-0000-0000-0000-000000000002}");
  EXPECT_FALSE(ClassesKeyExists("CLSID\\" + clsid));
}

TEST_F(Com, ModalBracketDisablesTheContainerFrameAndNests) {
  ASSERT_EQ(RunRegister(ControlPath(), "register"), 0);
  CWnd site;
  ASSERT_TRUE(platform::com::CreateControl(site, kProgId, nullptr, WS_VISIBLE, RECT{0, 0, 800, 600}, &frame, 1193));
  // Each answer is whether the frame is enabled after the step.
  struct Step {
    WPARAM action;  // 1 PreModalDialog, 2 PostModalDialog
    LRESULT enabled;
  };
  // Two opens keep the frame disabled. The first close leaves one bracket open, so the frame stays
  // disabled, and the second enables it. The fifth step closes with nothing open and changes
  // nothing.
  for (Step s : {Step{1, 0}, Step{1, 0}, Step{2, 0}, Step{2, 1}, Step{2, 1}}) {
    EXPECT_EQ(site.SendMessage(kAskModal, s.action), s.enabled) << "action " << s.action;
  }
  // A frame that was disabled before the bracket stays disabled after it.
  frame.EnableWindow(FALSE);
  EXPECT_EQ(site.SendMessage(kAskModal, 1), 0);
  EXPECT_EQ(site.SendMessage(kAskModal, 2), 0);
  site.DestroyWindow();
}

TEST_F(Com, InstallEntryPointsReportFailuresInABox) {
  auto* module = platform::base::OpenModule(ControlPath());
  ASSERT_NE(module, nullptr);
  auto install = platform::base::ModuleFunction<int (*)(HWND, DWORD, DWORD)>(module, "DllInstallControl");
  ASSERT_NE(install, nullptr);
  // Makes the initialisation inside the install call fail, which it reports as -1. A library whose
  // start-up failed reports -2 instead, as a later test checks.
  platform::com::SetInitializeFailure(true);
  EXPECT_EQ(install(frame.m_hWnd, 0, 0), -1);
  platform::com::SetInitializeFailure(false);
  EXPECT_EQ(frame.boxCaption, "Inside DLL");
  EXPECT_EQ(ClassesValue(std::string(kProgId) + "\\CLSID"), "(none)");

  // Cleared so that an empty caption after the next call means that no box was shown.
  frame.boxCaption.clear();
  EXPECT_EQ(install(frame.m_hWnd, 0, 0), 0);
  EXPECT_EQ(frame.boxCaption, "");
  EXPECT_EQ(ClassesValue(std::string(kProgId) + "\\CLSID"), platform::com::GuidText(kClsid));
  // Initialisation was undone: the next one on this thread is the first again.
  EXPECT_EQ(OleInitialize(nullptr), S_OK);
  OleUninitialize();
}

TEST_F(Com, FactoryLocksAndLiveObjectsKeepTheLibraryInUse) {
  ASSERT_EQ(RunRegister(ControlPath(), "register"), 0);
  IClassFactory* factory = nullptr;
  std::string why;
  ASSERT_EQ(platform::com::GetClassObject(kClsid, IID_IClassFactory, reinterpret_cast<void**>(&factory), &why), S_OK)
      << why;
  // Holding the factory alone does not keep the library in use. A lock or a live object does.
  EXPECT_EQ(CanUnloadNow(), S_OK);
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  EXPECT_EQ(CanUnloadNow(), S_FALSE);
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  EXPECT_EQ(CanUnloadNow(), S_OK);

  IUnknown* object = nullptr;
  // A non-null outer object asks for aggregation, which the factory refuses. Any pointer would do
  // here, and the factory is at hand.
  EXPECT_EQ(factory->CreateInstance(reinterpret_cast<IUnknown*>(factory), IID_IUnknown,
                                    reinterpret_cast<void**>(&object)),
            CLASS_E_NOAGGREGATION);
  EXPECT_EQ(object, nullptr);
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&object)), S_OK);
  // The object outlives the factory that made it, so the S_FALSE below is due to the object alone.
  factory->Release();
  EXPECT_EQ(CanUnloadNow(), S_FALSE);
  // A refused QueryInterface must set the result to null, which only a non-null start can show.
  void* other = reinterpret_cast<void*>(1);
  EXPECT_EQ(object->QueryInterface(IID_IClassFactory, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
  // An object that never had a window goes with its last reference.
  EXPECT_EQ(object->Release(), 0u);
  EXPECT_EQ(CanUnloadNow(), S_OK);
}

TEST_F(Com, EntryPointsFailWhenTheLibraryStartUpFails) {
  const std::string library = fs::canonical(COM_TEST_FAILING_CONTROL).string();
  // Status 1, not 2: the library loaded and its entry point was found, but the entry point
  // reported failure. No key may have been written by then.
  EXPECT_EQ(RunRegister(library, "register"), 1);
  EXPECT_FALSE(ClassesKeyExists("ComFail.ComFailCtrlZelq.1"));

  auto* module = platform::base::OpenModule(library);
  ASSERT_NE(module, nullptr);
  auto getClass = platform::base::ModuleFunction<HRESULT (*)(REFCLSID, REFIID, void**)>(module, "DllGetClassObject");
  auto install = platform::base::ModuleFunction<int (*)(HWND, DWORD, DWORD)>(module, "DllInstallControl");
  ASSERT_TRUE(getClass && install);
  void* factory = reinterpret_cast<void*>(1);
  // This is the id the failing library declares, so E_FAIL comes from the start-up and not from an
  // unknown class.
  EXPECT_EQ(getClass(platform::com::Guid("{9E4B2D17-3A5C-4F60-8B7E-1C2D3E4F5A6B}"), IID_IClassFactory, &factory),
            E_FAIL);
  EXPECT_EQ(factory, nullptr);
  EXPECT_EQ(install(frame.m_hWnd, 0, 0), -2);
  EXPECT_EQ(frame.boxCaption, "Inside DLL");
}

TEST(ComGuid, TextAndParsingAgree) {
  // Parsing accepts lower-case digits, while GuidText writes upper case with braces.
  GUID g = platform::com::Guid("{3f2a9c41-7b6d-4e8a-b1c5-9d0e2f4a6b83}");
  EXPECT_EQ(platform::com::GuidText(g), "{3F2A9C41-7B6D-4E8A-B1C5-9D0E2F4A6B83}");
  // The braces may be left out, but only both together, as the last bad text below shows.
  EXPECT_EQ(platform::com::ParseGuid("3F2A9C41-7B6D-4E8A-B1C5-9D0E2F4A6B83"), g);
  // Among the bad texts are one digit too few, a plus sign in place of a hyphen, a G among the hex
  // digits and a missing closing brace.
  for (const char* bad : {"", "{}", "{3F2A9C41-7B6D-4E8A-B1C5-9D0E2F4A6B8}", "{3F2A9C41+7B6D-4E8A-B1C5-9D0E2F4A6B83}",
                          "{3F2A9C41-7B6D-4E8A-B1C5-9D0E2F4A6BG3}", "{3F2A9C41-7B6D-4E8A-B1C5-9D0E2F4A6B83"}) {
    EXPECT_FALSE(platform::com::ParseGuid(bad)) << bad;
  }
}
