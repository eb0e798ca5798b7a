/*
 * Turns clicks, key releases, lifecycle calls and mesh passes into visibility changes, tweens and
 * vertex moves for widgets that screens share. In the item-based tab bar a click travels from the
 * item to its bar, which then tells its live items their new state; the index-based bars walk
 * parallel lists instead. Object references kept between calls are fetched with Get() and tested
 * before use, and tween callbacks capture such a reference, not a bare pointer, because the owner
 * may be gone when they run.
 */
#include "ui/screens/tips/widgets.hpp"

#include <any>

#include "engine/input/input.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/ui/text.hpp"
#include "game/battle/event_manager.hpp"
#include "ui/screens/audio/music.hpp"
#include "ui/screens/menu/mod_menu.hpp"
#include "ui/toolkit/tween/exposed_members.hpp"
#include "ui/toolkit/fit/screen_fit.hpp"
#include "ui/toolkit/tween/ui_tweener.hpp"

namespace UI {

namespace {
// The frame whose Escape release a back button has answered.
std::int64_t& EscapeAnsweredFrame() {
  // Starts at -1, which no frame count equals, so the first Escape is not mistaken for an answered
  // one.
  static std::int64_t frame = -1;
  return frame;
}
}  // namespace

bool MenuBackBtn::InTopGroup() const {
  const ModMenu* menu = ModMenu::Ins();
  return menu && menu->InTopGroup(gameObject());
}

void MenuBackBtn::Update() {
  if (dontRespondToEscapeKey || !engine::Input::GetKeyUp(engine::KeyCode::Escape)) return;
  const auto frame = static_cast<std::int64_t>(engine::Time::frameCount());
  if (EscapeAnsweredFrame() == frame || !InTopGroup()) return;
  // Recorded before the close: once the dialog's group is gone, the page under it may be on top,
  // and its back button, updating later in the same frame, would see the same key release and
  // close too.
  EscapeAnsweredFrame() = frame;
  engine::ui::PointerEventData data(nullptr);
  OnPointerClick(data);
}

void MenuBackBtn::OnPointerClick(engine::ui::PointerEventData& data) {
  (void)data;
  ModMenu* menu = ModMenu::Ins();
  if (!menu) return;
  // Its own group, also when another (a tutorial step) was laid over it.
  if (const VelUI::UIGroup* own = menu->GroupOf(gameObject())) {
    menu->Close(own, true);
  } else {
    // Reached when the button lies in none of the menu's groups.
    menu->Back(true);
  }
}

void MouseDown::OnPointerDown(engine::ui::PointerEventData& data) {
  (void)data;
  clickedEvent.Invoke();
}

void MouseDown::ResetTimeScale() { engine::Time::SetTimeScale(1.0f); }

void OnPointDown::OnPointerDown(engine::ui::PointerEventData& data) {
  (void)data;
  clickedEvent.Invoke();
}

void ShowByFunc::Start() {
  engine::Component* target = InvokeTarget.Get();
  if (!target || FuncName.empty()) return;
  const VelUI::ExposedType* type = VelUI::ExposedMembers::Of(*target);
  // A method that takes parameters is treated like a missing one, because the call below passes no
  // arguments. Either failure logs an error and leaves the targets as they were.
  const VelUI::ExposedMethod* method = type ? type->FindMethod(FuncName) : nullptr;
  const std::string where = VelUI::ExposedMembers::TypeNameOf(*target) + "." + FuncName;
  if (!method || !method->parameters.empty()) {
    engine::Log::Error("ShowByFunc: " + where + " not found!");
    return;
  }
  const std::any result = method->call(*target, {});
  // The pointer form of any_cast yields null on a type mismatch and does not throw. The type must
  // be exactly bool; an int result is refused.
  const bool* value = std::any_cast<bool>(&result);
  if (!value) {
    engine::Log::Error("ShowByFunc: " + where + " should return bool!");
    return;
  }
  // With Show false, a result of true hides the targets and false shows them.
  const bool visible = Show ? *value : !*value;
  if (Targets.empty()) {
    gameObject()->SetActive(visible);
    return;
  }
  for (const auto& t : Targets)
    if (engine::GameObject* go = t.Get()) go->SetActive(visible);
}

void TweenOnUIShow::OnUIShow(const VelUI::UIArgs& args) {
  VelUI::UIBehaviour::OnUIShow(args);
  for (VelUI::UITweener* tween : GetComponents<VelUI::UITweener>()) {
    // The reset lets a tween that ended during an earlier showing run again from its start.
    tween->ResetToBeginning();
    tween->PlayForward();
  }
}

void BaseTabItem::InitTab(bool show, TabButton* tab) {
  // The bar is stored before the switch, so an override of SwitchTab can already use Tab().
  tab_ = tab;
  SwitchTab(show);
}

void BaseTabItem::OnClick() {
  // Before InitTab there is no bar, and a click does nothing.
  if (TabButton* tab = tab_.Get()) tab->SwitchTab(this);
}

void BaseTabItem::OnPointerClick(engine::ui::PointerEventData& data) {
  (void)data;
  OnClick();
}

void TabButton::Start() {
  for (std::size_t i = 0; i < tabItems.size(); ++i)
    if (BaseTabItem* item = tabItems[i].Get()) item->InitTab(static_cast<int>(i) == defaultIndex, this);
  // A default index outside the list, such as -1, starts with every item off and no last tab, so
  // no select tween plays.
  if (defaultIndex >= 0 && static_cast<std::size_t>(defaultIndex) < tabItems.size()) lastTab_ = tabItems[static_cast<std::size_t>(defaultIndex)];
  layout_ = GetComponent<engine::ui::HorizontalLayoutGroup>();
  if (BaseTabItem* last = lastTab_.Get()) last->SelectTween();
}

void TabButton::SwitchTab(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= tabItems.size()) return;
  SwitchTab(tabItems[static_cast<std::size_t>(index)].Get());
}

void TabButton::SwitchTab(BaseTabItem* target) {
  if (!target) return;
  // The old item is told first, while lastTab() still names it; by the time SelectTween runs,
  // lastTab() is the new one. Choosing the current tab again plays both tweens on the same item.
  if (BaseTabItem* last = lastTab_.Get()) last->UnSelectTween();
  lastTab_ = target;
  target->SelectTween();
  for (const auto& item : tabItems)
    if (BaseTabItem* tab = item.Get()) tab->SwitchTab(tab == target);
}

void TabButton::SetLayout() {
  // Looks the group up again if Start has not run yet or found none. The rebuild below needs only
  // the rectangle.
  if (!layout_.Get()) layout_ = GetComponent<engine::ui::HorizontalLayoutGroup>();
  if (auto* rect = engine::RectTransform::Of(gameObject())) engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

void TabBtn::Awake() {
  toggle_ = GetComponent<engine::ui::Toggle>();
  if (engine::ui::Toggle* toggle = toggle_.Get()) {
    engine::Ref<TabBtn> self(this);
    toggle->onValueChanged().AddListener([self](bool on) {
      if (TabBtn* me = self.Get()) me->OnToggleOn(on);
    });
  }
}

void TabBtn::OnToggleOn(bool active) {
  // Only a change to on is handled here. Switching off comes from the sibling that takes over,
  // through HandleData(false).
  if (active && !isActived) HandleData(true);
}

void TabBtn::HandleData(bool active) {
  if (engine::GameObject* node = activeNode.Get()) node->SetActive(active);
  if (engine::GameObject* node = disactiveNode.Get()) node->SetActive(!active);
  isActived = active;
  // Only activation walks the siblings, so the HandleData(false) calls made from here cannot start
  // a walk of their own.
  if (active && transform()->parent()) {
    engine::Transform* parent = transform()->parent();
    for (int i = 0; i < parent->childCount(); ++i) {
      engine::GameObject* sibling = parent->GetChild(i)->gameObject();
      if (sibling == gameObject() || !sibling->activeInHierarchy()) continue;
      if (TabBtn* other = sibling->GetComponent<TabBtn>(); other && other->isActived) other->HandleData(false);
    }
  }
  // Contents change after the siblings have hidden theirs, so an object listed by both the old and
  // the new tab ends up shown. Listeners likewise hear the old tab's false before this tab's true.
  for (const auto& content : contents)
    if (engine::GameObject* go = content.Get()) go->SetActive(active);
  onActiveChange.Invoke(active, customArg);
}

void TabBtn::SetActive(bool active) {
  // A request to deactivate is ignored. Activation goes through the toggle, whose change listener
  // then does the work.
  if (!active) return;
  if (engine::ui::Toggle* toggle = toggle_.Get()) toggle->SetIsOn(true);
}

}  // namespace UI

void TabBehaviour::Awake() {
  // The first content already active decides the current tab; if none is, it stays 0. Nothing is
  // switched here, so buttons and contents keep the look they were laid out with.
  for (std::size_t i = 0; i < tabContents.size(); ++i)
    if (engine::GameObject* go = tabContents[i].Get(); go && go->activeSelf()) {
      currentTab_ = static_cast<int>(i);
      break;
    }
}

void TabBehaviour::SetCurrentTab(int index) {
  // The sound belongs to this entry alone; TabChanged switches silently.
  Sound::PlayButton(Sound::Button::Default);
  TabChanged(index);
}

void TabBehaviour::TabChanged(int index) {
  currentTab_ = index;
  // The button list sets the range, so contents beyond the last button are not touched.
  for (std::size_t i = 0; i < tabButtons.size(); ++i) {
    if (static_cast<int>(i) == index) {
      TabSelected(static_cast<int>(i));
    } else {
      TabUnselected(static_cast<int>(i));
    }
  }
}

namespace {
void MarkTab(engine::GameObject* button, const std::shared_ptr<engine::Sprite>& sprite, engine::Color color) {
  if (!button) return;
  if (auto* image = button->GetComponent<engine::ui::Image>()) image->SetSprite(sprite);
  if (button->transform()->childCount() > 0)
    if (auto* text = button->transform()->GetChild(0)->gameObject()->GetComponent<engine::ui::Text>()) text->SetColor(color);
}
}  // namespace

void TabBehaviour::TabSelected(int index) {
  const auto i = static_cast<std::size_t>(index);
  // Buttons and contents are bounds-checked separately because the two lists may differ in length.
  if (i < tabButtons.size()) MarkTab(tabButtons[i].Get(), selectedSprite, engine::Color::White());
  if (i < tabContents.size())
    if (engine::GameObject* go = tabContents[i].Get()) go->SetActive(true);
}

void TabBehaviour::TabUnselected(int index) {
  const auto i = static_cast<std::size_t>(index);
  if (i < tabButtons.size()) MarkTab(tabButtons[i].Get(), unselectedSprite, unSelectColor);
  if (i < tabContents.size())
    if (engine::GameObject* go = tabContents[i].Get()) go->SetActive(false);
}

void TabButton::TabClick(int index) {
  for (std::size_t i = 0; i < selectObjs.size(); ++i) {
    const bool selected = static_cast<int>(i) == index;
    if (engine::GameObject* go = selectObjs[i].Get()) go->SetActive(selected);
    // The selected list drives the loop and the other may be shorter. An index of -1 turns every
    // selected object off and its counterpart on.
    if (i < unSelectObjs.size())
      if (engine::GameObject* go = unSelectObjs[i].Get()) go->SetActive(!selected);
  }
}

void Stars::InitStar() {
  // The images are collected once, on the first SetStar; ones added later are not picked up.
  inited_ = true;
  stars_.clear();
  for (engine::ui::Image* image : GetComponentsInChildren<engine::ui::Image>(true)) stars_.emplace_back(image);
}

void Stars::SetStar(int count) {
  if (!inited_) InitStar();
  // With five images, a count of 3 shows indices 0 to 2. Zero or less hides all, and a count above
  // five shows all.
  for (std::size_t i = 0; i < stars_.size(); ++i)
    if (engine::ui::Image* image = stars_[i].Get()) image->gameObject()->SetActive(static_cast<int>(i) < count);
}

void ButtonTween::Awake() {
  lastPos_ = transform()->localPosition();
  Game::EventManager::MagazineItemChange.Register(GameClient::EventListener::Of(this, &ButtonTween::OnItemChange));
  // The laid-out scale must be read before it is zeroed, since it is the value the button grows
  // back to.
  const engine::Vector3 scale = transform()->localScale();
  transform()->SetLocalScale({0, 0, 0});
  engine::Ref<ButtonTween> self(this);
  tw_ = engine::tweens::Scale(transform(), scale, 0.2f)
            .SetDelay(duration)
            .SetTarget(transform())
            .OnComplete([self] {
              if (ButtonTween* me = self.Get(); me && me->hover.Get()) me->hover->SetEnabled(true);
            })
            .OnKill([self] {
              // ItemChanged may kill this tween halfway through its growth; the full scale set
              // here keeps the button from staying small or invisible.
              if (ButtonTween* me = self.Get()) me->transform()->SetLocalScale({1, 1, 1});
            });
}

void ButtonTween::OnItemChange(GameClient::ClientEvent& sender, const GameClient::EventArgs& args) {
  (void)sender;
  (void)args;
  ItemChanged();
}

void ButtonTween::ItemChanged() {
  if (engine::Behaviour* h = hover.Get()) h->SetEnabled(false);
  // A running tween may have the button away from its resting place. Going back to lastPos_ first
  // keeps the next line from recording a position in mid-slide: a button resting at x 300 and
  // caught at 520 would otherwise settle at 520.
  if (tw_.IsActive()) {
    tw_.Kill();
    transform()->SetLocalPosition(lastPos_);
  }
  lastPos_ = transform()->localPosition();
  const float x = lastPos_.x;
  engine::Vector3 from = lastPos_;
  // A resting x of 300 starts from 700 and one of -300 from -700; exactly 0 counts as the left
  // side.
  from.x = x > 0 ? 700.0f : -700.0f;
  transform()->SetLocalPosition(from);
  engine::Ref<ButtonTween> self(this);
  tw_ = engine::tweens::LocalMoveX(transform(), x, 0.5f)
            .SetEase(engine::Ease::OutBack)
            .SetDelay(duration * 0.8f)
            .SetTarget(transform())
            .OnComplete([self] {
              if (ButtonTween* me = self.Get(); me && me->hover.Get()) me->hover->SetEnabled(true);
            });
}

void ButtonTween::OnDestroy() {
  // Built from the same object and method as in Awake, so that it names the listener registered
  // there.
  Game::EventManager::MagazineItemChange.Remove(GameClient::EventListener::Of(this, &ButtonTween::OnItemChange));
  engine::Tweens::KillTarget(transform());
}

namespace UI {

void FullScreen::Apply() {
  const ScreenFit* fit = ScreenFit::Ins();
  engine::RectTransform* self = engine::RectTransform::Of(gameObject());
  // Setting the size below can report a dimension change, which calls Apply again; applying_ stops
  // that recursion.
  if (applying_ || !fit || !self || !transform()->parent()) return;
  const engine::RectTransform* game = fit->GameArea.Get();
  if (!game) return;
  engine::Rect r = game->rect();
  if (const engine::RectTransform* safe = fit->SafeArea.Get()) {
    const engine::Vector3 scale = safe->localScale();
    // The rect's size is taken before scaling, so the scale is applied by hand, and the anchored
    // position serves as the centre. Width 1000 at scale 0.9 and x 20 spans -430 to 470.
    const engine::Vector2 size{safe->rect().width * scale.x, safe->rect().height * scale.y};
    const engine::Vector2 at = safe->anchoredPosition();
    const engine::Rect s(at.x - size.x / 2, at.y - size.y / 2, size.x, size.y);
    // Each side chooses on its own. With a game area of -500 to 500 and the safe span above,
    // extending only to the left gives -500 to 470: centre -15, width 970.
    r = engine::Rect::MinMaxRect(ExtendToLeft ? r.XMin() : s.XMin(), ExtendToBottom ? r.YMin() : s.YMin(),
                                 ExtendToRight ? r.XMax() : s.XMax(), ExtendToTop ? r.YMax() : s.YMax());
  }
  applying_ = true;
  const engine::Vector2 centre = r.Center();
  // The centre passes through world space because the parent may have another position or scale
  // than the game area.
  const engine::Vector3 world = game->TransformPoint({centre.x, centre.y, 0});
  const engine::Vector3 local = transform()->parent()->InverseTransformPoint(world);
  self->SetAnchoredPosition({local.x, local.y});
  const engine::Vector3 sizeWorld = game->TransformPoint({r.width, r.height, 0});
  const engine::Vector3 size = transform()->InverseTransformVector(sizeWorld);
  self->SetSizeDelta({size.x, size.y});
  applying_ = false;
}

}  // namespace UI

void VerticalText::Place(engine::ui::VertexHelper& vh, int character, int x, int y) const {
  // Each character owns four consecutive vertices, so character 3 uses 12 to 15. A quad the mesh
  // does not hold in full is skipped.
  const int first = character * 4;
  if (first + 3 >= vh.currentVertCount()) return;
  engine::ui::UIVertex v0 = vh.PopulateUIVertex(first);
  const engine::ui::UIVertex v2 = vh.PopulateUIVertex(first + 2);
  // Vertices 0 and 2 are opposite corners, so their midpoint is the glyph's centre. Moving all
  // four by one shift keeps its size and shape.
  const engine::Vector3 mid = (v0.position + v2.position) * 0.5f;
  const engine::Vector3 to{xOffset - static_cast<float>(x) * lineSpacing, yOffset - static_cast<float>(y) * textSpacing, 0};
  const engine::Vector3 shift = to - mid;
  for (int i = 0; i < 4; ++i) {
    engine::ui::UIVertex v = vh.PopulateUIVertex(first + i);
    v.position = v.position + shift;
    vh.SetUIVertex(v, first + i);
  }
}

void VerticalText::ModifyMesh(engine::ui::VertexHelper& vh) {
  if (!isActiveAndEnabled()) return;
  const auto* text = GetComponent<engine::ui::Text>();
  const engine::RectTransform* rect = engine::RectTransform::Of(gameObject());
  if (!text || !rect) return;
  const int f = text->fontSize();
  // These public fields are recomputed on each pass, so values set from outside do not last;
  // `spacing` is the input.
  lineSpacing = text->lineSpacing() * static_cast<float>(f);
  textSpacing = spacing * static_cast<float>(f);
  // Half a font size in from the right edge, with integer halving. Width 200 and font size 24 give
  // 100 - 12 = 88, and with a line spacing of 1 the second column stands at 64.
  xOffset = rect->rect().width / 2 - static_cast<float>(f / 2);
  yOffset = rect->rect().height / 2 - static_cast<float>(f / 2);
  const auto& lines = text->lines();
  for (std::size_t x = 0; x < lines.size(); ++x) {
    const int b = lines[x].startCharIdx;
    if (x + 1 < lines.size()) {
      const int c = lines[x + 1].startCharIdx;
      // For lines starting at 0 and 5, characters 0 to 3 are placed and 4, where an explicit line
      // break would sit, is left alone.
      for (int k = b; k <= c - 2; ++k) Place(vh, k, static_cast<int>(x), k - b);
    } else {
      // The last line has no successor to end it, so the visible character count does.
      for (int k = b; k < text->characterCountVisible(); ++k) Place(vh, k, static_cast<int>(x), k - b);
    }
  }
}

namespace UI {

void FlowImage::DoFade(float target, float duration, engine::Ease ease) {
  // The material is taken on the first call only. A later call during a fade would find the image
  // already stripped of it and lose what has to come back.
  if (!taken_) {
    taken_ = true;
    image_ = GetComponent<engine::ui::Image>();
    if (engine::ui::Image* image = image_.Get(); image && image->hasCustomMaterial()) flowMaterial_ = image->material();
  }
  engine::ui::Image* image = image_.Get();
  if (!image) return;
  image->SetMaterial(nullptr);
  engine::Ref<FlowImage> self(this);
  engine::tweens::Fade(image, target, duration).SetEase(ease).SetTarget(image).OnComplete([self] {
    // Without a custom material flowMaterial_ is null, so this leaves the image as the fade had
    // it.
    if (FlowImage* me = self.Get(); me && me->image_.Get()) me->image_->SetMaterial(me->flowMaterial_);
  });
}

}  // namespace UI
