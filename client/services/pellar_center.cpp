#include "client/services/pellar_center.hpp"

namespace VelPlugin::PellarCenter {

namespace {
std::string& CurUidStore() {
  static std::string uid;
  return uid;
}
std::string& HostStore() {
  static std::string host;
  return host;
}
std::shared_ptr<PellarConfig>& ConfigStore() {
  static std::shared_ptr<PellarConfig> config;
  return config;
}
}  // namespace

void PellarCenter::Init(std::shared_ptr<PellarConfig> config) { ConfigStore() = std::move(config); }

const std::shared_ptr<PellarConfig>& PellarCenter::AppConfig() { return ConfigStore(); }

void PellarCenter::SetAccount(const std::string& uid, const std::string&) { CurUidStore() = uid; }

void PellarCenter::SetTodayValid() {}

GameClient::Signal<Data::Json::JObjectPtr>& PellarCenter::OnConfigInited() {
  static GameClient::Signal<Data::Json::JObjectPtr> signal;
  return signal;
}

const std::string& PellarCenter::CurUid() { return CurUidStore(); }

const std::string& PellarCenter::ServicesHost() { return HostStore(); }

std::string PellarCenter::FeedBackURL() {
  if (ServicesHost().empty()) return {};
  return ServicesHost() + "/feedback?uid=" + CurUid();
}

void PellarCenter::CheckFeedbackRedPoint(const std::string&, std::function<void(bool)>) {}

std::string PellarCenter::CheckUpdateURL() {
  if (ServicesHost().empty()) return {};
  return ServicesHost() + "/api/update/check";
}

}  // namespace VelPlugin::PellarCenter
