// Ties other facilities to the resource modules: PlaySound with SND_RESOURCE finds
// the WAVE data among the given module's resources.
#include "platform/media/Media.h"
#include "platform/res/Resources.h"

namespace platform::res {
namespace {

platform::media::Bytes FindWaveOfModule(HMODULE module, const char* name) {
  if (!IS_INTRESOURCE(name)) return {};  // resources are named by id only
  const Module* m = module ? HandleModule(module) : ApplicationModule();
  Resource r = FindInModule(m, kTypeWave, UINT(reinterpret_cast<std::uintptr_t>(name)));
  if (!r) return {};
  return platform::media::Bytes(r.data, r.size);
}

struct Hooks {
  Hooks() { platform::media::SetWaveResourceFinder(FindWaveOfModule); }
} g_hooks;

}  // namespace
}  // namespace platform::res
