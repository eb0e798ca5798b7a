#include "ui/toolkit/fit/path_util.hpp"

namespace VelPlugin::UI {
namespace {

// The folder part of a path ("a/b" of "a/b/c"); none when it has no folder.
std::optional<std::string_view> Parent(std::string_view path) {
  const auto slash = path.rfind('/');
  if (slash == std::string_view::npos) return std::nullopt;
  return path.substr(0, slash);
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

std::optional<std::string> PathUtil::GetResourcePath(std::string_view path, bool withExt) {
  std::optional<std::string_view> dir = Parent(path);
  std::optional<std::string_view> found;
  for (int level = 0; level < 100 && dir; ++level) {
    // The root of an absolute path ("/") ends the walk.
    if (dir->empty()) break;
    const std::string_view name = dir->substr(dir->rfind('/') == std::string_view::npos ? 0 : dir->rfind('/') + 1);
    if (EndsWith(name, "Resources")) {
      found = dir;
      break;
    }
    dir = Parent(*dir);
  }
  if (!found) return std::nullopt;
  std::string result(path.substr(found->size() + 1));
  if (!withExt) {
    const auto dot = result.rfind('.');
    if (dot != std::string::npos) result.resize(dot);
  }
  return result;
}

}  // namespace VelPlugin::UI
