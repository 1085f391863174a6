/*
 * Rewrites the LNK frames of a version 2.2 tag as LINK frames while keeping the order of all
 * frames. It takes out the frames from the first link on, converting where it can, and then adds
 * them back. Tags of other versions, or without links, are left alone.
 */
#include "platform/tags/id3v2_version22.h"

#include "platform/tags/id3v2_dates.h"
#include "platform/tags/id3v2_textprops.h"

#include <algorithm>
#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
#include <taglib/unknownframe.h>
#include <vector>

namespace sonavi::platform::tags {

void convertVersion22Links(TagLib::ID3v2::Tag& tag)
{
    if (tag.header()->majorVersion() != 2)
        return;
    // Pointers are copied because removeFrame changes the tag's own list during the loop.
    const std::vector<TagLib::ID3v2::Frame*> frames(tag.frameList().begin(), tag.frameList().end());
    const auto isLink = [](const TagLib::ID3v2::Frame* f) { return f->frameID() == "LNK"; };
    const auto first = std::find_if(frames.begin(), frames.end(), isLink);
    if (first == frames.end())
        return;
    // Frames are only appended: those from the first link on go and come back in their order.
    std::vector<TagLib::ID3v2::Frame*> order;
    for (auto it = first; it != frames.end(); ++it) {
        TagLib::ID3v2::Frame* frame = *it;
        TagLib::ID3v2::Frame* link = nullptr;
        const auto* unknown = dynamic_cast<const TagLib::ID3v2::UnknownFrame*>(frame);
        if (isLink(frame) && unknown && unknown->data().size() >= 3) {
            const TagLib::ByteVector linked = Id3v2FrameFactory::laterFrameId(unknown->data().mid(0, 3));
            if (!linked.isEmpty())
                link = new TagLib::ID3v2::UnknownFrame(rawId3v2Frame("LINK", linked + unknown->data().mid(3)));
        }
        // The second argument deletes the frame. Only a converted link is deleted, its bytes
        // already copied into the new one; the others must survive to be added again.
        tag.removeFrame(frame, link != nullptr);
        order.push_back(link ? link : frame);
    }
    for (TagLib::ID3v2::Frame* frame : order)
        tag.addFrame(frame);
}

} // namespace sonavi::platform::tags
