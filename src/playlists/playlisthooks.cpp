#include "playlists/playlisthooks.h"

namespace sonavi {

PlaylistHooks& playlistHooks()
{
    static PlaylistHooks hooks;
    return hooks;
}

} // namespace sonavi
