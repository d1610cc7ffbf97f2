// Ties other facilities to the resource modules: windows remember the module current
// at their creation and their procedures run with it (work handed to the UI thread
// too); LoadCursor and PlaySound with a module find their data among its resources.
#include "platform/media/Media.h"
#include "platform/res/Resources.h"
#include "platform/ui/Ui.h"

namespace platform::res {
namespace {

platform::media::Bytes FindWaveOfModule(HMODULE module, const char* name) {
  if (!IS_INTRESOURCE(name)) return {};  // resources are named by id only
  const Module* m = module ? HandleModule(module) : ApplicationModule();
  Resource r = FindInModule(m, kTypeWave, UINT(reinterpret_cast<std::uintptr_t>(name)));
  if (!r) return {};
  return platform::media::Bytes(r.data, r.size);
}

bool LoadCursorOfModule(HINSTANCE instance, LPCSTR name, platform::ui::CursorImage* out) {
  if (!instance || !out || !IS_INTRESOURCE(name)) return false;
  Resource r = FindInModule(HandleModule(instance), kTypeCursor, UINT(reinterpret_cast<std::uintptr_t>(name)));
  if (!r) return false;
  std::optional<CursorImage> image = DecodeCursorImage(r.data, r.size);
  if (!image) return false;
  out->width = image->width;
  out->height = image->height;
  out->hotSpot = POINT{image->hotX, image->hotY};
  out->argb.assign(image->pixels.begin(), image->pixels.end());
  return true;
}

struct Hooks {
  Hooks() {
    platform::media::SetWaveResourceFinder(FindWaveOfModule);
    platform::ui::ModuleHooks modules;
    modules.current = [] { return static_cast<void*>(CurrentModule()); };
    modules.select = [](void* module) { SetCurrentModule(static_cast<Module*>(module)); };
    modules.name = [](void* module) { return std::string(ModuleName(static_cast<Module*>(module))); };
    platform::ui::SetModuleHooks(modules);
    platform::ui::SetCursorLoader(LoadCursorOfModule);
  }
} g_hooks;

}  // namespace
}  // namespace platform::res
