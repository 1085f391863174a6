/*
 * Carries an archive record through a drag as bytes and puts the missing-file and duplicate
 * questions to the user. archiveTitleData and archiveTitleRecord form a pair: what one streams,
 * the other reads back in the same order, so a change to one needs the same change in the other.
 * The duplicate questions count rows through pathCount, which a playlist class may override.
 */
#include "archive/playlistseam.h"

#include "archive/messagewindow.h"

#include <QDataStream>
#include <QIODevice>
#include <QPoint>

namespace sonavi {

QByteArray archiveTitleData(const ArchiveRecord& record)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out << record.nr;
    for (const QString& text : record.text)
        out << text;
    return data;
}

std::optional<ArchiveRecord> archiveTitleRecord(const QByteArray& data)
{
    QDataStream in(data);
    ArchiveRecord record;
    in >> record.nr;
    for (QString& text : record.text)
        in >> text;
    // Short data spoils the stream status, and longer data leaves bytes unread; either way it is
    // no such record.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return record;
}

namespace {
const QString Attention = QStringLiteral(" Achtung!");
} // namespace

void showFileMissingMessage(const QString& path, QWidget* parent)
{
    askMessageWindow(parent, Attention, QStringLiteral("Datei:\n%1\nist nicht mehr vorhanden!").arg(path), true, false,
                     false, QStringLiteral("ok"));
}

int ArchivePlaylists::pathCount(int list, const QString& path) const
{
    int found = 0;
    for (int row = 0; row < rowCount(list); ++row)
        found += rowPath(list, row) == path ? 1 : 0;
    return found;
}

bool confirmDespiteDuplicates(ArchivePlaylists& playlists, const QString& path, const QString& interpret,
                              const QString& titel, QWidget* parent)
{
    for (int list = 1; list <= 2; ++list) {
        // With three matches, three questions are due. If a row goes during the first, pathCount
        // falls to 2: the second is asked, and the loop ends at asked = 2.
        const int found = playlists.pathCount(list, path);
        // The question lets events run: a row may be gone by now and then is no match.
        for (int asked = 0; asked < found && asked < playlists.pathCount(list, path); ++asked) {
            const QString question = QStringLiteral("Titel: %1 - %2\nbereits in Wiedergabeliste %3 vorhanden.\n\n"
                                                    "Soll der Titel trotzdem der Wiedergabeliste hinzugefügt werden?")
                                         .arg(interpret, titel, QString::number(list));
            // Escape and the close box answer with no caption: only "Ja" adds.
            if (askMessageWindow(parent, Attention, question, true, true, false) != QLatin1String("Ja"))
                return false;
        }
    }
    return true;
}

} // namespace sonavi
