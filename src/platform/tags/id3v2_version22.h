#pragma once
// A version 2.2 tag's frames that TagLib reads in a form no save writes.

namespace TagLib::ID3v2 { class Tag; }

namespace sonavi::platform::tags {

// LNK, which TagLib keeps under its three letters (and a save then drops), becomes 2.3's LINK of the same
// fields, the linked frame named by its later id. A link to a frame no later version knows stays as it is.
void convertVersion22Links(TagLib::ID3v2::Tag& tag);

} // namespace sonavi::platform::tags
