#pragma once
// AnalytcsModule: analytics events and the game-services client. Its Init starts the
// game-services client with the game's identity (PellarConfig) and sets the device id as its
// current account, then finishes in the same call.
//
// Event normalises the parameters (texts and numbers stay, any other value becomes its text:
// a switch "True"/"False", an enumeration value its member name) and hands the event to the
// native side; an event without parameters is not sent.
//
// StatEvent is the fixed catalogue of the game's events, each reported with its parameters:
//   StatEvent::打开窗口.Trigger({{"类型", "设置"}});

#include <array>
#include <string>

#include "client/host/base_module.hpp"
#include "client/native/event_params.hpp"
#include "client/services/pellar_center.hpp"

namespace GameClient {

class AnalytcsModule : public BaseModule {
 public:
  // The game's identity on the game-services platform, computed at every read.
  class PellarConfig : public VelPlugin::PellarCenter::PellarConfig {
   public:
    // Defines::PELLAR_CENTER_APPID.
    std::string AppID() const override;
    // The native module's device id.
    std::string UDID() const override;
    std::string PkgType() const override;
    // The configuration's version code, a point and the local patch version: "12.3".
    std::string PkgVersion() const override;
    VelPlugin::Data::Json::JObjectPtr DeviceInfo() const override;
  };

  void Init(Done onDone) override;
  void Ready() override {}
  void Destroy() override {}
  void OnStart() {}
  void OnEnd() {}

  // `label` is not used.
  virtual void Event(const std::string& id, const std::string& label, const EventParams& param);
  void SetAccount(const std::string& id, const std::string& name);
  void SetValid();
};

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
