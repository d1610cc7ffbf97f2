#include "games/framework/GameStartBlock.h"

namespace casino::framework {

namespace {
template <typename T>
bool SameObject(T* given, T* known) {
  return given != nullptr && (known == nullptr || given == known);
}
}  // namespace

StartCheck CheckGameStart(WPARAM wParam, LPARAM lParam, const ProcessObjects& process) {
  if (wParam != kGameStartGuard || lParam == 0) return StartCheck::Ignored;
  const auto* block = reinterpret_cast<const GameStartBlock*>(lParam);
  if (block->dwMagic != kGameStartMagic || block->cbSize != sizeof(GameStartBlock)) return StartCheck::Ignored;
  // The service objects must be the process's own: the control hands them to the
  // client-services library and calls into them for its whole life.
  if (!SameObject(block->pMultimedia, process.multimedia) || !SameObject(block->pNetwork, process.network) ||
      !SameObject(block->pSettings, process.settings) || !SameObject(block->pCCIDObj, process.identity)) {
    return StartCheck::Ignored;
  }
  // The chat program may be missing; when the process has one, it is that one.
  if (block->pChat != nullptr && process.chat != nullptr && block->pChat != process.chat) return StartCheck::Ignored;
  if (block->pApp == nullptr || block->pApp->m_pszAppName == nullptr) return StartCheck::NoFloorName;
  return StartCheck::Accepted;
}

}  // namespace casino::framework
