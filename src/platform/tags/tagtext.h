#pragma once
// Text between the program (QString) and TagLib, and the byte form of ID3v1 fields: written as UTF-8 (the
// system code page here), read as UTF-8 where valid and as Windows-1252 otherwise, so that tags written by
// Windows programs keep their umlauts.

#include <QString>
#include <taglib/tstring.h>

namespace sonavi::platform::tags {

TagLib::String toTagString(const QString& text);
QString fromTagString(const TagLib::String& text);

// Makes TagLib read and write ID3v1 fields in the form above; safe to call more than once.
void installId3v1TextForm();

} // namespace sonavi::platform::tags
