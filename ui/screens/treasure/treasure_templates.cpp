// The templates of the treasure hunt: "UI/TreasureHuntDialog" and "UI/TreasureReward".
#include <string>

#include "engine/core/rect_transform.hpp"
#include "ui/screens/kit/kit.hpp"
#include "ui/screens/tips/widgets.hpp"
#include "ui/screens/treasure/treasure_dialog.hpp"

namespace UI {

namespace {

// Twelve slots over four columns make three rows. The rows' first height and step are literals in
// the board loop, so changing the count or the columns does not recentre the board vertically.
constexpr int kSlots = 12;
constexpr int kColumns = 4;
constexpr float kSlotSize = 130.0f;
// With slots 130 wide, a step of 150 leaves a gap of 20 between neighbours.
constexpr float kSlotStep = 150.0f;
// One target per box, in box order; the box loop runs to a literal 5 and indexes this array, so
// the two must change together.
constexpr int kBoxTargets[] = {5, 15, 30, 50, 80};

// Connects a click to a member function of a component. The listener keeps a Ref instead of the
// raw pointer and tests it at each click, so a click whose owner no longer resolves does nothing.
template <typename T, typename F>
void Bind(engine::ui::Button* button, T* owner, F method) {
  engine::Ref<T> self(owner);
  button->onClick().AddListener([self, method] {
    if (T* me = self.Get()) (me->*method)();
  });
}

// A horizontal bar: its back and the filled image in front of it.
engine::ui::Image* Bar(Kit& kit, engine::GameObject* parent, std::string name, engine::Vector2 size, engine::Vector2 pos) {
  engine::ui::Image* back = kit.Panel(parent, name, size, pos);
  back->SetColor({0.12f, 0.14f, 0.22f, 1.0f});
  engine::ui::Image* fill = kit.Icon(back->gameObject(), "Fill", "UI/Common/bar_fill", size);
  fill->SetColor({1.0f, 0.78f, 0.2f, 1.0f});
  fill->SetType(engine::ui::ImageType::Filled);
  fill->SetFillMethod(engine::ui::FillMethod::Horizontal);
  fill->SetFillAmount(0.0f);
  // The front image is returned, not the back, because its fill amount is what moves the bar; it
  // starts at 0, an empty bar.
  return fill;
}

// The node is 40 taller than its square picture, which is moved up by 20 to leave room for the
// texts. For size 100 the frame spans -30 to 70 in height, the amount is centred at -40 and the
// name at -72.
TreasureRewardItem* BuildRewardItem(Kit& kit, engine::GameObject* parent, std::string name, engine::Vector2 pos,
                                    float size) {
  engine::GameObject* node = kit.Node(parent, std::move(name), {size, size + 40.0f}, pos);
  auto* item = node->AddComponent<TreasureRewardItem>();
  item->quality = kit.Icon(node, "Quality", "UI/Common/quality_frame", {size, size}, {0, 20});
  item->icon = kit.Icon(node, "Icon", "UI/Common/item", {size * 0.8f, size * 0.8f}, {0, 20});
  // The factors put the chip flush in the frame's top right corner at any size: for 100 it is 30
  // wide, centred at (35, 55), so its edges reach 50 and 70, as the frame's do.
  engine::GameObject* chip = kit.Icon(node, "Chip", "UI/Common/chip_mark", {size * 0.3f, size * 0.3f},
                                      {size * 0.35f, size * 0.35f + 20})->gameObject();
  chip->SetActive(false);
  item->chipObj = chip;
  item->amountText = kit.Value(node, "Amount", {size, 34}, {0, -size / 2 + 10}, 24);
  item->nameText = kit.Value(node, "Name", {size + 30, 34}, {0, -size / 2 - 22}, 22);
  return item;
}

}  // namespace

// The dialog's key stands for both templates, as they are registered together; a second call
// returns before it registers anything.
void RegisterTreasureTemplates() {
  if (engine::Templates::Contains(TreasureDialog::kTemplate)) return;
  Kit::RegisterCommonTemplates();

  engine::Templates::Register(TreasureDialog::kTemplate, [](engine::GameObject& root) {
    Kit kit(root, TreasureDialog::kTemplate);
    auto* dialog = root.AddComponent<TreasureDialog>();
    engine::GameObject* panel = kit.Panel(&root, "Panel", {690, 1180}, {0, 0})->gameObject();
    kit.Label(panel, "Title", {420, 80}, {0, 530}, 48);
    Bind(kit.Button(panel, "CloseBtn", {130, 80}, {265, 530}), dialog, &TreasureDialog::CloseClick);

    // The lucky value and its bar.
    dialog->luckyValue = kit.Value(panel, "LuckyValue", {500, 44}, {0, 450}, 30);
    dialog->luckyValImg = Bar(kit, panel, "LuckyBar", {520, 26}, {0, 410});
    kit.Label(panel, "LuckyTip", {600, 36}, {0, 372}, 22);

    // The board.
    engine::GameObject* effect = kit.Icon(panel, "Effect", "UI/Treasure/board_glow", {640, 500}, {0, 100})->gameObject();
    dialog->effect = effect;
    engine::GameObject* board = kit.Node(panel, "Board", {640, 500}, {0, 100});
    for (int i = 0; i < kSlots; ++i) {
      // Columns are centred on the board: 0 to 3 minus 1.5, times 150, gives -225, -75, 75 and
      // 225.
      const float x = (static_cast<float>(i % kColumns) - (kColumns - 1) / 2.0f) * kSlotStep;
      // The integer division gives the row, at heights 160, -5 and -170; slot 6 is in column 2 of
      // row 1, at (75, -5).
      const float y = 160.0f - static_cast<float>(i / kColumns) * 165.0f;
      TreasureItem* slot =
          ItemWidgets::BuildTreasureItem(kit, board, "Slot" + std::to_string(i), {x, y}, kSlotSize, false, true);
      // Slots are appended row by row, so an index into items equals the number in the slot's
      // name.
      dialog->items.emplace_back(slot);
    }
    // A child of the board, so it shares the slots' coordinates; it is made after them to lie on
    // top and starts hidden.
    engine::GameObject* burst = kit.Icon(board, "StarBurst", "UI/Treasure/star_burst", {190, 190})->gameObject();
    burst->SetActive(false);
    dialog->starBurst = burst;

    // The draw buttons and their prices.
    Bind(kit.Button(panel, "OneBtn", {270, 100}, {-160, -230}), dialog, &TreasureDialog::OneClick);
    Bind(kit.Button(panel, "TenBtn", {270, 100}, {160, -230}), dialog, &TreasureDialog::TenClick);
    // Each price pair keeps the same offsets from its button's centre: the icon 40 to the left,
    // the number 20 to the right.
    kit.Icon(panel, "OneDiamond", "UI/Common/ruby", {40, 40}, {-200, -305});
    kit.Icon(panel, "TenDiamond", "UI/Common/ruby", {40, 40}, {120, -305});
    dialog->oneCost = kit.Value(panel, "OneCost", {120, 40}, {-140, -305}, 28);
    dialog->tenCost = kit.Value(panel, "TenCost", {120, 40}, {180, -305}, 28);

    // The boxes over the hunt bar.
    kit.Label(panel, "BoxTitle", {600, 40}, {0, -370}, 26);
    dialog->progress = Bar(kit, panel, "Progress", {600, 22}, {0, -420});
    for (int i = 0; i < 5; ++i) {
      // The boxes stand at equal steps from -240 to 240 whatever their targets are, so a box's
      // place is not proportional to its target.
      const float x = -240.0f + 120.0f * static_cast<float>(i);
      engine::GameObject* node = kit.Node(panel, "Box" + std::to_string(i), {110, 140}, {x, -490});
      auto* box = node->AddComponent<BoxItem>();
      box->targetAmount = kBoxTargets[i];
      // Made before the button and 40 larger, so it shows as a rim of 20 around the box.
      engine::GameObject* light = kit.Icon(node, "Light", "UI/Treasure/box_light", {130, 130}, {0, 12})->gameObject();
      light->GetComponent<engine::ui::Image>()->SetColor({1.0f, 0.9f, 0.4f, 0.6f});
      box->lightImg = light;
      engine::ui::Button* button = kit.Button(node, "Icon", {90, 90}, {0, 12}, false);
      box->icon = button->gameObject();
      Bind(button, box, &BoxItem::OnClick);
      // The opened look is a second button on the same spot, hidden at first. Both call the same
      // handler, so a click reaches the box whichever of them is showing.
      engine::ui::Button* opened = kit.Button(node, "OpenIcon", {90, 90}, {0, 12}, false);
      opened->GetComponent<engine::ui::Image>()->SetColor({0.5f, 0.5f, 0.55f, 1.0f});
      opened->gameObject()->SetActive(false);
      box->openIcon = opened->gameObject();
      Bind(opened, box, &BoxItem::OnClick);
      box->amount = kit.Value(node, "Amount", {120, 32}, {0, -52}, 22);
      dialog->boxItems.emplace_back(box);
    }

    // The preview of a box reward, above everything.
    engine::GameObject* preview = kit.Node(panel, "Preview", {160, 190}, {0, 0});
    kit.Panel(preview, "Bg", {170, 200});
    dialog->previewItem = ItemWidgets::BuildTreasureItem(kit, preview, "Item", {0, 10}, 120, true, false);
    preview->SetActive(false);
    dialog->previewObj = preview;
  });

  engine::Templates::Register(TreasureReward::kTemplate, [](engine::GameObject& root) {
    Kit kit(root, TreasureReward::kTemplate);
    auto* dialog = root.AddComponent<TreasureReward>();
    engine::GameObject* panel = kit.Panel(&root, "Panel", {680, 720}, {0, 0})->gameObject();
    kit.Label(panel, "Title", {520, 80}, {0, 290}, 46);
    // The single and the tenfold result occupy the same area; both groups are left active here and
    // are switched through onceObj and tenObj.
    engine::GameObject* once = kit.Node(panel, "Once", {640, 420}, {0, 20});
    dialog->onceObj = once;
    dialog->onceItem = BuildRewardItem(kit, once, "Item", {0, 0}, 160);
    engine::GameObject* ten = kit.Node(panel, "Ten", {640, 420}, {0, 20});
    dialog->tenObj = ten;
    for (int i = 0; i < 10; ++i) {
      // Two rows of five: item 7 is in column 2 of the lower row, at (0, -90).
      const float x = -240.0f + 120.0f * static_cast<float>(i % 5);
      const float y = i < 5 ? 90.0f : -90.0f;
      dialog->tenItems.emplace_back(BuildRewardItem(kit, ten, "Item" + std::to_string(i), {x, y}, 100));
    }
    // No listener is bound here; the button's action comes from the MenuBackBtn component.
    kit.Button(panel, "OkBtn", {260, 90}, {0, -290})->gameObject()->AddComponent<MenuBackBtn>();
  });
}

}  // namespace UI
