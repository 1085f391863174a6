#pragma once
// Helpers shared by the tag families (not part of the library's routines).

#include <QString>

namespace TagLib {
class Tag;
namespace ID3v1 { class Tag; }
namespace ID3v2 { class Tag; }
} // namespace TagLib

namespace sonavi::platform::tags {

enum class CommonField { Album, Artist, Comment, Composer, Genre, Title, Track, Year };

// The number at the start of a text ("3/12" gives 3); 0 when there is none.
unsigned int leadingNumber(const QString& text);

// ID3v1 fields are cut to their byte widths at a character boundary (id3v1.cpp); the comment takes 30
// bytes while there is no track, 28 with one. Read as the program shows them.
void writeId3v1Field(TagLib::ID3v1::Tag& tag, CommonField field, const QString& text);
QString id3v1FieldText(const TagLib::ID3v1::Tag& tag, CommonField field);

// A text frame of an ID3v2 tag; the empty text removes it (id3v2_textframes.cpp).
QString readId3v2TextFrame(const TagLib::ID3v2::Tag& tag, qint32 frameID);
void writeId3v2TextFrame(TagLib::ID3v2::Tag& tag, qint32 frameID, const QString& text);
// TCON with genre numbers as names.
QString readId3v2Genre(const TagLib::ID3v2::Tag& tag);

} // namespace sonavi::platform::tags
