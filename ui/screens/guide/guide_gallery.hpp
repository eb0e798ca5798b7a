#pragma once
// The screen gallery's entries of the tutorial's overlays: each step over the home page.

namespace UI {

void RegisterGuideGalleryEntries();

}  // namespace UI
