#pragma once
// Text between the program (QString) and TagLib, and the byte form of the ID3v1 and Lyrics3 fields: written
// in Windows-1252, as every other reader takes them. ID3v1 fields are read as Windows-1252 too, whatever
// the bytes would make in another encoding.

#include <QString>
#include <taglib/tstring.h>
#include <taglib/tstringlist.h>

namespace TagLib::ID3v1 { class Tag; }

namespace sonavi::platform::tags {

TagLib::String toTagString(const QString& text);
QString fromTagString(const TagLib::String& text);
// Several values of one field (two artists of a title) as one text, joined by " / "; a repeated value once.
QString joinedTagValues(const TagLib::StringList& values);

// The text as a Windows-1252 field of at most maxBytes bytes holds it, and those bytes; a character the code
// page lacks becomes "?". whole, when given, tells whether every character of those bytes was held.
QString windows1252Text(const QString& text, int maxBytes);
QByteArray windows1252Bytes(const QString& text, int maxBytes, bool* whole = nullptr);

// The comment of an ID3v1 tag as its bytes read in Windows-1252.
QString id3v1Comment(const TagLib::ID3v1::Tag& tag);
// The bytes an ID3v1 field of TagLib's is written as.
QByteArray id3v1FieldBytes(const TagLib::String& text);

// Makes TagLib read and write ID3v1 fields in the form above; safe to call more than once.
void installId3v1TextForm();

} // namespace sonavi::platform::tags
