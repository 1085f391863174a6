#include "platform/audio/oggdoor.h"

#include <cstring>
#include <ogg/ogg.h>
#include <vector>

namespace sonavi::audio {

namespace {

constexpr int kHeaderBytes = 27;

// A page's header and body as read from the file.
struct Page {
    unsigned char header[kHeaderBytes + 255];
    std::vector<unsigned char> body;
    long headerBytes = 0;
    bool beginsStream() const { return header[5] & 2; }
};

// The page at `at`, when it is whole inside the file and its checksum is right.
bool readPage(const ReadAt& read, qint64 at, qint64 size, Page* page)
{
    unsigned char* h = page->header;
    if (at + kHeaderBytes > size || read(at, reinterpret_cast<char*>(h), kHeaderBytes) != kHeaderBytes
        || std::memcmp(h, "OggS", 4) != 0 || h[4] != 0)
        return false;
    const int segments = h[26];
    page->headerBytes = kHeaderBytes + segments;
    if (read(at + kHeaderBytes, reinterpret_cast<char*>(h + kHeaderBytes), segments) != segments)
        return false;
    long bodyBytes = 0;
    for (int i = 0; i < segments; ++i)
        bodyBytes += h[kHeaderBytes + i];
    if (at + page->headerBytes + bodyBytes > size)
        return false;
    page->body.resize(std::size_t(bodyBytes));
    if (read(at + page->headerBytes, reinterpret_cast<char*>(page->body.data()), bodyBytes) != bodyBytes)
        return false;
    unsigned char stated[4];
    std::memcpy(stated, h + 22, 4);
    ogg_page og{h, page->headerBytes, page->body.data(), bodyBytes};
    ogg_page_checksum_set(&og); // writes the right one in place of the stated one
    return std::memcmp(stated, h + 22, 4) == 0;
}

} // namespace

qint64 oggVorbisDoor(const ReadAt& read, qint64 size)
{
    Page page;
    qint64 at = 0;
    // A link starts with the first pages of all its streams; one of them must be Vorbis.
    qint64 linkStart = 0;
    bool linkHasVorbis = false;
    bool inLinkStart = false;
    while (at < size && readPage(read, at, size, &page)) {
        if (page.beginsStream()) {
            if (!inLinkStart) {
                linkStart = at;
                linkHasVorbis = false;
                inLinkStart = true;
            }
            linkHasVorbis = linkHasVorbis
                            || (page.body.size() >= 7 && std::memcmp(page.body.data(), "\x01vorbis", 7) == 0);
        } else {
            if (inLinkStart && !linkHasVorbis)
                return linkStart;
            inLinkStart = false;
        }
        at += page.headerBytes + qint64(page.body.size());
    }
    return inLinkStart && !linkHasVorbis ? linkStart : at;
}

} // namespace sonavi::audio
