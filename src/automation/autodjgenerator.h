#pragma once
// The Auto DJ run: fills the players' playlists with archive titles drawn at random, each of whose
// criterion field holds one of the chosen values, until the wanted playing time is passed or the tries
// are used up. It runs queries of its own on the archive and never touches the grid's record set.

#include "archive/archivefields.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace sonavi {

class ArchiveDatabase;

// A row the run appends: title and artist without blanks at their ends, the play length as stored,
// a sort key from 1 to 10000 and the full path as the hidden value.
struct AutoDjRow {
    QString Titel;
    QString Interpret;
    QString Zeit;
    QString Sortierschluessel;
    QString Pfad;

    bool operator==(const AutoDjRow&) const = default;
};

// The two playlists as the run sees them (list 1 = Player 1, list 2 = Player 2).
class AutoDjPlaylists {
public:
    virtual ~AutoDjPlaylists() = default;
    virtual int rowCount(int list) const = 0;
    virtual void clear(int list) = 0;
    virtual void append(int list, const AutoDjRow& row) = 0;
};

struct AutoDjRequest {
    Field field = Field::Interpret; // the criterion's archive field
    QStringList values;             // the ticked values; none: any text at all
    int hours = 1;                  // 1 to 12
    bool bothLists = false;         // deal the titles to Player 2 and Player 1 in turn
};

struct AutoDjResult {
    int added = 0;
    qint64 seconds = 0; // the added titles' summed play length
    int tries = 0;
};

// The most tries a run makes: hours × 100 + 1.
int autoDjTries(int hours);

// The lists a run fills: 1 and 2 in both-lists mode, else 1.
QList<int> autoDjTargets(const AutoDjRequest& request);
// The question to ask before a run empties target lists that hold rows (the window says titles are added);
// empty when none holds any.
QString autoDjEmptyingQuestion(const AutoDjRequest& request, const AutoDjPlaylists& playlists);

// What the run tells the user when it ends.
QString autoDjMessage(const AutoDjResult& result);

// One run. Empties the target list(s) first (both lists in both-lists mode, else list 1), then tries
// up to autoDjTries times: draws a value, then a title among those whose field contains the value
// (matched literally, letter case ignored), and appends it unless its path is already on a target list.
// Stops once the total passes hours × 3600 seconds. progress(i) runs after try i. A title whose play
// length cannot be read counts 0 seconds.
AutoDjResult runAutoDj(ArchiveDatabase& archive, const AutoDjRequest& request, AutoDjPlaylists& playlists,
                       const std::function<void(int)>& progress = {});

} // namespace sonavi
