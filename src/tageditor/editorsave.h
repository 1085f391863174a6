#pragma once
// One run of "Tag schreiben" with a state of its own: the files to save, the tag object their saves work
// with and how far it got. Each file is saved beside the window; the decks that hold it let go of it first and
// take it again after, and its archive record follows the file. The editor and the program's quit wait on it.

#include "tageditor/tagwrite.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

namespace sonavi {

class ArchiveView;
class DeckSet;
class clsAudioGenie;

// An entry of the editor's list: the file and the archive Pfad of the record it came from.
struct SaveEntry {
    QString path;
    QString pfad;
};

class EditorSave : public QObject {
    Q_OBJECT
public:
    EditorSave(DeckSet* decks, ArchiveView* data1, QObject* parent = nullptr);
    ~EditorSave() override;

    // Every field into the entry's file with the pending tag of tags (which holds what the cover operations
    // put there), and into its record.
    void saveAll(std::shared_ptr<clsAudioGenie> tags, const SaveEntry& entry, const TagEditorValues& values);
    // The ticked fields into each entry's file and record, one after another; mayWrite is asked as each is
    // reached.
    void saveTicked(std::shared_ptr<clsAudioGenie> tags, const QList<SaveEntry>& entries,
                    const TagEditorValues& values, const TickedFields& ticked, const QString& pictureFile);

    bool running() const { return run_ != nullptr; }
    // Lets events run until the running save has ended, or an announced one has ended or been withdrawn; at once
    // when none runs or is announced.
    void waitForEnd();
    // A save is on its way: the window looks at its files first. The save's start takes the announcement up.
    void announce() { announced_ = true; }
    // The announced save does not come: nothing is written.
    void withdraw();

    // Asked before each file of saveTicked; a file it refuses is passed over. None: every file is saved.
    std::function<bool(const QString& path)> mayWrite;

signals:
    // Entry k of n is done (saved, refused or passed over).
    void progress(int k, int n);
    // Something the user must learn about a file: a QMessageBox icon, a title and a text.
    void message(int icon, const QString& title, const QString& text);
    // The save ended: after its last entry, or early when the archive refused a record (failure says why).
    void finished(const QString& failure);
    // An announced save was withdrawn.
    void withdrawn();

private:
    struct Run;
    void start(std::unique_ptr<Run> run);
    void saveNext();
    void fileSaved(const FileWrite& written);
    void end(const QString& failure);

    QPointer<DeckSet> decks_;
    QPointer<ArchiveView> data1_;
    std::unique_ptr<Run> run_;
    bool announced_ = false;
};

} // namespace sonavi
