#pragma once
// The gallery's entries of the home page, its top bar and the energy shop.

namespace UI {

struct HomeGallery {
  static void RegisterEntries();
};

}  // namespace UI
