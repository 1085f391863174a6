// Playlist files of other players; the first byte picks the file name's extension.
#include "fuzz_support.h"

#include "playlists/playlistfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const char* const names[] = {"liste.m3u", "liste.pls", "liste.M3U", "liste.txt"};
    const QString name = QString::fromLatin1(names[data[0] % 4]);
    sonavi::readPlaylistFile(sonavi::fuzz::writeInput(name, data + 1, size - 1));
    return 0;
}
