#include "playlists/addfromarchive.h"

#include "core/pathlook.h"
#include "core/programend.h"
#include "archive/archivegrid.h"
#include "archive/archivepane.h"
#include "archive/archiveview.h"
#include "archive/playlistseam.h"
#include "playlists/PlaylistControls.h"
#include "playlists/Playlist.h"
#include "playlists/playlistrows.h"
#include "playlists/rowfiles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <functional>
#include <numeric>

namespace sonavi {

namespace {

// A step of a long run takes about this long before the window answers again.
constexpr qint64 StepMilliseconds = 20;
// Rows handled between two looks at the clock.
constexpr int RowsBetweenLooks = 256;

// All titles are meant once after "Alle Titel auswählen"; the flag is used up.
bool takeAllTitles(ArchiveGrid& grid)
{
    if (grid.AlleTitelAusgewaehlt != 1)
        return false;
    grid.AlleTitelAusgewaehlt = 0;
    return true;
}

// What a run keeps of a record: the fields of its row and of its duplicate question, not the whole record (a
// million of them are read).
struct TitleFields {
    TitleFields() = default;
    explicit TitleFields(const ArchiveRecord& record)
        : titel(record.value(Field::Titel)), interpret(record.value(Field::Interpret)), zeit(record.value(Field::Zeit)),
          pfad(record.value(Field::Pfad))
    {
    }
    ArchiveRecord record() const
    {
        ArchiveRecord record;
        record.set(Field::Titel, titel);
        record.set(Field::Interpret, interpret);
        record.set(Field::Zeit, zeit);
        record.set(Field::Pfad, pfad);
        return record;
    }
    QString titel, interpret, zeit, pfad;
};

// Which list each record goes to (0: none), once its file has been looked at.
using Targets = std::function<QList<int>(const QList<TitleFields>&, const QList<PathLook>&)>;

// One command's titles on their way into the lists: the records of the archive's rows are read, their files looked
// at beside the window, and the titles added, a step at a time with the window answering between the steps. The
// duplicate questions come where they fall; the rows before a question are in the lists when it is asked. The
// program's end stops the run: what was added by then stays (and is saved).
class ArchiveTitlesAdd : public QObject {
public:
    // The records of rows of view; then first (the current record's look, selection mode) decides whether the
    // titles come, and targets where they go.
    ArchiveTitlesAdd(PlaylistControls& controls, ArchiveView& view, QList<int> rows, Targets targets)
        : QObject(&controls), controls_(&controls), view_(&view), rows_(std::move(rows)), targets_(std::move(targets))
    {
        setObjectName(QStringLiteral("archiveTitlesAdd"));
    }
    ~ArchiveTitlesAdd() override
    {
        if (waitCursor_)
            QApplication::restoreOverrideCursor();
    }

    // Records taken before the read (the current record of the selection mode) lead the list.
    void startWith(const ArchiveRecord& record) { records_ << TitleFields(record); }
    // Where the archive's current record goes once every record is read.
    std::function<void(ArchiveView&)> afterReading;
    // Once the files have answered, before any title is added: false ends the run.
    std::function<bool(const QList<TitleFields>&, const QList<PathLook>&)> beforeAdding;
    bool showsWaitCursor = false;

    void start() { readStep(); }

private:
    bool ending()
    {
        if (controls_ && view_ && !programEnding())
            return false;
        finish();
        return true;
    }

    void readStep()
    {
        if (ending())
            return;
        QElapsedTimer clock;
        clock.start();
        if (next_ == 0)
            records_.reserve(records_.size() + rows_.size());
        while (next_ < rows_.size()) {
            const int row = rows_[next_++];
            records_ << (row < view_->count() ? TitleFields(view_->recordAt(row)) : TitleFields());
            if (next_ % RowsBetweenLooks == 0 && clock.elapsed() >= StepMilliseconds) {
                QTimer::singleShot(0, this, [this] { readStep(); });
                return;
            }
        }
        if (afterReading)
            afterReading(*view_);
        QStringList paths;
        paths.reserve(records_.size());
        for (const TitleFields& record : std::as_const(records_))
            paths << record.pfad;
        lookBeside(*this, paths, [this](QList<PathLook> looks) { looked(looks); });
    }

    void looked(const QList<PathLook>& looks)
    {
        if (ending())
            return;
        if (beforeAdding && !beforeAdding(records_, looks)) {
            finish();
            return;
        }
        targetOf_ = targets_(records_, looks);
        next_ = 0;
        if (showsWaitCursor) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            waitCursor_ = true;
        }
        addStep();
    }

    void addStep()
    {
        if (ending())
            return;
        QElapsedTimer clock;
        clock.start();
        while (next_ < records_.size()) {
            const qsizetype k = next_++;
            if (targetOf_[k] != 0 && !add(records_[k], targetOf_[k]))
                return;
            if (next_ % RowsBetweenLooks == 0 && clock.elapsed() >= StepMilliseconds) {
                flush();
                QTimer::singleShot(0, this, [this] { addStep(); });
                return;
            }
        }
        finish();
    }

    // False when the run has ended meanwhile (a question let the end come).
    bool add(const TitleFields& record, int target)
    {
        const QString& path = record.pfad;
        const bool known = pendingPaths_.contains(path) || controls_->playlist(1)->pathCount(path) > 0
                           || controls_->playlist(2)->pathCount(path) > 0;
        if (known) {
            // The questions count the rows in the lists: those waiting go in first.
            flush();
            const bool confirmed = confirmDespiteDuplicates(controls_->archiveSide(), path, record.interpret,
                                                            record.titel, controls_->form());
            if (ending())
                return false;
            if (!confirmed)
                return true;
        }
        pending_[target].append(addedEntry(record.record()));
        pendingPaths_.insert(path);
        return true;
    }

    // The rows waiting go into their lists, one insert each.
    void flush()
    {
        if (!controls_)
            return;
        for (int n : {1, 2})
            if (!pending_[n].isEmpty())
                addRows(*controls_, n, std::exchange(pending_[n], {}));
        pendingPaths_.clear();
    }

    void finish()
    {
        flush();
        records_.clear();
        deleteLater();
    }

    QPointer<PlaylistControls> controls_;
    QPointer<ArchiveView> view_;
    QList<int> rows_;
    Targets targets_;
    QList<TitleFields> records_;
    QList<int> targetOf_;
    qsizetype next_ = 0;
    QList<PlaylistEntry> pending_[3];
    QSet<QString> pendingPaths_;
    bool waitCursor_ = false;
};

// Every row of the archive query, from the first.
QList<int> allRows(ArchiveView& data1)
{
    QList<int> rows(data1.recordCount().value_or(0));
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

// The walk over every record ends behind the last one.
void behindTheLast(ArchiveView& data1)
{
    data1.moveLast();
    data1.moveNext();
}

} // namespace

void TitelzumPlayerHinzufuegen(PlaylistControls& controls, ArchivePane& archive, int target)
{
    Playlist* list = controls.playlist(target);
    if (!list)
        return;
    list->setSorted(false);
    ArchiveView& data1 = *archive.Data1;
    // Selection mode leads with the current record, which is looked at and never added.
    const auto toTarget = [target](qsizetype first) {
        return [target, first](const QList<TitleFields>& records, const QList<PathLook>& looks) {
            QList<int> targets(records.size(), 0);
            for (qsizetype k = first; k < records.size(); ++k)
                if (playableLook(looks[k], records[k].pfad))
                    targets[k] = target;
            return targets;
        };
    };
    if (takeAllTitles(*archive.DataGrid2)) {
        auto* run = new ArchiveTitlesAdd(controls, data1, allRows(data1), toTarget(0));
        run->afterReading = behindTheLast;
        run->start();
        return;
    }
    if (data1.recordCount().value_or(0) == 0)
        return;
    // The current record's file first: a missing one is reported and nothing is added. The selected records are
    // taken as they are now; the walk over them ends on the last one once they are added.
    const QList<int> rows = archive.DataGrid2->selectedRows();
    const qint64 last = rows.isEmpty() ? -1 : data1.bookmarkAt(rows.last());
    const bool current = data1.hasCurrent();
    auto* run = new ArchiveTitlesAdd(controls, data1, rows, toTarget(1));
    run->startWith(data1.current());
    QPointer<ArchiveView> view(&data1);
    run->beforeAdding = [&controls, current, last, view](const QList<TitleFields>& records,
                                                         const QList<PathLook>& looks) {
        if (current && !looks[0].isFile()) {
            showFileMissingMessage(records[0].pfad, controls.form());
            return false;
        }
        if (view && last >= 0)
            view->setBookmark(last);
        return true;
    };
    run->start();
}

void TitelzumPlayer1hinzufuegen_Click(PlaylistControls& controls, ArchivePane& archive)
{
    TitelzumPlayerHinzufuegen(controls, archive, 1);
}

void TitelzumPlayer2hinzufuegen_Click(PlaylistControls& controls, ArchivePane& archive)
{
    TitelzumPlayerHinzufuegen(controls, archive, 2);
}

void TitelAufBeidePlayerVerteilen_Click(PlaylistControls& controls, ArchivePane& archive)
{
    controls.playlist(1)->setSorted(false);
    controls.playlist(2)->setSorted(false);
    ArchiveView& data1 = *archive.Data1;
    const bool all = takeAllTitles(*archive.DataGrid2);
    const QList<int> rows = all ? allRows(data1) : archive.DataGrid2->selectedRows();
    // By turns, Player 1 first: of all titles, one without a file takes no turn; of the selection, every row
    // takes its turn. A title refused at a duplicate question has taken its turn.
    auto* run = new ArchiveTitlesAdd(controls, data1, rows, [all](const QList<TitleFields>& records,
                                                                  const QList<PathLook>& looks) {
        QList<int> targets(records.size(), 0);
        int turn = 2;
        for (qsizetype k = 0; k < records.size(); ++k) {
            const bool playable = playableLook(looks[k], records[k].pfad);
            if (all && !playable)
                continue;
            turn = turn == 2 ? 1 : 2;
            if (playable)
                targets[k] = turn;
        }
        return targets;
    });
    if (all) {
        run->afterReading = behindTheLast;
    } else if (!rows.isEmpty()) {
        const int lastRow = rows.last();
        run->afterReading = [lastRow](ArchiveView& view) { view.setAbsolutePosition(lastRow); };
    }
    run->showsWaitCursor = true;
    run->start();
}

} // namespace sonavi
