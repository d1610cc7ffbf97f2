// The blackjack round the ledger keeps between steps: any stored text is loaded or refused; a
// loaded round saves to a text that loads the same, and its payout and next steps stay sane.
#include <cstddef>
#include <cstdint>
#include <string>

#include "outside/server/src/Blackjack.h"
#include "outside/server/src/Ledger.h"

using namespace casino::server::blackjack;

// The module's ledger calls are never reached from here: the round is read and played alone.
namespace casino::server {
LedgerResult Ledger::Settle(long long, long long, long long, std::string_view, std::string_view, long long*,
                            long long*) {
  return LedgerResult::Failed;
}
LedgerResult Ledger::RoundStep(long long, std::string_view, std::string_view, std::string_view, long long, long long,
                               std::string_view, long long*) {
  return LedgerResult::Failed;
}
bool Ledger::SavedRound(long long, std::string_view, std::string*) { return false; }
LedgerResult Ledger::CheckPassword(std::string_view, std::string_view, Account*) { return LedgerResult::Failed; }
}  // namespace casino::server

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  Round r;
  if (!Round::Load(text, r)) return 0;
  Round again;
  if (!Round::Load(r.Save(), again) || again.Save() != r.Save()) __builtin_trap();
  Payout(r);
  int next = 1;
  Draw draw = [&] { next = next % 52 + 1; return next; };
  for (const char* stage : {"hit", "stay", "split", "double", "insure"}) {
    Round copy = r;
    for (int hand = 0; hand <= 3; ++hand) {
      WhyNot(copy, stage, hand);
      Play(copy, stage, hand, draw);
    }
  }
  return 0;
}
