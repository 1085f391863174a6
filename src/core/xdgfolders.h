#pragma once
// The user's folders of the XDG base directory rules. A variable that is not set, or that holds a relative path, is
// ignored as the rules say: the folder is then the one in the home that they name.

#include <QString>

namespace sonavi {

QString xdgConfigHome(); // $XDG_CONFIG_HOME, else ~/.config
QString xdgDataHome();   // $XDG_DATA_HOME, else ~/.local/share
QString xdgCacheHome();  // $XDG_CACHE_HOME, else ~/.cache

} // namespace sonavi
