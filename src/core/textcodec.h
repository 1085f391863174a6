#pragma once
// Text in files that the program shares with its Windows past: written as UTF-8; on reading, bytes that
// are not valid UTF-8 are taken as Windows-1252. Fixed widths count bytes and cut at a character boundary.

#include <QByteArray>
#include <QString>

namespace sonavi {

QByteArray toSystemBytes(const QString& text);
QString fromSystemBytes(const QByteArray& bytes);
QString fromWindows1252(const QByteArray& bytes);

// The text's UTF-8 bytes cut to at most maxBytes without splitting a character.
QByteArray cutToBytes(const QString& text, int maxBytes);
// The same for bytes that are already UTF-8.
QByteArray cutUtf8(const QByteArray& bytes, int maxBytes);
// The text cut as above, back as text.
QString cutTextToBytes(const QString& text, int maxBytes);

// Code of a character in Windows-1252 (0..255), or -1 when the code page has no such character.
int windows1252Code(QChar c);
// The character of a Windows-1252 code (0..255); the five unassigned codes map to the C1 controls.
QChar windows1252Char(int code);

} // namespace sonavi
