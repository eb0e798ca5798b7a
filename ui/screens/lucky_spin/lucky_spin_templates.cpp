// The template of the lucky wheel, "UI/LuckySpinDialog", and its gallery entries.
#include <cmath>
#include <numbers>
#include <string>

#include "framework/json/json_token.hpp"
#include "game/data/common_service.hpp"
#include "game/data/utils.hpp"
#include "ui/screens/kit/gallery.hpp"
#include "ui/screens/kit/kit.hpp"
#include "ui/screens/lucky_spin/lucky_spin_dialog.hpp"

namespace UI {

namespace {

// Ties a button to a member function through a Ref, so a click that arrives after the owner is
// destroyed does nothing instead of calling into a dead object.
template <typename T, typename F>
void Bind(engine::ui::Button* button, T* owner, F method) {
  engine::Ref<T> self(owner);
  button->onClick().AddListener([self, method] {
    if (T* me = self.Get()) (me->*method)();
  });
}

constexpr float kWheel = 560.0f;
// Distance of a prize's centre from the wheel's centre; it has to stay below the wheel's radius of
// 560 / 2 = 280.
constexpr float kPrizeRadius = 185.0f;

}  // namespace

void RegisterLuckySpinTemplates() {
  if (engine::Templates::Contains(LuckySpinDialog::kTemplate)) return;
  Kit::RegisterCommonTemplates();
  engine::Templates::Register(LuckySpinDialog::kTemplate, [](engine::GameObject& root) {
    Kit kit(root, LuckySpinDialog::kTemplate);
    auto* dialog = root.AddComponent<LuckySpinDialog>();
    engine::GameObject* panel = kit.Panel(&root, "Panel", {680, 1060}, {0, 0})->gameObject();
    kit.Label(panel, "Title", {420, 80}, {0, 470}, 48);
    Bind(kit.Button(panel, "CloseBtn", {130, 80}, {260, 470}), dialog, &LuckySpinDialog::CloseClick);

    // The wheel: slot i sits at the angle of its sector, so turning the wheel to minus that
    // angle brings it under the pointer at the top.
    engine::GameObject* circle = kit.Icon(panel, "Circle", "UI/LuckySpin/wheel", {kWheel, kWheel}, {0, 80})->gameObject();
    circle->GetComponent<engine::ui::Image>()->SetColor({0.22f, 0.27f, 0.45f, 1.0f});
    // Update turns this object, and the prizes built below are its children, so they turn along
    // with it.
    dialog->circle = circle;
    for (int i = 0; i < LuckySpinDialog::kSlots; ++i) {
      // The sector's angle is measured from the pointer (up), counter-clockwise.
      const float degrees = LuckySpinDialog::_sectorsAngles[static_cast<std::size_t>(i)];
      // Cosine and sine measure from the right, hence the extra 90 degrees to measure from the
      // top. Slot 0 at 30 degrees becomes 120 degrees and lands at about (-92.5, 160.2), up and to
      // the left.
      const float rad = (90.0f + degrees) * std::numbers::pi_v<float> / 180.0f;
      const engine::Vector2 at{kPrizeRadius * std::cos(rad), kPrizeRadius * std::sin(rad)};
      TreasureItem* slot =
          ItemWidgets::BuildTreasureItem(kit, circle, "Prize" + std::to_string(i), at, 110, false, true);
      // Tilts the prize by its sector's angle, so it stands upright when it wins: slot 0 has 30 -
      // 30 = 0 degrees once the wheel rests at -30.
      slot->transform()->SetLocalEulerAngles({0, 0, degrees});
      // The order matters: SetItems fills the views by position, and the same position picks the
      // sector angle in TurnWheel.
      dialog->rewardItems.emplace_back(slot);
    }
    // The pointer and the hub hang on the panel, not on the circle, so they stay still while the
    // wheel turns. The pointer's centre is at 80 + 280 + 10 = 370, 10 above the wheel's top edge.
    kit.Icon(panel, "Pointer", "UI/LuckySpin/pointer", {60, 80}, {0, 80 + kWheel / 2 + 10})
        ->SetColor({1.0f, 0.35f, 0.3f, 1.0f});
    kit.Icon(panel, "Hub", "UI/LuckySpin/hub", {120, 120}, {0, 80});

    Bind(kit.Button(panel, "SpinBtn", {270, 100}, {-160, -330}), dialog, &LuckySpinDialog::Click);
    Bind(kit.Button(panel, "AdBtn", {270, 100}, {160, -330}), dialog, &LuckySpinDialog::AdClick);
    kit.Icon(panel, "Diamond", "UI/Common/ruby", {40, 40}, {-190, -405});
    dialog->costText = kit.Value(panel, "Cost", {100, 40}, {-135, -405}, 28);
    kit.Label(panel, "Rule", {600, 40}, {0, -465}, 22);
  });
}

void RegisterLuckySpinGalleryEntries() {
  // Prepares the saved records for the gallery's page. The 200 diamonds pay for six spins at 30
  // each, with 20 left over.
  const auto player = [] {
    VelPlugin::Data::Json::JObject common;
    common.Set("IsGuideDone", true);
    _Scripts::Utils::SaveJson(CommonService::kRecord, common);
    VelPlugin::Data::Json::JObject profile;
    profile.Set("UnlockLevel", 6);
    profile.Set("TotalRuby", 200);
    _Scripts::Utils::SaveJson("DataJson", profile);
  };
  Gallery::Add({"LuckySpinDialog", LuckySpinDialog::kTemplate, "Main", player, [] { LuckySpinDialog::Show(); }});
}

}  // namespace UI
