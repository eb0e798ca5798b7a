#pragma once
// The templates of the three mode pages and their first-visit tips, and the stack helpers the
// pages share.

#include <string>

#include "engine/core/engine.hpp"
#include "game/data/item.hpp"

namespace UI {

// Registers "UI/DailyCombatDialog", "UI/AbyssTrailDialog", "UI/EndlessModeDialog" and the tips
// "Guide/DailyCombatTip", "Guide/AbyssTrailTip1", "Guide/AbyssTrailTip2", "Guide/EndlessTip".
// Safe to call again.
void RegisterModeTemplates();

// Lays the tip `path` over the top page; its instance, or none without a stack.
engine::Ref<engine::GameObject> OverlayTip(const std::string& path);
// Closes the group of the tip, wherever it lies, when it is still up; clears the handle.
void CloseTip(engine::Ref<engine::GameObject>& tip);
// Closes the group that holds `page`, wherever it lies (not whatever group is on top).
void CloseOwnGroup(engine::GameObject* page);

class ItemIcon;
// Shows an item on an icon; an amount of 0 shows no amount.
void ShowModeItem(ItemIcon* icon, const Item& item);

// The gallery's pictures of the mode pages and their tips.
void RegisterModesGalleryEntries();

}  // namespace UI
