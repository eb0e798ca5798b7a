#pragma once
// StatEvent: one analytics event with a text id, reported with a small map of parameters.
// The fixed set of events is reached through the static members named by their ids.
//
// Trigger hands the id and the parameters to the reporter installed by the client's analytics
// side; while none is installed a report goes nowhere. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace GameClient {

// A parameter value: a text, an integer, a real or a switch.
using StatValue = std::variant<std::string, std::int64_t, double, bool>;
// The parameters of one report, in the order they were given.
using StatParams = std::vector<std::pair<std::string, StatValue>>;

class StatEvent {
 public:
  using Reporter = std::function<void(const std::string& id, const StatParams& param)>;

  explicit StatEvent(std::string id) : id_(std::move(id)) {}
  const std::string& Id() const { return id_; }

  // Reports the event with `param`.
  void Trigger(const StatParams& param) const;

  // Replaces the receiver of every report; an empty function drops reports.
  static void SetReporter(Reporter reporter);

  static const StatEvent 金币;
  static const StatEvent 钻石;
  static const StatEvent 体力;
  static const StatEvent 解锁情况;
  static const StatEvent 装备情况;
  static const StatEvent 升级情况;
  static const StatEvent 新手引导;
  static const StatEvent 探索;
  static const StatEvent 关卡剩余血量;
  static const StatEvent 终结技;

 private:
  std::string id_;
};

}  // namespace GameClient
