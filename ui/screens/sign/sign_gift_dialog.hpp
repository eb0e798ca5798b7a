#pragma once
// The sign-in dialogs live in ui/screens/daily.
#include "ui/screens/daily/sign_dialogs.hpp"
