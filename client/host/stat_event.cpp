#include "client/host/stat_event.hpp"

namespace GameClient {

namespace {

StatEvent::Reporter& CurrentReporter() {
  static StatEvent::Reporter reporter;
  return reporter;
}

}  // namespace

void StatEvent::Trigger(const StatParams& param) const {
  if (const Reporter& reporter = CurrentReporter()) reporter(id_, param);
}

void StatEvent::SetReporter(Reporter reporter) { CurrentReporter() = std::move(reporter); }

const StatEvent StatEvent::金币{"金币"};
const StatEvent StatEvent::钻石{"钻石"};
const StatEvent StatEvent::体力{"体力"};
const StatEvent StatEvent::解锁情况{"解锁情况"};
const StatEvent StatEvent::装备情况{"装备情况"};
const StatEvent StatEvent::升级情况{"升级情况"};
const StatEvent StatEvent::新手引导{"新手引导"};
const StatEvent StatEvent::探索{"探索"};
const StatEvent StatEvent::关卡剩余血量{"关卡剩余血量"};
const StatEvent StatEvent::终结技{"终结技"};

}  // namespace GameClient
