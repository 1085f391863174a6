#include "decks/metadat.h"

#include "core/config.h"
#include "core/textcodec.h"
#include "core/filewrites.h"

namespace sonavi {

namespace {

const QString kSeparator = QStringLiteral(" - ");

} // namespace

QString metaPlayLine(const QString& status, const QString& alternative, const QString& title,
                     const QString& artist, const QString& album, const QString& year)
{
    // Position 1 chooses from artist, title, album, year, alternative; positions 2 to 4 from nothing and
    // then the same five. Every field but one of position 4 is followed by the separator.
    const QString* const choices[] = {&artist, &title, &album, &year, &alternative};
    QString line;
    for (int k = 0; k < 4 && k < status.size(); ++k) {
        const QChar c = status.at(k);
        if (c < u'0' || c > u'5')
            continue;
        const int choice = c.unicode() - u'0' - (k == 0 ? 0 : 1);
        if (choice < 0 || choice > 4)
            continue;
        line += *choices[choice];
        if (k < 3)
            line += kSeparator;
    }
    return line;
}

void WriteMetaDat(const Config& settings, const QString& event, const QString& title, const QString& artist,
                  const QString& album, const QString& year)
{
    QString line;
    if (event == QLatin1String("Start"))
        line = QStringLiteral("+++ Sonavi ist bereit... +++");
    else if (event == QLatin1String("Beendet"))
        line = QStringLiteral("+++ Sonavi wurde beendet... +++");
    else if (event == QLatin1String("Stop"))
        line = settings.MetaStop;
    else if (event == QLatin1String("Play"))
        line = metaPlayLine(settings.MetaStatus, settings.MetaAlternativ, title, artist, album, year);
    else
        return;
    // Tag texts may hold line breaks; the file stays one line.
    line.remove(QLatin1Char('\r'));
    line.remove(QLatin1Char('\n'));

    // Beside the window, at every title's start and stop: a disk slow to flush holds no mix. A write that fails is
    // named at the program's end.
    if (!settings.MetaDatPath.isEmpty())
        writeWholeFileBeside(settings.MetaDatPath, toSystemBytes(line) + "\r\n");
}

} // namespace sonavi
