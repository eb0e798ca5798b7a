/*
 * Defines the fixed analytics events and sends each through the live host's analytics module. An
 * event carries nothing but its id; Trigger adds the caller's parameters, and Catalogue lists the
 * same objects by address for code that walks them all.
 */
#include "client/host/stat_event.hpp"

#include "client/host/client.hpp"
#include "engine/core/log.hpp"

namespace GameClient {

void StatEvent::Trigger(const EventParams& param) const {
  Client* client = Client::Ins();
  if (!client || !client->Analytcs) {
    // The id is put in the warning so that the lost report can be identified in the log.
    engine::Log::Warning("[Analytcs] no client host: the event " + _id + " was not reported");
    return;
  }
  client->Analytcs->Event(_id, std::string(), param);
}

// These are constructed during static initialisation, so static initialisers in other source files
// must not rely on their ids being ready.
const StatEvent StatEvent::体力{"体力"};
const StatEvent StatEvent::每日任务{"每日任务"};
const StatEvent StatEvent::幸运转盘{"幸运转盘"};
const StatEvent StatEvent::签到{"签到"};
const StatEvent StatEvent::探索{"探索"};
const StatEvent StatEvent::关卡等级{"关卡等级"};
const StatEvent StatEvent::关卡解锁{"关卡解锁"};
const StatEvent StatEvent::关卡剩余血量{"关卡剩余血量"};
const StatEvent StatEvent::关卡翻卡数量{"关卡翻卡数量"};
const StatEvent StatEvent::关卡翻卡{"关卡翻卡"};
const StatEvent StatEvent::成就{"成就"};
const StatEvent StatEvent::内购统计{"内购统计"};
const StatEvent StatEvent::切换模式{"切换模式"};
const StatEvent StatEvent::设置音乐开关{"设置音乐开关"};
const StatEvent StatEvent::设置音效开关{"设置音效开关"};
const StatEvent StatEvent::点击复活{"点击复活"};
const StatEvent StatEvent::钻石{"钻石"};
const StatEvent StatEvent::金币{"金币"};
const StatEvent StatEvent::打开窗口{"打开窗口"};
const StatEvent StatEvent::签到礼包{"签到礼包"};
const StatEvent StatEvent::解锁情况{"解锁情况"};
const StatEvent StatEvent::装备情况{"装备情况"};
const StatEvent StatEvent::升级情况{"升级情况"};
const StatEvent StatEvent::每日挑战{"每日挑战"};
const StatEvent StatEvent::寻宝{"寻宝"};
const StatEvent StatEvent::终结技{"终结技"};
const StatEvent StatEvent::激励视频{"激励视频"};
const StatEvent StatEvent::新手引导{"新手引导"};
const StatEvent StatEvent::深渊试炼{"深渊试炼"};
const StatEvent StatEvent::无尽模式{"无尽模式"};
const StatEvent StatEvent::驾驶员{"驾驶员"};
const StatEvent StatEvent::驾驶员等级{"驾驶员等级"};
const StatEvent StatEvent::驾驶员技能{"驾驶员技能"};
const StatEvent StatEvent::仓库{"仓库"};

// Adding an event takes a declaration, a definition, an entry here and a larger kCount. With too
// few entries the array ends in null pointers; with too many it does not compile.
const std::array<const StatEvent*, StatEvent::kCount>& StatEvent::Catalogue() {
  static const std::array<const StatEvent*, kCount> catalogue{
      &体力,
      &每日任务,
      &幸运转盘,
      &签到,
      &探索,
      &关卡等级,
      &关卡解锁,
      &关卡剩余血量,
      &关卡翻卡数量,
      &关卡翻卡,
      &成就,
      &内购统计,
      &切换模式,
      &设置音乐开关,
      &设置音效开关,
      &点击复活,
      &钻石,
      &金币,
      &打开窗口,
      &签到礼包,
      &解锁情况,
      &装备情况,
      &升级情况,
      &每日挑战,
      &寻宝,
      &终结技,
      &激励视频,
      &新手引导,
      &深渊试炼,
      &无尽模式,
      &驾驶员,
      &驾驶员等级,
      &驾驶员技能,
      &仓库};
  return catalogue;
}

}  // namespace GameClient
