#pragma once
// The gallery's pictures of the equipment widgets that stand on their own: the three atlases'
// icons and the unlock condition of a locked piece. The preview itself is drawn inside the
// hangar page.

namespace UI {

void RegisterEquipmentGalleryEntries();

}  // namespace UI
