#pragma once
// The chapter list "UI/ChapterDialog": every chapter of the level table with its stars out of
// 30; a tap on an unlocked chapter closes the list and shows that chapter on the level map.

#include <any>

#include "engine/core/engine.hpp"
#include "engine/render/material.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "ui/toolkit/list/simple_scroller.hpp"
#include "ui/toolkit/stack/single_ui_behaviour.hpp"

namespace UI {

struct ChapterInfo {
  // From the profile's unlocked level and stars.
  explicit ChapterInfo(int chapter);
  int Chapter = 1;  // 1-based
  int StarNum = 0;
  bool IsUnlock = false;
  int MapIndex = 0;  // which of the seven map icons
  float ProgressRate() const { return static_cast<float>(StarNum) / 30.0f; }
};

class ChapterItem : public Scrovel::SimpleCellView {
 public:
  engine::Ref<engine::GameObject> unlockObj, noUnlockObj;
  engine::Ref<engine::ui::Image> mapIcon, progress;
  engine::Ref<engine::ui::Text> progressText, chapter, chapterHui;

  void UpdateCell(Scrovel::SimpleViewHolder& holder, const std::any& data) override;
  void OnClick();
  int shownChapter() const { return chapter_; }
  bool unlocked() const { return unlocked_; }

 private:
  int chapter_ = 0;
  bool unlocked_ = false;
  bool haveMaterial_ = false;
  std::shared_ptr<engine::Material> ownMaterial_;
};

class ChapterDialog : public VelUI::SingleUiBehaviour<ChapterDialog> {
 public:
  static constexpr const char* kTemplate = "UI/ChapterDialog";
  static constexpr const char* kCellTemplate = "UI/ChapterItem";

  // Covers the main stack with the chapter list.
  static void Show();
  static void RegisterTemplate();
  // The chapters of the level table, in order.
  static std::vector<ChapterInfo> Chapters();

  void OnUIShow(const VelUI::UIArgs& args) override;

  engine::Ref<Scrovel::SimpleScroller> list;
};

}  // namespace UI
