#include "client/update/update_manager.hpp"

#include <exception>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "engine/core/log.hpp"
#include "framework/resources/patch_index.hpp"

namespace VelPlugin::Update {

UpdateManager* UpdateManager::Ins() {
  static UpdateManager instance;
  return &instance;
}

std::int32_t UpdateManager::PatchVersionCode() const {
  const std::filesystem::path file = PatchIndex::IndexFilePath();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return 0;
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  try {
    return PatchIndex::ReadIndexText(text.str(), 0).PatchVersion;
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("[UpdateManager] the local patch index cannot be read: ") + error.what());
    return 0;
  }
}

}  // namespace VelPlugin::Update
