#include "shell/menupictures.h"

namespace sonavi {

// The menu bar is still bare: its items and their pictures come with the menus themselves.
void SetMenuBitmaps() {}

} // namespace sonavi
