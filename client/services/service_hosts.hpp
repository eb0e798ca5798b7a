#pragma once
// The addresses of the remote services, in one place: the maker's game-services host (reports,
// remote configuration, feedback, update check), the publisher's open-platform host (adverts
// and account forms) and the publisher's page host (the account's user page). Each is a
// setting: a reserved ".example" default, a setter (tests, tools), and an optional override
// file "ServiceHosts.json" in the persistent data folder, read by LoadOverrides:
//   {"services": "http://127.0.0.1:8080", "openPlatform": "...", "pages": "..."}
// Every member is optional; an address is kept without its trailing "/". An address that is
// not http or https is refused with a log line and the setting keeps its value.

#include <string>
#include <string_view>

namespace GameClient {

class ServiceHosts {
 public:
  static constexpr std::string_view DEFAULT_SERVICES = "https://services.pellar.example";
  static constexpr std::string_view DEFAULT_OPEN_PLATFORM = "https://open.zembra.example";
  static constexpr std::string_view DEFAULT_PAGES = "https://www.zembra.example";
  static constexpr std::string_view OVERRIDE_FILE = "ServiceHosts.json";

  static const std::string& Services();
  static const std::string& OpenPlatform();
  static const std::string& Pages();
  // An empty address switches the service off (nothing is sent to it).
  static void SetServices(std::string host);
  static void SetOpenPlatform(std::string host);
  static void SetPages(std::string host);

  // Reads the override file of the persistent data folder when there is one.
  static void LoadOverrides();
  // Back to the defaults.
  static void Reset();
};

}  // namespace GameClient
