#pragma once
// CheckResourceAttr: the mark the authoring tools put on fields that name a resource folder
// (`path`). The running game does not read it.

#include <string>
#include <string_view>

namespace VelPlugin::UI {

struct CheckResourceAttr {
  static constexpr std::string_view skillPath = "update/skill/";
  static constexpr std::string_view effectPath = "update/effect/";
  static constexpr std::string_view hudPath = "update/hud/";
  static constexpr std::string_view heroPath = "update/hero/";

  explicit CheckResourceAttr(std::string folder) : path(std::move(folder)) {}
  std::string path;
};

}  // namespace VelPlugin::UI
