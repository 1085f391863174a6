#pragma once
// Text between the program (QString) and TagLib, and the byte form of the ID3v1 and Lyrics3 fields: written
// in Windows-1252, as every other reader takes them, a character it lacks as "?"; read as UTF-8 where the
// bytes are valid UTF-8 (files written so far) and as Windows-1252 otherwise.

#include <QString>
#include <taglib/tstring.h>
#include <taglib/tstringlist.h>

namespace sonavi::platform::tags {

TagLib::String toTagString(const QString& text);
QString fromTagString(const TagLib::String& text);
// Several values of one field (two artists of a title) as one text, joined by " / "; a repeated value once.
QString joinedTagValues(const TagLib::StringList& values);

// The text as a Windows-1252 field of at most maxBytes bytes holds it, and those bytes.
QString windows1252Text(const QString& text, int maxBytes);
QByteArray windows1252Bytes(const QString& text, int maxBytes);

// Makes TagLib read and write ID3v1 fields in the form above; safe to call more than once.
void installId3v1TextForm();

} // namespace sonavi::platform::tags
