// Resource modules and chains in one process: this program (linking the common pack
// and a system library, as the floor links its pack), two controls loaded at run time,
// each with its own game pack.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Module.h"
#include "platform/base/String.h"
#include "platform/base/Thread.h"
#include "platform/base/Time.h"
#include "platform/media/Sound.h"
#include "platform/res/Resources.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Window.h"
#include "platform/res/PackBinding.h"

using namespace platform::res;

namespace {

std::string Text(UINT id) {
  std::string s;
  return LoadText(id, s) ? s : "<none>";
}

std::vector<std::string> Names(const std::vector<Module*>& modules) {
  std::vector<std::string> out;
  for (Module* m : modules) out.push_back(ModuleName(m));
  return out;
}

struct Control {
  platform::base::LoadedModule* library = nullptr;
  Module* module = nullptr;
  int (*init)() = nullptr;
  int (*text)(UINT, char*, int) = nullptr;
  int (*threadText)(UINT, char*, int) = nullptr;

  std::string Text(UINT id) const {
    char buffer[256];
    return text(id, buffer, sizeof buffer) ? buffer : "<none>";
  }
  std::string ThreadText(UINT id) const {
    char buffer[256];
    return threadText(id, buffer, sizeof buffer) ? buffer : "<none>";
  }
};

// Loads a control (its game pack comes with it) and runs its module start-up.
Control LoadControl(const char* path) {
  Control c;
  std::string error;
  c.library = platform::base::OpenModule(path, &error);
  EXPECT_NE(c.library, nullptr) << error;
  if (!c.library) return c;
  c.module = platform::base::ModuleFunction<Module* (*)()>(c.library, "TestControlModule")();
  c.init = platform::base::ModuleFunction<int (*)()>(c.library, "TestControlInit");
  c.text = platform::base::ModuleFunction<int (*)(UINT, char*, int)>(c.library, "TestControlText");
  c.threadText = platform::base::ModuleFunction<int (*)(UINT, char*, int)>(c.library, "TestControlThreadText");
  EXPECT_EQ(c.init(), 1);
  return c;
}

}  // namespace

TEST(ResPack, ServesStringsDialogWaveBitmapCursorAndVersion) {
  // The floor binds its pack without joining again: it joined when it was loaded.
  CInitD bind(0);
  // The libraries the program links joined its chain when they were loaded (in the
  // loader's order).
  std::vector<std::string> linked = Names(Chain(ApplicationModule()));
  std::sort(linked.begin(), linked.end());
  EXPECT_EQ(linked, (std::vector<std::string>{"ResTestCommon.dll", "ResTestSystem.dll"}));

  EXPECT_EQ(Text(10013), "No reply from the server.");
  EXPECT_EQ(Text(12000), "Caf\xE9");  // converted to the pack's code page
  EXPECT_EQ(Text(12001), "Line one\nLine \"two\"");
  EXPECT_EQ(Text(4242), "<none>");
  CString s;
  EXPECT_TRUE(s.LoadString(10016));
  EXPECT_EQ(s, "Error");

  std::optional<DialogTemplate> d = LoadDialogTemplate(130);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->caption, "Log in");
  EXPECT_EQ(d->style, 0x80000000u | 0x00C00000u | 0x80u | 0x40u);  // popup, caption, modal frame, set font
  EXPECT_EQ(d->pointSize, 8);
  EXPECT_EQ(d->face, "MS Sans Serif");
  EXPECT_EQ((std::vector<short>{d->x, d->y, d->cx, d->cy}), (std::vector<short>{0, 0, 186, 95}));
  ASSERT_EQ(d->items.size(), 7u);
  struct Want {
    int id;
    ItemKind kind;
    const char* className;
    const char* text;
    DWORD style;
  };
  const DWORD child = 0x40000000, visible = 0x10000000, tab = 0x10000, group = 0x20000, border = 0x800000;
  const Want want[] = {
      {-1, ItemKind::Static, "Static", "Name:", child | visible | group},
      {1001, ItemKind::Edit, "Edit", "", child | visible | tab | border | 0x80},
      {1002, ItemKind::Edit, "Edit", "", child | visible | tab | 0x20},  // NOT WS_BORDER took the border away
      {1003, ItemKind::Button, "Button", "Remember me", child | visible | tab | 3},
      {1, ItemKind::Button, "Button", "OK", child | visible | tab | 1},
      {2, ItemKind::Button, "Button", "Cancel", child | tab},  // hidden default of nothing
      {1004, ItemKind::UpDown, "msctls_updown32", "", child | visible | 2 | 4},
  };
  for (std::size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE(i);
    const DialogItem& item = d->items[i];
    EXPECT_EQ(item.id, want[i].id);
    EXPECT_EQ(item.kind, want[i].kind);
    EXPECT_EQ(item.className, want[i].className);
    EXPECT_EQ(item.text, want[i].text);
    EXPECT_EQ(item.style, want[i].style);
  }
  EXPECT_EQ((std::vector<short>{d->items[4].x, d->items[4].y, d->items[4].cx, d->items[4].cy}),
            (std::vector<short>{40, 74, 50, 14}));
  EXPECT_EQ(d->Item(1004), &d->items[6]);
  EXPECT_EQ(d->Item(999), nullptr);

  // WAVE: canonical 44-byte header, whatever chunks the source file had.
  Resource wave = FindWave(210);
  ASSERT_TRUE(wave);
  ASSERT_EQ(wave.size, 44u + 1102u);
  EXPECT_EQ(std::memcmp(wave.data, "RIFF", 4), 0);
  EXPECT_EQ(std::memcmp(wave.data + 36, "data", 4), 0);
  auto u32 = [](const std::uint8_t* p) { return DWORD(p[0] | p[1] << 8 | p[2] << 16 | DWORD(p[3]) << 24); };
  EXPECT_EQ(u32(wave.data + 24), 11025u);
  EXPECT_EQ(u32(wave.data + 40), 1102u);
  EXPECT_EQ(std::string(ModuleName(wave.module)), "ResTestCommon.dll");

  // The same through the platform's names.
  HINSTANCE holder = AfxFindResourceHandle(MAKEINTRESOURCE(210), "WAVE");
  EXPECT_EQ(HandleModule(holder), wave.module);
  HRSRC r = FindResource(holder, MAKEINTRESOURCE(210), "wave");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(SizeofResource(holder, r), 1146u);
  EXPECT_EQ(LockResource(LoadResource(holder, r)), wave.data);
  EXPECT_EQ(FindResource(AfxGetResourceHandle(), MAKEINTRESOURCE(210), "WAVE"), nullptr)
      << "the program's own resources hold no sound";
  EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(9999), RT_BITMAP), AfxGetResourceHandle());

  // Bitmap: the header, its colour table and the pixels in one block.
  Resource bitmap = FindBitmap(288);
  ASSERT_TRUE(bitmap);
  ASSERT_EQ(bitmap.size, 40u + 16u + 8u);
  EXPECT_EQ(u32(bitmap.data), 40u);
  EXPECT_EQ(bitmap.data[40 + 4 + 2], 255);   // colour 1 is white
  EXPECT_EQ(bitmap.data[56], 1);             // first pixel of the bottom row

  // Cursor: hot spot kept, the mask's top row transparent.
  std::optional<CursorImage> cursor = LoadCursorImage(267);
  ASSERT_TRUE(cursor);
  EXPECT_EQ(cursor->width, 4);
  EXPECT_EQ(cursor->height, 4);
  EXPECT_EQ(cursor->hotX, 1);
  EXPECT_EQ(cursor->hotY, 2);
  EXPECT_EQ(cursor->pixels[0], 0u);
  EXPECT_EQ(cursor->pixels[4], 0xFFFFFFFFu);

  WORD version[4] = {};
  ASSERT_TRUE(ModuleVersion(wave.module, version));
  EXPECT_EQ((std::vector<WORD>{version[0], version[1], version[2], version[3]}), (std::vector<WORD>{1, 0, 0, 1}));
  EXPECT_FALSE(ModuleVersion(ApplicationModule(), version));
}

TEST(ResChain, TwoControlsEachFindTheirOwnPackFirst) {
  Control a = LoadControl(RES_TEST_CTRL_A);
  Control b = LoadControl(RES_TEST_CTRL_B);
  ASSERT_TRUE(a.module && b.module);
  EXPECT_NE(a.module, b.module);

  // Each control's start-up put its own pack in front of the common one.
  EXPECT_EQ(Names(Chain(a.module)), (std::vector<std::string>{"ResTestPackA.dll", "ResTestCommon.dll"}));
  EXPECT_EQ(Names(Chain(b.module)), (std::vector<std::string>{"ResTestPackB.dll", "ResTestCommon.dll"}));
  // Loading each game pack joined it to the chain current then: the program's.
  std::vector<std::string> program = Names(Chain(ApplicationModule()));
  ASSERT_EQ(program.size(), 4u);
  EXPECT_EQ(program[0], "ResTestPackB.dll");
  EXPECT_EQ(program[1], "ResTestPackA.dll");

  struct Case {
    const char* who;
    UINT id;
    const char* a;
    const char* b;
  };
  const Case cases[] = {
      {"game pack shadows the common pack", 11000, "FRE", "GER"},
      {"game pack's toolbar layout", 11002, "1,2,3", "4,5,6"},
      {"only in the common pack", 10013, "No reply from the server.", "No reply from the server."},
      {"the module's own resources come first", 10016, "Control A error", "Error"},
      {"each module's own text", 100, "Control A", "Control B"},
      {"not in a control's chain", 1, "<none>", "<none>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    EXPECT_EQ(a.Text(c.id), c.a);
    EXPECT_EQ(b.Text(c.id), c.b);
    EXPECT_EQ(a.ThreadText(c.id), c.a) << "a worker started by the control keeps its module";
  }

  // The program's own lookups: its own resources, then the packs joined last first.
  EXPECT_EQ(Text(11002), "program layout");
  EXPECT_EQ(Text(1), "Test program");
  EXPECT_EQ(Text(11000), "GER");
  EXPECT_EQ(Text(100), "<none>") << "a control's own resources are not in the program's chain";

  // Switching by scope, as the window procedure caller does, and back.
  {
    ModuleScope scope(a.module);
    EXPECT_EQ(CurrentModule(), a.module);
    EXPECT_EQ(Text(11000), "FRE");
    {
      ModuleScope inner(b.module);
      EXPECT_EQ(Text(11000), "GER");
    }
    EXPECT_EQ(Text(11000), "FRE");
    // A sound of the control's own pack, and one of its own module.
    Resource clip = FindWave(230);
    ASSERT_TRUE(clip);
    EXPECT_EQ(std::string(ModuleName(clip.module)), "ResTestPackA.dll");
    EXPECT_EQ(std::string(ModuleName(FindWave(290).module)), "ResTestCtrlA.ocx");
  }
  EXPECT_EQ(CurrentModule(), ApplicationModule());
  {
    ModuleScope scope(b.module);
    EXPECT_FALSE(FindWave(290)) << "control A's sound is not in B's chain";
  }
}

TEST(ResPack, ExportsOnlyItsBindingClass) {
  platform::base::LoadedModule* pack = platform::base::OpenModule(RES_TEST_COMMON);
  ASSERT_NE(pack, nullptr);
  EXPECT_NE(platform::base::ModuleSymbol(pack, "_ZN6CInitDC1Ei"), nullptr);   // CInitD::CInitD(int)
  EXPECT_NE(platform::base::ModuleSymbol(pack, "_ZN6CInitDaSERKS_"), nullptr);  // CInitD::operator=
  EXPECT_EQ(platform::base::ModuleSymbol(pack, "casino_res_blob"), nullptr);
  EXPECT_EQ(platform::base::ModuleSymbol(pack, "_ZN8platform3res10ThisModuleEv"), nullptr);
}

TEST(ResPack, PlaySoundTakesTheWaveOfTheModuleThatHoldsIt) {
  HINSTANCE holder = AfxFindResourceHandle(MAKEINTRESOURCE(210), "WAVE");
  DWORD start = timeGetTime();
  EXPECT_TRUE(PlaySound(MAKEINTRESOURCE(210), holder, SND_RESOURCE | SND_SYNC));
  EXPECT_GE(timeGetTime() - start, 90u) << "a waited clip of 0.1 s";
  EXPECT_FALSE(PlaySound(MAKEINTRESOURCE(210), AfxGetResourceHandle(), SND_RESOURCE | SND_ASYNC))
      << "the program itself holds no such sound";
  EXPECT_FALSE(PlaySound("tick", holder, SND_RESOURCE | SND_ASYNC));
}

// A window belongs to the module current at its creation; its procedure runs with that
// module current, whoever sends to it.
TEST(ResChain, WindowProceduresRunWithTheirWindowsModule) {
  static Module* seen = nullptr;
  static std::string text;
  WNDCLASS cls;
  cls.lpszClassName = "ResTestWindow";
  cls.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == WM_USER) {
      seen = CurrentModule();
      LoadText(11000, text);
      return 1;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
  };
  ASSERT_NE(RegisterClass(&cls), 0);
  Control a = LoadControl(RES_TEST_CTRL_A);
  HWND window;
  {
    ModuleScope scope(a.module);
    window = CreateWindowEx(0, "ResTestWindow", "A's window", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                            ModuleHandle(a.module), nullptr);
  }
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(SendMessage(window, WM_USER, 0, 0), 1);
  EXPECT_EQ(seen, a.module);
  EXPECT_EQ(text, "FRE");
  EXPECT_EQ(CurrentModule(), ApplicationModule());
  bool listed = false;
  for (const platform::ui::WindowInfo& info : platform::ui::WindowTree())
    if (info.handle == window) listed = info.module == "ResTestCtrlA.ocx";
  EXPECT_TRUE(listed) << "the window tree names the window's module";
  DestroyWindow(window);
}

TEST(ResPack, LoadCursorFindsTheCursorOfTheModuleThatHoldsIt) {
  HCURSOR cursor = LoadCursor(AfxFindResourceHandle(MAKEINTRESOURCE(267), RT_GROUP_CURSOR), MAKEINTRESOURCE(267));
  ASSERT_NE(cursor, nullptr);
  const platform::ui::CursorImage* image = platform::ui::CursorImageOf(cursor);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 4);
  EXPECT_EQ(image->hotSpot.x, 1);
  EXPECT_EQ(image->hotSpot.y, 2);
  EXPECT_EQ(image->argb[0], 0u);
  EXPECT_EQ(LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(267)), nullptr);
}

TEST(ResChain, SoundAndBitmapWalksSkipSystemLibraries) {
  // The system library holds 10013 too, but it is searched after every other library.
  EXPECT_EQ(Text(10013), "No reply from the server.");
  EXPECT_EQ(Text(777), "System only");
  EXPECT_TRUE(Find(kTypeWave, 777, Walk::Everything));
  EXPECT_FALSE(FindWave(777));
  EXPECT_FALSE(FindBitmap(778));
  EXPECT_TRUE(Find(kTypeBitmap, 778));
  EXPECT_TRUE(IsSystemModule(Find(kTypeBitmap, 778).module));
}

TEST(ResChain, ThreadsStartWithTheirStartersModule) {
  auto moduleOfNewThread = [] {
    Module* seen = nullptr;
    HANDLE t = platform::base::StartThread([&]() -> DWORD {
      seen = CurrentModule();
      return 0;
    });
    EXPECT_NE(t, nullptr);
    WaitForSingleObject(t, INFINITE);
    CloseHandle(t);
    return seen;
  };
  Control a = LoadControl(RES_TEST_CTRL_A);
  {
    ModuleScope scope(a.module);
    EXPECT_EQ(moduleOfNewThread(), a.module);
  }
  EXPECT_EQ(moduleOfNewThread(), ApplicationModule());
}

// Round threads read texts while the UI thread may be joining packs.
TEST(ResChain, LookupsOnWorkersWhileLibrariesJoin) {
  Module* common = Find(kTypeString, 10013).module;
  ASSERT_NE(common, nullptr);
  std::atomic<bool> stop{false};
  std::atomic<int> wrong{0};
  std::vector<std::thread> readers;
  for (int i = 0; i < 4; ++i)
    readers.emplace_back([&] {
      while (!stop)
        if (Text(10013) != "No reply from the server.") ++wrong;
    });
  for (int i = 0; i < 2000; ++i) JoinChain(common);
  stop = true;
  for (std::thread& t : readers) t.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(Chain(ApplicationModule()).size(), 2002u);
}

TEST(ResPack, DoubleByteCodePage) {
  std::string error;
  ASSERT_NE(platform::base::OpenModule(RES_TEST_JAPANESE, &error), nullptr) << error;
  Resource r = Find(kTypeString, 5000);
  ASSERT_TRUE(r);
  EXPECT_EQ(ModuleCodePage(r.module), 932u);
  EXPECT_EQ(Text(5000), "\x93\xFA\x96\x7B\x8C\xEA");  // 日本語 in code page 932

  // The module-only load never cuts a double-byte character in two.
  char buffer[8];
  struct Case {
    int size;
    const char* want;
  };
  const Case cases[] = {{8, "ab\x93\xFA\x96\x7B"}, {6, "ab\x93\xFA"}, {5, "ab\x93\xFA"}, {4, "ab"}, {1, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    int n = ::LoadString(ModuleHandle(r.module), 5001, buffer, c.size);
    EXPECT_EQ(std::string(buffer), c.want);
    EXPECT_EQ(n, int(std::strlen(c.want)));
  }
  EXPECT_EQ(::LoadString(ModuleHandle(r.module), 5002, buffer, 8), 0);
}
