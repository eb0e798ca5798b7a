/*
 * Keeps one process-wide list of dialog openings, which Record extends and the queries read in
 * call order.
 */
#include "ui/screens/dialog_calls/dialog_calls.hpp"

#include "engine/core/log.hpp"

namespace UI {
namespace {
std::vector<DialogCall>& Calls() {
  static std::vector<DialogCall> calls;
  return calls;
}
}  // namespace

void DialogCalls::Record(std::string_view dialog, std::string_view args) {
  engine::Log::Info("[" + std::string(dialog) + "] Show(" + std::string(args) + ")");
  Calls().push_back({std::string(dialog), std::string(args)});
}

const std::vector<DialogCall>& DialogCalls::All() { return Calls(); }

int DialogCalls::Count(std::string_view dialog) {
  int n = 0;
  for (const DialogCall& call : Calls())
    if (call.dialog == dialog) ++n;
  return n;
}

// Searches from the newest call backwards. The pointer leads into the shared list, so use it
// before the next Record or Clear, which may move or destroy the entry.
const DialogCall* DialogCalls::Last(std::string_view dialog) {
  const auto& calls = Calls();
  for (auto it = calls.rbegin(); it != calls.rend(); ++it)
    if (it->dialog == dialog) return &*it;
  return nullptr;
}

void DialogCalls::Clear() { Calls().clear(); }

}  // namespace UI
