#pragma once
// DialogCalls: the record of the battle dialogs opened in this run, in order. Each dialog's
// Show logs one line ("[OverDialog] Show(true)") and appends its call here, so a headless run
// can tell how a battle ended and tests can follow the flow. The dialogs' screens come with
// their own modules and keep recording.

#include <string>
#include <string_view>
#include <vector>

namespace UI {

struct DialogCall {
  std::string dialog;  // "OverDialog", "RevivalDialog", ...
  std::string args;    // the call's arguments as text ("true", "3", or empty)
};

class DialogCalls {
 public:
  // Logs "[<dialog>] Show(<args>)" and appends the call.
  static void Record(std::string_view dialog, std::string_view args = {});
  static const std::vector<DialogCall>& All();
  // How often `dialog` was shown.
  static int Count(std::string_view dialog);
  // The last call of `dialog`, or none.
  static const DialogCall* Last(std::string_view dialog);
  static void Clear();
};

}  // namespace UI
