#pragma once
// The screen gallery's entries of the level map, the chapter list and their guides.

namespace UI {

void RegisterExploreGalleryEntries();

}  // namespace UI
