/*
 * Answers where the program and its helpers lie from Qt's own lookups, and hands the abrupt end to
 * the seams.
 */
#include "core/program.h"

#include "core/seams.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace sonavi {

QString ProgramFolder() { return QCoreApplication::applicationDirPath(); }

QString findHelperProgram(const QString& name, const QString& programFolder)
{
    QString path = QStandardPaths::findExecutable(name, {programFolder});
    // Without a folder list Qt searches PATH.
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(name);
    return path;
}

void EndProgramNow() { seams().programEnd->endNow(); }

} // namespace sonavi
