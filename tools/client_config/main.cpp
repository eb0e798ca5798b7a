// client_config: reads and writes the client configuration file "Config.json" (the DES text
// form of a JSON object, with the shipped key asset "DESKey").
//
//   client_config decrypt [Config.json]              the plain JSON on standard output
//   client_config encrypt <plain.json> [Config.json]  writes the encrypted file
//
// The file defaults to the shipped one, assets/streaming/Config.json of this source tree.
// encrypt refuses text that is not a JSON object and warns about a missing or mistyped key
// of the five the game reads: "Version" (text), "VersionCode" (integer), "TVMode", "Log",
// "ShowFPS" (true or false).

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "framework/json/json.hpp"
#include "framework/security/des_util.hpp"

namespace {

namespace fs = std::filesystem;
using VelPlugin::Data::Json::JObject;
using VelPlugin::Data::Json::JObjectPtr;
using VelPlugin::Data::Json::JType;
using VelPlugin::Security::DESUtil;

const fs::path kShipped = fs::path(SKYRAID_SOURCE_DIR) / "assets" / "streaming" / "Config.json";

int Usage() {
  std::cerr << "usage: client_config decrypt [Config.json]\n"
               "       client_config encrypt <plain.json> [Config.json]\n"
               "The file defaults to "
            << kShipped.string() << "\n";
  return 2;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void CheckFields(const JObject& config) {
  struct Field {
    const char* key;
    JType type;
  };
  for (const Field& field : {Field{"Version", JType::String}, Field{"VersionCode", JType::Number},
                             Field{"TVMode", JType::Bool}, Field{"Log", JType::Bool}, Field{"ShowFPS", JType::Bool}}) {
    const auto value = config[field.key];
    if (value->IsNone())
      std::cerr << "warning: \"" << field.key << "\" is missing; the game reads its default\n";
    else if (value->Type() != field.type)
      std::cerr << "warning: \"" << field.key << "\" should be " << VelPlugin::Data::Json::ToString(field.type)
                << ", not " << VelPlugin::Data::Json::ToString(value->Type()) << "\n";
  }
}

int Decrypt(const fs::path& file) {
  std::string plain = DESUtil::DefaultDecrypt(ReadFile(file));
  // Indented for editing when it is an object; anything else is shown as it stands.
  try {
    if (JObjectPtr config = JObject::Parse(plain)) plain = config->ToFormatString();
  } catch (const std::exception&) {
  }
  std::cout << plain;
  if (plain.empty() || plain.back() != '\n') std::cout << '\n';
  return 0;
}

int Encrypt(const fs::path& source, const fs::path& target) {
  const std::string plain = ReadFile(source);
  JObjectPtr config;
  try {
    config = JObject::Parse(plain);
  } catch (const std::exception& e) {
    throw std::runtime_error(source.string() + " is not JSON: " + e.what());
  }
  if (!config) throw std::runtime_error(source.string() + " does not hold a JSON object");
  CheckFields(*config);
  const std::string text = DESUtil::DefaultEncrypt(config->ToString());
  // Written beside the target first, so a failed write leaves the old file whole.
  const fs::path temp = target.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!(out << text) || !out.flush()) throw std::runtime_error("cannot write " + temp.string());
  }
  fs::rename(temp, target);
  std::cerr << "wrote " << target.string() << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string_view command = argv[1];
  try {
    if (command == "decrypt" && argc <= 3) return Decrypt(argc == 3 ? fs::path(argv[2]) : kShipped);
    if (command == "encrypt" && (argc == 3 || argc == 4))
      return Encrypt(argv[2], argc == 4 ? fs::path(argv[3]) : kShipped);
  } catch (const std::exception& e) {
    std::cerr << "client_config: " << e.what() << "\n";
    return 1;
  }
  return Usage();
}
