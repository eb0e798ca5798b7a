#include "ui/screens/boss_result/boss_over_dialog.hpp"

#include "ui/screens/dialog_calls/dialog_calls.hpp"

namespace UI {

void BossOverDialog::Show(bool isWin) { DialogCalls::Record("BossOverDialog", isWin ? "true" : "false"); }

}  // namespace UI
