#pragma once
// The Vorbis comment as Ogg Vorbis and FLAC files hold it: items by key (matched without regard to letter
// case, several values of one key joined by " / "), the key list, and the vendor text, which TagLib reads
// but cannot set; one writer puts it into either kind of file.

#include <QString>
#include <taglib/tbytevector.h>

namespace TagLib {
class File;
namespace Ogg { class XiphComment; }
namespace Vorbis { class File; }
namespace FLAC { class File; }
} // namespace TagLib

namespace sonavi::platform::tags {

class TagFile;

QString readXiphItem(const TagLib::Ogg::XiphComment* comment, const QString& key);
// The empty text removes the item; the empty key names none.
void writeXiphItem(TagLib::Ogg::XiphComment& comment, const QString& key, const QString& text);
// The keys in the order of the comment, separated by ",".
QString xiphItemKeys(const TagLib::Ogg::XiphComment* comment);

// The vendor text: a pending one set through setPendingVendor, else the comment's own.
QString xiphVendor(const TagFile& file, const TagLib::Ogg::XiphComment* comment);
void setPendingVendor(TagFile& file, const QString& vendor);

// A rendered comment (vendor length, vendor, items...) with its vendor replaced; empty when the rendered
// comment is too short to hold the vendor it names.
TagLib::ByteVector withVendor(const TagLib::ByteVector& rendered, const QString& vendor);

// Save the file's comment, with the pending vendor text when there is one.
bool saveVorbis(TagFile& file);
bool saveFlac(TagFile& file);

} // namespace sonavi::platform::tags
