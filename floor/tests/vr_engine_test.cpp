// The engine binding against a stand-in engine: every name resolved, the set-up and its
// failures with their boxes, the hall read only from an open file and the file closed on
// every path.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "floor/VREngine.h"

using namespace halvane::vr;

namespace {

// The stand-in engine's state: what it was asked and what it answers.
struct Fake {
  bool mallocFails = false, norrow2Fails = false, norrow3Fails = false;
  int initResult = 0, mapResult = 0;
  unsigned char* backdrop = nullptr;
  std::string description = "MAPFILE: 1\r\nSCROLLBACK: 0\r\nEND:\r\n";
  std::vector<std::string> calls;
  int open = 0;  // resource files open now
  int fd = -1;
  // OpenResource puts the offset of the hall's description into entry 0, as the engine's resource
  // table would.
  std::uint32_t table[4] = {};
  int resolution = 0;
  unsigned char colours[768] = {};
  // SetUp must point these into store; a fresh Fake holds only null columns.
  unsigned char* columns[640] = {};
  unsigned char store[640 * 100] = {};
};
Fake* g = nullptr;

// Allocations are not logged. That is why the "no memory" case expects an empty call list, and why
// a "free" in the other lists has no partner.
void* Malloc(std::size_t n) { return g->mallocFails ? nullptr : std::malloc(n); }
void Free(void* p) {
  g->calls.push_back("free");
  std::free(p);
}
int OpenResource(const char* name) {
  const std::string n = name;
  // Only the file name is logged, so the expected lists do not depend on the install directory.
  // With no slash, rfind gives npos, and adding 1 wraps to 0, which keeps the whole name.
  g->calls.push_back("open " + n.substr(n.rfind('/') + 1));
  if ((n.find("Norrow2") != std::string::npos && g->norrow2Fails) ||
      (n.find("Norrow3") != std::string::npos && g->norrow3Fails))
    return 10;
  g->fd = memfd_create("hall", 0);
  // The four bytes of "junk" stand before the description and entry 0 of the table is set to 4. A
  // reader that ignored the table would start in the junk.
  const std::string body = "junk" + g->description;
  if (write(g->fd, body.data(), body.size()) != ssize_t(body.size())) return 11;
  g->table[0] = 4;
  // Counted only after success: a refused open returns earlier and must not be matched by a close.
  ++g->open;
  return 0;
}
void CloseResource() {
  g->calls.push_back("close");
  if (g->fd >= 0) close(g->fd);
  g->fd = -1;
  --g->open;
}
int Initialize(ACKENG*) {
  g->calls.push_back("init");
  return g->initResult;
}
void Register(ACKENG*) { g->calls.push_back("register"); }
int ReadMap(ACKENG*, int r) {
  g->calls.push_back("map " + std::to_string(r));
  return g->mapResult;
}
int LoadWall(ACKENG*, int, int) { return 0; }
int LoadObject(ACKENG*, int, int) { return 0; }
int CreateObject(ACKENG*, int) { return 0; }
int SetupObject(ACKENG*, int, int, OBJSEQ*) { return 0; }
unsigned char* Readiff(int r) {
  g->calls.push_back("readiff " + std::to_string(r));
  // Null unless a test supplies a picture, which is how the "no backdrop picture" case fails.
  return g->backdrop;
}
void BuildView() {}
int MovePOV(int, int) { return 0; }
int DoorOpen(int, int, int) { return 0; }
void ObjectMovement() {}

// Plays the library's symbol table. The data entries are addresses inside the current Fake, so g
// must be set before this is called. The last four names share store, since these tests only need
// them to resolve.
std::map<std::string, void*> Names() {
  return {{"_AckMalloc", (void*)Malloc},          {"_AckFree", (void*)Free},
          {"_AckOpenResource", (void*)OpenResource}, {"_AckCloseResource", (void*)CloseResource},
          {"_AckInitialize", (void*)Initialize},  {"_AckRegisterStructure", (void*)Register},
          {"_AckReadMapFile", (void*)ReadMap},    {"_AckLoadWall", (void*)LoadWall},
          {"_AckLoadObject", (void*)LoadObject},  {"_AckCreateObject", (void*)CreateObject},
          {"_AckSetupObject", (void*)SetupObject}, {"_AckReadiff", (void*)Readiff},
          {"_AckBuildView", (void*)BuildView},    {"_AckMovePOV", (void*)MovePOV},
          {"_AckCheckDoorOpen", (void*)DoorOpen}, {"_AckCheckObjectMovement", (void*)ObjectMovement},
          {"_rsHandle", &g->fd},                  {"_rbaTable", g->table},
          {"_Resolution", &g->resolution},        {"_colordat", g->colours},
          {"_BackArray", g->columns},             {"_FloorMap", g->store},
          {"_CeilMap", g->store},                 {"_ObjGrid", g->store},
          {"_Grid", g->store}};
}

struct Box {
  unsigned id, icon;
};

class Binding : public ::testing::Test {
 protected:
  void SetUp() override {
    g = &fake;
    // 640 columns of 100 bytes fill store exactly: the last starts at 63900 and ends at 64000.
    for (int c = 0; c < 640; ++c) fake.columns[c] = fake.store + c * 100;
  }
  void TearDown() override {
    // Frees a picture the engine did not take over. A test whose picture was freed by the binding
    // must null the pointer first.
    std::free(fake.backdrop);
    g = nullptr;
  }
  // Builds the binding's three hooks: the library lookup, the message box and the install path.
  // NoLibrary ends the lookup before any name is asked for; otherwise ResolveEngine decides, with
  // the name in `without` taken out of the table.
  CVREngine::Hooks Hooks(BindResult bind = BindResult::Bound, const char* without = nullptr) {
    return CVREngine::Hooks{
        [bind, without](EngineApi* api) {
          if (bind == BindResult::NoLibrary) return bind;
          auto names = Names();
          if (without) names.erase(without);
          return ResolveEngine([&](const char* n) { return names.count(n) ? names[n] : nullptr; }, api);
        },
        [this](unsigned id, const std::string&, const std::string&, unsigned icon) { boxes.push_back({id, icon}); },
        [](const char* name) { return std::string("/install/") + name; }};
  }
  std::string Boxes() const {
    std::string s;
    for (const Box& b : boxes) s += (s.empty() ? "" : " ") + std::to_string(b.id) + "/" + std::to_string(b.icon);
    return s;
  }
  std::string Calls() const {
    std::string s;
    for (const std::string& c : fake.calls) s += (s.empty() ? "" : "|") + c;
    return s;
  }
  Fake fake;
  std::vector<Box> boxes;
};

TEST_F(Binding, ResolvesEveryNameAndRefusesALibraryWithoutOne) {
  auto names = Names();
  EngineApi api;
  // names[n] would insert a null entry for an unknown name, so the size check below also shows
  // that nothing outside the 25 names was asked for.
  EXPECT_EQ(ResolveEngine([&](const char* n) { return names[n]; }, &api), BindResult::Bound);
  EXPECT_EQ(api.backArray, fake.columns);
  EXPECT_EQ(names.size(), 25u);
  for (const auto& [missing, unused] : names) {
    EngineApi partial;
    // Withholding one name at a time proves that the binding requires each of them, not merely
    // that it looks them up.
    EXPECT_EQ(ResolveEngine([&](const char* n) { return n == missing ? nullptr : names[n]; }, &partial),
              BindResult::MissingSymbol)
        << missing;
    EXPECT_EQ(partial.Malloc, nullptr) << "nothing of a partial library is kept: " << missing;
  }
}

TEST_F(Binding, ShowsTheBoxOfEachFailureAndClosesWhatItOpened) {
  struct Case {
    const char* name;
    BindResult bind;
    const char* without;
    void (*arrange)(Fake&);
    std::string boxes, calls;
  };
  // The call lists fix the order of the clean-up. When Norrow3 does not open, no close follows it;
  // when the map fails, the close comes before the second register and the free. Start-up data
  // that is missing shows two boxes, 703 and then 701.
  const Case cases[] = {
      {"no library", BindResult::NoLibrary, nullptr, [](Fake&) {}, "700/48", ""},
      {"a name missing", BindResult::Bound, "_AckReadiff", [](Fake&) {}, "700/48", ""},
      {"no memory", BindResult::Bound, nullptr, [](Fake& f) { f.mallocFails = true; }, "701/48", ""},
      {"start-up data missing", BindResult::Bound, nullptr, [](Fake& f) { f.norrow2Fails = true; }, "703/0 701/48",
       "open Norrow2.dll|free"},
      {"initialisation fails", BindResult::Bound, nullptr, [](Fake& f) { f.initResult = 3; }, "701/48",
       "open Norrow2.dll|init|close|free"},
      {"hall missing: nothing read", BindResult::Bound, nullptr, [](Fake& f) { f.norrow3Fails = true; }, "702/48",
       "open Norrow2.dll|init|close|register|open Norrow3.dll|register|free"},
      {"map fails", BindResult::Bound, nullptr, [](Fake& f) { f.mapResult = 4; }, "702/48",
       "open Norrow2.dll|init|close|register|open Norrow3.dll|map 1|close|register|free"},
      {"no backdrop picture", BindResult::Bound, nullptr,
       [](Fake& f) { f.description = "SCROLLBACK: 2\r\nMAPFILE: 1\r\n"; }, "702/48",
       "open Norrow2.dll|init|close|register|open Norrow3.dll|map 1|readiff 2|close|register|free"},
  };
  for (const Case& c : cases) {
    // Assigning in place keeps the address that g holds but nulls the column pointers, so SetUp
    // has to run again before the case is arranged.
    fake = Fake{};
    SetUp();
    boxes.clear();
    c.arrange(fake);
    CVREngine engine(Hooks(c.bind, c.without));
    EXPECT_EQ(engine.LoadEngine(), 0) << c.name;
    EXPECT_EQ(engine.EngineStructure(), nullptr) << c.name;
    EXPECT_EQ(Boxes(), c.boxes) << c.name;
    EXPECT_EQ(Calls(), c.calls) << c.name;
    EXPECT_LE(fake.open, 0) << c.name << ": a resource file left open";
  }
}

TEST_F(Binding, SetsUpTheStructureReadsTheHallAndItsBackdrop) {
  fake.description = "; hall\r\nMAPFILE: 1\r\nXPLAYER: 928\r\nSCROLLBACK: 2\r\nRESOLUTION: 2\r\nFLOORS: OFF\r\nEND:\r\n";
  fake.backdrop = static_cast<unsigned char*>(std::malloc(4 + 64000));
  // 251 does not divide the row length of 320, so the same column differs between neighbouring
  // rows and a copy shifted by a row shows up.
  for (int i = 0; i < 64000; ++i) fake.backdrop[4 + i] = (unsigned char)(i % 251);
  CVREngine engine(Hooks());
  ASSERT_EQ(engine.LoadEngine(), 1) << Boxes();
  // Without this, TearDown would free the picture a second time.
  fake.backdrop = nullptr;  // freed by the binding through the engine
  ACKENG* ae = engine.EngineStructure();
  ASSERT_NE(ae, nullptr);
  EXPECT_EQ(Boxes(), "");
  // The one free here is the backdrop's, made while the resource file is still open; the structure
  // stays allocated after a successful load.
  EXPECT_EQ(Calls(), "open Norrow2.dll|init|close|register|open Norrow3.dll|map 1|readiff 2|free|close");
  EXPECT_EQ(ae->xPlayer, 928);
  EXPECT_EQ(ae->yPlayer, 640);
  EXPECT_EQ(ae->PlayerAngle, 0);
  EXPECT_EQ(ae->DoorSpeed, 6);
  EXPECT_EQ(ae->MoveStep, 1);
  EXPECT_EQ(ae->BottomColor, 24);
  EXPECT_EQ(ae->WinEndX, 319);
  EXPECT_EQ(ae->WinEndY, 199);
  EXPECT_EQ(ae->SysFlags, 0x4000);
  EXPECT_EQ(fake.resolution, 2);
  // Byte 1 of column 321 must be the pixel at x = 1, y = 101: 101 * 320 + 1 = 32321, and 32321 %
  // 251 = 193.
  EXPECT_EQ(fake.columns[321][1], (unsigned char)((101 * 320 + 1) % 251));
  EXPECT_EQ(engine.Values().scrollBack, 2);
  std::free(ae);
}

}  // namespace
