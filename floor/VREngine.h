#pragma once
// The walk-through engine binding: Norrow1.dll loaded from the installation folder with every
// entry point and data item resolved, the engine's structure set up from its start-up data
// (Norrow2.dll), and the hall (Norrow3.dll) read through the floor's description reader.
#include <functional>
#include <string>

#include "floor/VRReader.h"
#include "outside/engine/AckEngine.h"
#include "platform/gfx/Gdi.h"

namespace halvane::vr {

// The engine's entry points and data, as resolved from the library.
struct EngineApi {
  AckMallocFn Malloc = nullptr;
  AckFreeFn Free = nullptr;
  AckOpenResourceFn OpenResource = nullptr;
  AckCloseResourceFn CloseResource = nullptr;
  AckInitializeFn Initialize = nullptr;
  AckRegisterStructureFn RegisterStructure = nullptr;
  AckReadMapFileFn ReadMapFile = nullptr;
  AckLoadWallFn LoadWall = nullptr;
  AckLoadObjectFn LoadObject = nullptr;
  AckCreateObjectFn CreateObject = nullptr;
  AckSetupObjectFn SetupObject = nullptr;
  AckReadiffFn Readiff = nullptr;
  AckBuildViewFn BuildView = nullptr;
  AckMovePOVFn MovePOV = nullptr;
  AckCheckDoorOpenFn CheckDoorOpen = nullptr;
  AckCheckObjectMovementFn CheckObjectMovement = nullptr;
  int* rsHandle = nullptr;
  std::uint32_t* rbaTable = nullptr;
  int* resolution = nullptr;
  unsigned char* colordat = nullptr;
  unsigned char** backArray = nullptr;
  void* floorMap = nullptr;
  void* ceilMap = nullptr;
  void* objGrid = nullptr;
  void* grid = nullptr;
};

enum class BindResult { Bound, NoLibrary, MissingSymbol };

// Every name of the table looked up with `lookup`; MissingSymbol when one is absent.
BindResult ResolveEngine(const std::function<void*(const char*)>& lookup, EngineApi* api);

// The description read from the open resource file, the engine fed through `api`.
int ReadHall(EngineApi& api, ACKENG* ae, HallValues* values);
// The backdrop resource into the engine's panorama columns; 8 when there is no picture.
int LoadBackdrop(EngineApi& api, int resource);

}  // namespace halvane::vr

class CVREngine {
 public:
  struct Hooks {
    // Binds the engine library; by default Norrow1.dll in the installation folder.
    std::function<halvane::vr::BindResult(halvane::vr::EngineApi*)> bind;
    // Shows a box: the string's id, its text, the caption and the icon (0 none).
    std::function<void(unsigned id, const std::string& text, const std::string& caption, unsigned icon)> box;
    // The resource files' paths; by default in the installation folder.
    std::function<std::string(const char* name)> path;
  };
  CVREngine();
  explicit CVREngine(Hooks hooks);
  ~CVREngine();
  CVREngine(const CVREngine&) = delete;
  CVREngine& operator=(const CVREngine&) = delete;

  int LoadEngine();
  ACKENG* EngineStructure() const { return m_bLoaded ? m_pEngine : nullptr; }
  halvane::vr::EngineApi& Api() { return m_Api; }
  int Loaded() const { return m_bLoaded; }

  // The walk-through view's palette: set by the view while it exists, cleared when it goes.
  HPALETTE Palette() const { return m_hPalette; }
  void SetPalette(HPALETTE palette) { m_hPalette = palette; }

  const halvane::vr::HallValues& Values() const { return m_Values; }

 private:
  int SetUpEngine(const std::string& caption);
  int LoadWorld(const std::string& caption);
  std::string Text(unsigned id) const;

  Hooks m_Hooks;
  halvane::vr::EngineApi m_Api;
  bool m_bBound = false;
  ACKENG* m_pEngine = nullptr;
  halvane::vr::HallValues m_Values;
  int m_bLoaded = 0;
  HPALETTE m_hPalette = nullptr;
};
