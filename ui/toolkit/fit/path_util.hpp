#pragma once
// PathUtil: resource paths of files under a resources folder.

#include <optional>
#include <string>
#include <string_view>

namespace VelPlugin::UI {

class PathUtil {
 public:
  // The part of `path` below the nearest enclosing folder whose name ends with "Resources"
  // ("Assets/Art/Resources/UI/Icon.png" gives "UI/Icon.png"), without its extension unless
  // `withExt` ("UI/Icon"). None when no such folder encloses it within 100 levels. Folders are
  // separated by "/".
  static std::optional<std::string> GetResourcePath(std::string_view path, bool withExt);
};

}  // namespace VelPlugin::UI
