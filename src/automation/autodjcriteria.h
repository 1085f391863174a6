#pragma once
// The Auto DJ's criteria: the five category files (Interpret, Album, Stil, Bewertung, Kommentar) and
// the values each offers to tick.

#include <QString>
#include <QStringList>
#include <optional>

namespace sonavi {

// The values of a category file as a criterion offers them: the file's entries in order with the blanks
// at their ends removed (an entry of blanks only stays, as an empty row). None when the file does not
// exist; an existing file that cannot be read gives no values.
std::optional<QStringList> criterionValues(const QString& path);

// The values in the value list's order: as the archive sorts (letter case ignored, umlauts with their
// base letters).
QStringList valueListOrder(QStringList values);

// The file's entries as stored (blanks kept); none when it is missing or cannot be read.
QStringList storedCriterionValues(const QString& path);

} // namespace sonavi
