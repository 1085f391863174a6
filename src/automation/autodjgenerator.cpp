/*
 * Fills the target playlists with random archive titles until the wanted playing time is passed or
 * the tries run out. autoDjEmptyingQuestion gives the text to ask beforehand, since runAutoDj
 * clears the lists without asking, and autoDjMessage words the result afterwards. Each try draws a
 * value, then one of the titles whose field contains it; a value without titles or a title already
 * added uses up the try.
 */
#include "automation/autodjgenerator.h"

#include "archive/archivedatabase.h"
#include "archive/archivequery.h"
#include "archive/sqlitefunctions.h"
#include "core/playlength.h"
#include "core/rounding.h"
#include "core/seams.h"
#include "core/trimblanks.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>
#include <vector>

namespace sonavi {

namespace {

// Int(r × count) for a draw r in [0, 1), kept inside 0 .. count − 1.
int drawIndex(int count)
{
    // count must be at least 1, or the clamp below has no valid range. With 7 titles a draw of 0.5
    // gives 3.5, cut to 3.
    const int index = static_cast<int>(seams().random->next() * count);
    return std::clamp(index, 0, count - 1);
}

// The records whose field contains value, in the archive's order (artist, then title); none when the
// query cannot run.
std::optional<std::vector<qint64>> titlesContaining(ArchiveDatabase& archive, Field field, const QString& value)
{
    ArchiveQuery query;
    query.where(ArchiveCondition::like(field, QStringLiteral("*") + likeLiteral(value) + QStringLiteral("*")));
    query.thenByArtistAndTitle();
    return archive.selectIds(query);
}

} // namespace

// Bounds the run when the criteria match too few titles: 3 hours allow 301 tries.
int autoDjTries(int hours)
{
    return hours * 100 + 1;
}

QList<int> autoDjTargets(const AutoDjRequest& request)
{
    return request.bothLists ? QList<int> {1, 2} : QList<int> {1};
}

QString autoDjEmptyingQuestion(const AutoDjRequest& request, const AutoDjPlaylists& playlists)
{
    QStringList filled;
    for (int list : autoDjTargets(request))
        if (playlists.rowCount(list) > 0)
            filled << QStringLiteral("Player %1").arg(list);
    // An empty text tells the caller that there is nothing to ask.
    if (filled.isEmpty())
        return {};
    if (filled.size() == 1)
        return QStringLiteral("Die Wiedergabeliste des %1 enthält bereits Titel. Sie wird geleert, bevor die "
                              "gefundenen Titel hinzugefügt werden.\n\nWiedergabeliste leeren?")
            .arg(filled.first());
    return QStringLiteral("Die Wiedergabelisten des %1 und des %2 enthalten bereits Titel. Sie werden geleert, "
                          "bevor die gefundenen Titel hinzugefügt werden.\n\nWiedergabelisten leeren?")
        .arg(filled[0], filled[1]);
}

QString autoDjMessage(const AutoDjResult& result)
{
    if (result.added == 0)
        return QStringLiteral("Im Musikarchiv wurden keine Titel gefunden, die den Auswahlkriterien entsprechen.");
    return QStringLiteral("Titel mit einer Gesamtspielzeit von: ") + playingTimeText(result.seconds) +
           QStringLiteral(" der Wiedergabeliste hinzugefügt");
}

AutoDjResult runAutoDj(ArchiveDatabase& archive, const AutoDjRequest& request, AutoDjPlaylists& playlists,
                       const std::function<void(int)>& progress)
{
    AutoDjResult result;
    for (int list : autoDjTargets(request))
        playlists.clear(list);
    // The duplicate test: the target lists start empty, so only this run's titles count.
    QSet<QString> onLists;

    const qint64 limit = request.hours * 3600;
    const int tries = autoDjTries(request.hours);
    // The archive does not change during a run: each value's titles are looked up once.
    QHash<QString, std::optional<std::vector<qint64>>> found;
    int nextList = 1;
    for (int i = 0; i < tries; ++i) {
        result.tries = i + 1;
        const QString value = request.values.isEmpty() ? QString() : request.values.at(drawIndex(request.values.size()));
        auto titles = found.find(value);
        // A failed query is stored as well, as an entry without a list, so it is not run again
        // when the value is drawn again.
        if (titles == found.end())
            titles = found.insert(value, titlesContaining(archive, request.field, value));
        if (titles->has_value() && !(*titles)->empty()) {
            const std::vector<qint64>& ids = **titles;
            const ArchiveRecord record = archive.record(ids[static_cast<size_t>(drawIndex(static_cast<int>(ids.size())))]);
            const QString path = record.value(Field::Pfad);
            if (record.isValid() && !onLists.contains(path)) {
                int list = 1;
                if (request.bothLists) {
                    // Switched before use, so the first title goes to list 2 and the second to
                    // list 1; tries that add nothing do not take a turn.
                    nextList = nextList == 2 ? 1 : 2;
                    list = nextList;
                }
                playlists.append(list, AutoDjRow {trimBlanks(record.value(Field::Titel)),
                                                  trimBlanks(record.value(Field::Interpret)), record.value(Field::Zeit),
                                                  QString::number(seams().random->between(1, 10000)), path});
                onLists.insert(path);
                ++result.added;
                result.seconds = addSaturated(result.seconds, playLengthSeconds(record.value(Field::Zeit)));
                // Checked after adding, so the last title carries the total past the limit; a
                // total equal to the limit still goes on. With both lists the total covers the two
                // together.
                if (result.seconds > limit)
                    break;
            }
        }
        // Not reached on the try that passes the limit, so the last value reported can be lower
        // than result.tries - 1.
        if (progress)
            progress(i);
    }
    return result;
}

} // namespace sonavi
