#pragma once

namespace UI {

// The gallery's entries of the sign-in, the gifts, the tasks and achievements and the settings.
void RegisterDailyGalleryEntries();

}  // namespace UI
