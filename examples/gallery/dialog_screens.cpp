// The gallery's screens for the dialogs and forms go here.
#include "gallery.hpp"

namespace torvane::gallery {

std::vector<GalleryScreen> dialogScreens() { return {}; }

}  // namespace torvane::gallery
