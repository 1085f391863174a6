#pragma once

#include <QByteArray>
#include <QString>

namespace sonavi {

// Replaces the file at path by bytes through a temporary file; false, with the old file kept as it was,
// when anything of it cannot be written.
bool writeWholeFile(const QString& path, const QByteArray& bytes);

} // namespace sonavi
