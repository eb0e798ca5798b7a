#pragma once
// The sign-in lives in ui/screens/daily.
#include "ui/screens/daily/daily_sign.hpp"
