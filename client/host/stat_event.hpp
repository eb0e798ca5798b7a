#pragma once
// StatEvent: the fixed catalogue of the game's analytics events, each reported with a small
// map of named parameters through the live client host's analytics module:
//
//   StatEvent::打开窗口.Trigger({{"类型", "设置"}});
//
// The 34 events are the static members named by their ids, in catalogue order. Without a live
// client host a report is dropped with a warning. Main thread only.

#include <array>
#include <cstddef>
#include <string>

#include "client/native/event_params.hpp"

namespace GameClient {

// One event of the catalogue. The 34 events are the static members named by their ids.
class StatEvent {
 public:
  static constexpr std::size_t kCount = 34;

  // Reports the event through the live client host's analytics module (dropped, with a
  // warning, without one).
  void Trigger(const EventParams& param) const;
  const std::string& id() const { return _id; }

  // Every event, in catalogue order.
  static const std::array<const StatEvent*, kCount>& Catalogue();

  static const StatEvent 体力;
  static const StatEvent 每日任务;
  static const StatEvent 幸运转盘;
  static const StatEvent 签到;
  static const StatEvent 探索;
  static const StatEvent 关卡等级;
  static const StatEvent 关卡解锁;
  static const StatEvent 关卡剩余血量;
  static const StatEvent 关卡翻卡数量;
  static const StatEvent 关卡翻卡;
  static const StatEvent 成就;
  static const StatEvent 内购统计;
  static const StatEvent 切换模式;
  static const StatEvent 设置音乐开关;
  static const StatEvent 设置音效开关;
  static const StatEvent 点击复活;
  static const StatEvent 钻石;
  static const StatEvent 金币;
  static const StatEvent 打开窗口;
  static const StatEvent 签到礼包;
  static const StatEvent 解锁情况;
  static const StatEvent 装备情况;
  static const StatEvent 升级情况;
  static const StatEvent 每日挑战;
  static const StatEvent 寻宝;
  static const StatEvent 终结技;
  static const StatEvent 激励视频;
  static const StatEvent 新手引导;
  static const StatEvent 深渊试炼;
  static const StatEvent 无尽模式;
  static const StatEvent 驾驶员;
  static const StatEvent 驾驶员等级;
  static const StatEvent 驾驶员技能;
  static const StatEvent 仓库;

 private:
  explicit StatEvent(std::string id) : _id(std::move(id)) {}
  std::string _id;
};

}  // namespace GameClient
