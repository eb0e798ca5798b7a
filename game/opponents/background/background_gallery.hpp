#pragma once
// The battle background's entry of the screen gallery: "Play", a chapter-3 battle under way.

namespace Game {

void RegisterBackgroundGalleryEntries();

}  // namespace Game
