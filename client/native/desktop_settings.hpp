#pragma once
// The desktop native side's answers, read from the file "NativeDesktop.json" of the persistent
// data folder when it is there. Every member is optional; a missing one keeps the built-in
// answer:
//
//   {
//     "init": {"Config": {...}, "LoginData": {...}},   the answer to "init" (an object)
//     "login": {...},                                 the answer to "login" (null: no account)
//     "channelName": "desktop", "pkgType": "desktop", "deviceId": "",
//     "videoReady": true, "videoCompleted": true, "interCompleted": true,
//     "adSeconds": 0.5, "snsConnected": true
//   }
//
// A file that is not a JSON object is logged as an error and changes nothing.

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/platform/desktop_native_side.hpp"

namespace GameClient {

inline constexpr std::string_view kDesktopNativeFile = "NativeDesktop.json";

// The settings of the text of such a file, over `base`.
engine::DesktopNativeSettings ParseDesktopNativeSettings(std::string_view json, engine::DesktopNativeSettings base = {});
// The settings of the file in the persistent data folder, or the built-in ones.
engine::DesktopNativeSettings LoadDesktopNativeSettings();
// A desktop native side with the settings of that file.
std::unique_ptr<engine::DesktopNativeSide> MakeDesktopNativeSide();

}  // namespace GameClient
