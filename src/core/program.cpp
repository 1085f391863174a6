#include "core/program.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <cstdlib>
#include <utility>

namespace sonavi {

namespace {

std::function<void()>& endHandler()
{
    static std::function<void()> handler;
    return handler;
}

} // namespace

QString ProgramFolder() { return QCoreApplication::applicationDirPath(); }

QString findHelperProgram(const QString& name, const QString& programFolder)
{
    QString path = QStandardPaths::findExecutable(name, {programFolder});
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(name);
    return path;
}

void EndProgramNow()
{
    if (endHandler())
        endHandler()();
    else
        std::exit(EXIT_FAILURE);
}

std::function<void()> setEndProgramHandler(std::function<void()> handler)
{
    return std::exchange(endHandler(), std::move(handler));
}

} // namespace sonavi
