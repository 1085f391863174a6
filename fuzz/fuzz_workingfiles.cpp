// The names of the program's working files, made for any target name: recognised as the program's, as its
// target's and as no other target's, and within the file system's limit for a name.
#include "fuzz_support.h"

#include "core/workingfiles.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sonavi;
    QString name = QString::fromUtf8(fuzz::bytes(data, size));
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QChar(0), QLatin1Char('_'));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return 0;
    const QString folder = QStringLiteral("/musik/");
    const QString target = folder + name;
    const QString working = workingFileTemplate(target).mid(folder.size()).replace(QStringLiteral("XXXXXX"),
                                                                                   QStringLiteral("aB3dEf"));
    fuzz::require(isWorkingFileName(working), "a working file's name is the program's", working);
    fuzz::require(isWorkingFileOf(working, target), "a working file's name is its target's", working);
    fuzz::require(working.toUtf8().size() <= 255, "a working file's name stays within 255 bytes", working);
    // A name too long for its working file is cut there: whatever follows the cut is not told apart.
    if (name.toUtf8().size() > 200)
        return 0;
    for (const QString& other : {name + QLatin1Char('.'), name.chopped(1), name + QLatin1Char('\n')}) {
        if (!other.isEmpty() && other != name)
            fuzz::require(!isWorkingFileOf(working, folder + other), "a working file is no other target's",
                          working + QStringLiteral(" / ") + other);
    }
    return 0;
}
