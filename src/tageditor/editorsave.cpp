/*
 * Writes tags into a list of files one after another and keeps the archive records in step.
 * saveAll() and saveTicked() fill a Run, and saveNext() hands its next file to a worker thread.
 * When that is done, fileSaved() reports failures, stores the record and calls saveNext() again,
 * until end() drops the Run and sends finished. All but the file work happens on the object's own
 * thread, so run_ needs no lock.
 */
#include "tageditor/editorsave.h"

#include "archive/archiveview.h"
#include "core/utilities.h"
#include "decks/DeckSet.h"
#include "tags/clsAudioGenie.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QMessageBox>
#include <QtConcurrent/QtConcurrentRun>
#include <optional>
#include <utility>

namespace sonavi {

// What one save needs from its first file to its last. next is the index of the entry in work and
// moves on only when that entry is done, so after the step it is also the count that progress
// reports.
struct EditorSave::Run {
    std::shared_ptr<clsAudioGenie> tags;
    QList<SaveEntry> entries;
    TagEditorValues values;
    // None: the single-file save of every field.
    std::optional<TickedFields> ticked;
    QString pictureFile;
    qsizetype next = 0;
};

EditorSave::EditorSave(DeckSet* decks, ArchiveView* data1, QObject* parent)
    : QObject(parent)
    , decks_(decks)
    , data1_(data1)
{
}

// A save still on its worker keeps its tag object; its result goes nowhere.
EditorSave::~EditorSave() = default;

void EditorSave::saveAll(std::shared_ptr<clsAudioGenie> tags, const SaveEntry& entry, const TagEditorValues& values)
{
    auto run = std::make_unique<Run>();
    run->tags = std::move(tags);
    run->entries = {entry};
    run->values = values;
    start(std::move(run));
}

void EditorSave::saveTicked(std::shared_ptr<clsAudioGenie> tags, const QList<SaveEntry>& entries,
                            const TagEditorValues& values, const TickedFields& ticked, const QString& pictureFile)
{
    auto run = std::make_unique<Run>();
    run->tags = std::move(tags);
    run->entries = entries;
    run->values = values;
    run->ticked = ticked;
    run->pictureFile = pictureFile;
    start(std::move(run));
}

void EditorSave::start(std::unique_ptr<Run> run)
{
    // The announcement is taken up here: from now on waitForEnd() goes by run_, and withdraw()
    // does nothing.
    announced_ = false;
    if (run_)
        return;
    run_ = std::move(run);
    saveNext();
}

void EditorSave::waitForEnd()
{
    // With nothing under way neither signal would come, and the loop below would not end.
    if (!run_ && !announced_)
        return;
    QEventLoop loop;
    connect(this, &EditorSave::finished, &loop, &QEventLoop::quit);
    connect(this, &EditorSave::withdrawn, &loop, &QEventLoop::quit);
    loop.exec();
}

void EditorSave::withdraw()
{
    // The flag is cleared before the signal goes out, so a second call sends nothing.
    if (!std::exchange(announced_, false))
        return;
    emit withdrawn();
}

void EditorSave::saveNext()
{
    Run& run = *run_;
    const int n = int(run.entries.size());
    // Passes over refused entries until one may be written. They count as done: with the first of
    // three refused, progress sends 1 of 3. A save of every field does not ask.
    while (run.next < run.entries.size()) {
        const QString path = run.entries[run.next].path;
        if (!run.ticked || !mayWrite || mayWrite(path))
            break;
        emit progress(int(++run.next), n);
    }
    if (run.next >= run.entries.size()) {
        end(QString());
        return;
    }
    const QString path = run.entries[run.next].path;
    // Decks are asked and released on this thread, before the worker touches the file.
    const QList<int> holding = decks_ ? decksHolding(*decks_, path) : QList<int>();
    QList<ReleasedDeck> released;
    for (const int deck : holding)
        released.append(releaseDeck(*decks_, deck));
    auto* watcher = new QFutureWatcher<FileWrite>(this);
    // Connected before the future is set, so that a quick write's end is not missed. The decks get
    // the file back whether or not the write succeeded, and before the next file begins.
    connect(watcher, &QFutureWatcher<FileWrite>::finished, this, [this, watcher, released, path] {
        watcher->deleteLater();
        for (const ReleasedDeck& deck : released)
            if (decks_)
                reloadDeck(*decks_, deck, path);
        fileSaved(watcher->result());
    });
    // The decks let go of the file; another of the program's players that reads it cannot. Whether one does is
    // looked at here too, beside the window.
    watcher->setFuture(QtConcurrent::run([tags = run.tags, path, values = run.values, ticked = run.ticked,
                                          pictureFile = run.pictureFile, askInUse = holding.isEmpty()] {
        // Asked only when no deck held the file. A refusal is reported like a failed write, once
        // for each tag version, and leaves the file unwritten.
        if (askInUse && DateiInBenutzung(path)) {
            const QString busy = saveFailureText(QStringLiteral("Die Datei wird gerade wiedergegeben."));
            FileWrite refused;
            refused.failures.append({QStringLiteral("Fehler beim Speichern des ID3v1-Tag"), busy});
            refused.failures.append({QStringLiteral("Fehler beim Speichern des ID3v2-Tag"), busy});
            return refused;
        }
        // The worker works on copies and a shared tag object and touches no member of this object,
        // which may be gone before the write ends.
        return ticked ? writeTickedTags(*tags, path, values, *ticked, pictureFile) : writeAllTags(*tags, path, values);
    }));
}

void EditorSave::fileSaved(const FileWrite& written)
{
    Run& run = *run_;
    const SaveEntry entry = run.entries[run.next];
    if (!written.mp3) {
        emit message(QMessageBox::Warning, QStringLiteral("Fehler beim Lesen des ID3Tag!"),
                     entry.path + QStringLiteral("\n\nist keine kompatible MP3-Datei!"));
    } else {
        // A file with failures keeps its old archive record, and the run goes on with the next
        // file.
        for (const SaveFailure& failure : written.failures)
            emit message(QMessageBox::Critical, failure.title, failure.text);
        if (written.failures.isEmpty()) {
            if (const SaveFailure lost = id3v1LossMessage(entry.path, written.set.id3v1); !lost.text.isEmpty())
                emit message(QMessageBox::Warning, lost.title, lost.text);
            // The record takes what the file holds.
            FieldValues record = run.ticked ? tickedRecordValues(run.values, *run.ticked) : allRecordValues(run.values);
            // Where the write reports a text as held by the file, it replaces the typed one, so
            // that record and tag agree.
            for (size_t i = 0; i < record.text.size(); ++i)
                if (written.set.held.text[i])
                    record.text[i] = written.set.held.text[i];
            // An empty record, as when no ticked field belongs in the archive, needs no open
            // archive.
            if (!record.isEmpty()) {
                QString error = QStringLiteral("Das Musikarchiv ist nicht geöffnet.");
                // The text set above stands when there is no archive to ask. A refused record ends
                // the whole run: this file is written already, the ones after it stay untouched.
                if (!data1_ || !storeArchiveRecord(*data1_, entry.pfad, record, &error)) {
                    end(error);
                    return;
                }
            }
        }
    }
    emit progress(int(++run.next), int(run.entries.size()));
    // No deep recursion over long lists: a file's write ends through the event loop, which calls
    // fileSaved() afresh.
    saveNext();
}

void EditorSave::end(const QString& failure)
{
    // Dropped before the signal, so that running() is already false for whoever hears finished,
    // and a new save can start from there.
    run_.reset();
    emit finished(failure);
}

} // namespace sonavi
