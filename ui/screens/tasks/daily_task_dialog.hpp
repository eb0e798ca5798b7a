#pragma once
// The tasks dialog lives in ui/screens/daily.
#include "ui/screens/daily/daily_task_dialog.hpp"
