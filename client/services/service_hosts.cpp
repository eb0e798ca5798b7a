/*
 * Holds the three host addresses in one process-wide object that starts at the defaults. The
 * setters strip trailing slashes and store whatever they are given, while LoadOverrides checks the
 * scheme of each address from the file before it calls them. The getters return references into
 * that object, so a later setter or Reset changes what a kept reference reads.
 */
#include "client/services/service_hosts.hpp"

#include <cctype>
#include <exception>
#include <filesystem>

#include "engine/assets/paths.hpp"
#include "engine/core/log.hpp"
#include "framework/json/json_token.hpp"
#include "framework/security/bytes.hpp"

namespace GameClient {

namespace {

struct Hosts {
  std::string services{ServiceHosts::DEFAULT_SERVICES};
  std::string openPlatform{ServiceHosts::DEFAULT_OPEN_PLATFORM};
  std::string pages{ServiceHosts::DEFAULT_PAGES};
};

// Built on first use, so it does not depend on the order in which static objects are set up.
Hosts& Store() {
  static Hosts hosts;
  return hosts;
}

// Callers append paths that begin with "/", so all trailing slashes go: "host//" becomes "host".
std::string Trimmed(std::string host) {
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host;
}

bool IsWebHost(std::string_view host) {
  const auto startsWith = [&](std::string_view prefix) {
    if (host.size() <= prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(host[i])) != prefix[i]) return false;
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

}  // namespace

const std::string& ServiceHosts::Services() { return Store().services; }
const std::string& ServiceHosts::OpenPlatform() { return Store().openPlatform; }
const std::string& ServiceHosts::Pages() { return Store().pages; }
void ServiceHosts::SetServices(std::string host) { Store().services = Trimmed(std::move(host)); }
void ServiceHosts::SetOpenPlatform(std::string host) { Store().openPlatform = Trimmed(std::move(host)); }
void ServiceHosts::SetPages(std::string host) { Store().pages = Trimmed(std::move(host)); }
void ServiceHosts::Reset() { Store() = Hosts(); }

void ServiceHosts::LoadOverrides() {
  const std::filesystem::path file = engine::Paths::PersistentDataDir() / std::string(OVERRIDE_FILE);
  std::error_code error;
  // With the error code passed in, a failed lookup does not throw and counts as no file.
  if (!std::filesystem::exists(file, error)) return;
  VelPlugin::Data::Json::JObjectPtr hosts;
  try {
    hosts = VelPlugin::Data::Json::JObject::Parse(VelPlugin::Security::ReadFileText(file));
  } catch (const std::exception& failure) {
    engine::Log::Error(std::string("ServiceHosts: ") + std::string(OVERRIDE_FILE) + " is not read: " + failure.what());
    return;
  }
  if (!hosts) {
    engine::Log::Error(std::string("ServiceHosts: ") + std::string(OVERRIDE_FILE) + " holds no JSON object");
    return;
  }
  // A key that is absent or not valid keeps its setting. An empty text skips the scheme test and
  // is set, which switches that service off.
  const auto take = [&](const char* key, void (*set)(std::string)) {
    const auto value = (*hosts)[key];
    if (!value || !value->IsValid()) return;
    const std::string host = value->OptString();
    if (!host.empty() && !IsWebHost(host)) {
      engine::Log::Error(std::string("ServiceHosts: \"") + key + "\" is not an http or https address; kept as it was");
      return;
    }
    set(host);
    engine::Log::Info(std::string("ServiceHosts: ") + key + " = " + Trimmed(host));
  };
  take("services", &ServiceHosts::SetServices);
  take("openPlatform", &ServiceHosts::SetOpenPlatform);
  take("pages", &ServiceHosts::SetPages);
}

}  // namespace GameClient
