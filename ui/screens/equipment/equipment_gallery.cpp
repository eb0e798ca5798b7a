#include "ui/screens/equipment/equipment_gallery.hpp"

namespace UI {

void RegisterEquipmentGalleryEntries() {}

}  // namespace UI
