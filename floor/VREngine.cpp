/*
 * Binds the walk-through engine at run time and readies it in three stages that LoadEngine runs in
 * a fixed order: resolve the library's names, set up the engine's structure from its start-up
 * data, then read the hall. Each stage needs the one before it, and a stage that fails shows a box
 * and makes the result 0. Until all three have passed, EngineStructure() gives null. The
 * description reader is kept apart from the engine: HandleSource hands it bytes from the engine's
 * open resource file, and EngineSink turns what it finds into structure fields and engine calls.
 */
#include "floor/VREngine.h"

#include <cstdio>
#include <cstring>

#include "floor/VRLogic.h"
#include "platform/base/Files.h"
#include "platform/base/Module.h"
#include "platform/base/Paths.h"
#include "platform/base/String.h"
#include "platform/ui/Window.h"

namespace halvane::vr {

namespace {

// The open resource file read byte by byte from the engine's handle.
class HandleSource : public ByteSource {
 public:
  explicit HandleSource(int fd) : fd_(fd) {}
  int Next() override {
    if (at_ == end_) {
      // base_ is the file offset of buffer_[0], so the spent block is added before the next read:
      // after two full blocks it stands at 1024. A read error and the end of the file both come
      // back as -1.
      base_ += end_;
      at_ = end_ = 0;
      const int n = _read(fd_, buffer_, sizeof buffer_);
      if (n <= 0) return -1;
      end_ = std::size_t(n);
    }
    return buffer_[at_++];
  }
  // The handle itself runs ahead of the reader by the unread part of the buffer. With 512 bytes
  // read and 100 taken this gives 100, while the handle stands at 512.
  long Tell() override { return long(base_ + at_); }
  void Seek(long position) override {
    // The engine reads through the same handle, so the move is made even when the position seems
    // unchanged, and the buffer is dropped so that the next byte comes from the new place.
    _lseek(fd_, position, SEEK_SET);
    base_ = std::size_t(position);
    at_ = end_ = 0;
  }

 private:
  int fd_;
  unsigned char buffer_[512];
  std::size_t base_ = 0, at_ = 0, end_ = 0;
};

class EngineSink : public HallSink {
 public:
  EngineSink(EngineApi& api, ACKENG* ae) : api_(api), ae_(ae) {}
  void Set(Value what, int v) override {
    switch (what) {
      case Value::XPlayer: ae_->xPlayer = std::int16_t(v); break;
      case Value::YPlayer: ae_->yPlayer = std::int16_t(v); break;
      case Value::PlayerAngle: ae_->PlayerAngle = std::int16_t(v); break;
      case Value::TopColor: ae_->TopColor = std::uint8_t(v); break;
      case Value::BottomColor: ae_->BottomColor = std::uint8_t(v); break;
      case Value::CeilBitmap: ae_->CeilBitmap = std::uint8_t(v); break;
      case Value::FloorBitmap: ae_->FloorBitmap = std::uint8_t(v); break;
      case Value::Shading: ae_->LightFlag = std::uint8_t(v); break;
      case Value::LoadType: ae_->bmLoadType = std::uint8_t(v); break;
      case Value::Resolution: *api_.resolution = v; break;
    }
  }
  void SetSysFlag(unsigned flag, bool on) override {
    ae_->SysFlags = std::uint16_t(on ? ae_->SysFlags | flag : ae_->SysFlags & ~flag);
  }
  int ReadMapFile(int res) override { return api_.ReadMapFile(ae_, res); }
  int LoadWall(int wall, int res) override { return api_.LoadWall(ae_, wall, res); }
  int LoadObject(int bitmap, int res) override { return api_.LoadObject(ae_, bitmap, res); }
  int CreateObject(int n) override { return api_.CreateObject(ae_, n); }
  void SetObjectSpeed(int n, int speed) override {
    // The number comes from the description text, so it is checked against the table and for a
    // filled slot; slot 0 is refused too.
    if (n > 0 && n < ack::kMaxObjects && ae_->ObjList[n]) ae_->ObjList[n]->Speed = std::uint8_t(speed);
  }
  int SetupObject(int n, int seq, const ObjectSequence& r) override {
    OBJSEQ rec{};
    rec.flags = r.flags;
    rec.views = r.views;
    rec.frames = r.frames;
    // The length is that of the engine's array, so the reader's array must be at least as long.
    std::memcpy(rec.bitmaps, r.bitmaps, sizeof rec.bitmaps);
    return api_.SetupObject(ae_, n, seq, &rec);
  }

 private:
  EngineApi& api_;
  ACKENG* ae_;
};

}  // namespace

BindResult ResolveEngine(const std::function<void*(const char*)>& lookup, EngineApi* api) {
  bool all = true;
  // The slot's own type drives the cast, so functions and data items share one helper. A data item
  // resolves to its address inside the library, so a later read through the pointer sees the
  // current value.
  auto get = [&](auto& slot, const char* name) {
    void* p = lookup(name);
    all = all && p;
    slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(p);
  };
  get(api->Malloc, "_AckMalloc");
  get(api->Free, "_AckFree");
  get(api->OpenResource, "_AckOpenResource");
  get(api->CloseResource, "_AckCloseResource");
  get(api->Initialize, "_AckInitialize");
  get(api->RegisterStructure, "_AckRegisterStructure");
  get(api->ReadMapFile, "_AckReadMapFile");
  get(api->LoadWall, "_AckLoadWall");
  get(api->LoadObject, "_AckLoadObject");
  get(api->CreateObject, "_AckCreateObject");
  get(api->SetupObject, "_AckSetupObject");
  get(api->Readiff, "_AckReadiff");
  get(api->BuildView, "_AckBuildView");
  get(api->MovePOV, "_AckMovePOV");
  get(api->CheckDoorOpen, "_AckCheckDoorOpen");
  get(api->CheckObjectMovement, "_AckCheckObjectMovement");
  get(api->rsHandle, "_rsHandle");
  get(api->rbaTable, "_rbaTable");
  get(api->resolution, "_Resolution");
  get(api->colordat, "_colordat");
  get(api->backArray, "_BackArray");
  get(api->floorMap, "_FloorMap");
  get(api->ceilMap, "_CeilMap");
  get(api->objGrid, "_ObjGrid");
  get(api->grid, "_Grid");
  // A table with even one gap is cleared whole, so a caller cannot call through a half-filled one.
  if (!all) *api = EngineApi{};
  return all ? BindResult::Bound : BindResult::MissingSymbol;
}

int ReadHall(EngineApi& api, ACKENG* ae, HallValues* values) {
  // The handle is read at this moment, so the resource file must already be open. The description
  // starts at the offset in the first table entry.
  HandleSource source(*api.rsHandle);
  source.Seek(long(api.rbaTable[0]));
  EngineSink sink(api, ae);
  return ReadInfoFile(source, sink, values);
}

int LoadBackdrop(EngineApi& api, int resource) {
  // Resource 0 means the description named no backdrop, which is not an error.
  if (resource == 0) return 0;
  unsigned char* picture = api.Readiff(resource);
  if (!picture) return kNoBackdrop;
  FillBackdrop(picture, api.backArray);
  // FillBackdrop has copied the pixels by now, and the picture goes back through the engine's own
  // Free rather than the program's.
  api.Free(picture);
  return 0;
}

}  // namespace halvane::vr

using namespace halvane::vr;

namespace {
std::string InstallPath(const char* name) { return platform::base::InstallDir() + "/" + name; }

BindResult BindLibrary(EngineApi* api) {
  platform::base::LoadedModule* module = platform::base::OpenModule(InstallPath("Norrow1.dll"));
  if (!module) return BindResult::NoLibrary;
  return ResolveEngine([module](const char* name) { return platform::base::ModuleSymbol(module, name); }, api);
}
}  // namespace

CVREngine::CVREngine()
    : CVREngine(Hooks{BindLibrary,
                      [](unsigned, const std::string& text, const std::string& caption, unsigned icon) {
                        ::MessageBox(nullptr, text.c_str(), caption.c_str(), MB_OK | icon);
                      },
                      InstallPath}) {}

CVREngine::CVREngine(Hooks hooks) : m_Hooks(std::move(hooks)) {}

// The library itself stays mapped: no code pointer may outlive it.
CVREngine::~CVREngine() { m_hPalette = nullptr; }

std::string CVREngine::Text(unsigned id) const {
  CString s;
  s.LoadString(id);
  return s.str();
}

int CVREngine::LoadEngine() {
  const std::string caption = Text(607);
  const BindResult bound = m_Hooks.bind(&m_Api);
  if (bound != BindResult::Bound) {
    // A library without all of the engine's names is as good as none.
    m_Hooks.box(700, Text(700), caption, MB_ICONWARNING);
    return 0;
  }
  m_bBound = true;
  if (!SetUpEngine(caption)) {
    // When the start-up file would not open, SetUpEngine has already shown box 703, so this is the
    // second one. LoadWorld shows its own box, and nothing is added for it below.
    m_Hooks.box(701, Text(701), caption, MB_ICONWARNING);
    return 0;
  }
  if (!LoadWorld(caption)) return 0;
  m_bLoaded = 1;
  return 1;
}

int CVREngine::SetUpEngine(const std::string& caption) {
  m_pEngine = static_cast<ACKENG*>(m_Api.Malloc(ack::kStructureRequest));
  if (!m_pEngine) return 0;
  // The whole requested block is cleared, not just sizeof(ACKENG), so fields not set below start
  // at zero.
  std::memset(static_cast<void*>(m_pEngine), 0, ack::kStructureRequest);
  ACKENG* ae = m_pEngine;
  ae->WinStartX = 0;
  ae->WinStartY = 0;
  ae->WinEndX = 319;
  ae->WinEndY = 199;
  ae->LightFlag = 0;
  // Position, angle and colours are only defaults: lines such as XPLAYER: or TOPCOLOR: in the
  // hall's description overwrite them through EngineSink::Set.
  ae->xPlayer = 192;
  ae->yPlayer = 640;
  ae->PlayerAngle = 0;
  ae->DoorSpeed = 6;
  ae->MoveStep = 1;
  ae->TopColor = 0;
  ae->BottomColor = 24;
  bool ok = m_Api.OpenResource(m_Hooks.path("Norrow2.dll").c_str()) == 0;
  if (!ok) m_Hooks.box(703, Text(703), caption, 0);
  if (ok) {
    // Initialize runs while the start-up file is open, and the file is closed whether it succeeds
    // or not.
    ok = m_Api.Initialize(ae) == 0;
    m_Api.CloseResource();
  }
  if (!ok) {
    // The structure has not been registered yet at this point, so freeing it is enough; LoadWorld
    // has to withdraw it first.
    m_Api.Free(m_pEngine);
    m_pEngine = nullptr;
    return 0;
  }
  m_Api.RegisterStructure(ae);
  return 1;
}

int CVREngine::LoadWorld(const std::string& caption) {
  int r = m_Api.OpenResource(m_Hooks.path("Norrow3.dll").c_str());
  // The description is read only from an open file, and the file is closed whatever it held.
  if (r == 0) {
    r = ReadHall(m_Api, m_pEngine, &m_Values);
    // scrollBack is filled in by ReadHall, so the backdrop can only follow it, and both need the
    // file still open.
    if (r == 0) r = LoadBackdrop(m_Api, m_Values.scrollBack);
    m_Api.CloseResource();
  }
  if (r != 0) {
    // The structure is given up with the binding.
    m_Api.RegisterStructure(nullptr);
    // Freed only after the engine has been told to let go of it, so the engine is not left holding
    // a dangling pointer.
    m_Api.Free(m_pEngine);
    m_pEngine = nullptr;
    CString text;
    text.Format(Text(702).c_str(), "Norrow3.dll");
    m_Hooks.box(702, text.str(), caption, MB_ICONWARNING);
    return 0;
  }
  return 1;
}
