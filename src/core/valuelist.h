#pragma once
// Value-list files: one line of comma-separated values ended by CR LF. Texts stand in double quotes
// (a quote inside a text is doubled), numbers in their shortest decimal form with "." whatever the locale, and an empty
// (never assigned) value is written as nothing.
//
// Values are QVariants: invalid = empty, a number type = number, anything else = text.

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>

namespace sonavi {

QByteArray formatValueList(const QVariantList& values);
// Values in the order written; a quoted value is text, an unquoted one a number when it reads as one.
QVariantList parseValueList(const QByteArray& content);

// Writes the line as the whole file, beside the window (filewrites.h: a failure is named at the program's end, and
// readValueListFile sees the values at once); true.
bool writeValueListFile(const QString& path, const QVariantList& values);
// The values of the file, nullopt when it cannot be read.
std::optional<QVariantList> readValueListFile(const QString& path);

// True for a value never assigned and for the empty text.
bool isEmptyValue(const QVariant& value);
// Value n (from 0), empty when the list is shorter.
QVariant valueAt(const QVariantList& values, int n);

} // namespace sonavi
