#pragma once
// The title import without its window: the tags of one file merged into an archive record, and a run
// that adds files to the archive at ArchivPfad, opened once for the run, in transactions of a few
// thousand records or a second's worth, whichever comes first.

#include "archive/archivedatabases.h"

#include <QHash>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace sonavi {

class ArchiveDatabase;
class clsAudioGenie;

// What the tag library reports of one file, before the merge. An Ogg Vorbis file fills the ID3v2 texts
// and the ID3v1 comment from its Vorbis comment.
struct ImportTags {
    QString v1Title, v1Artist, v1Album, v1Genre, v1Track, v1Year, v1Comment;
    QString v2Title, v2Artist, v2Album, v2Year, v2Genre, v2Track, v2Bpm;
    QString rating; // titleRating
    double duration = 0; // seconds
};

// The tags of the library's current file, analysed as format (AUDIOAnalyzeFile's code).
ImportTags readImportTags(clsAudioGenie& tags, qint16 format);

// The record of the file at path as the tag library reads it, cut to the field widths; none, with the
// library's reason, for a file it does not take. Each thread needs a binding of its own.
struct ReadTitle {
    std::optional<ImportedTitle> title;
    QString error;
};
ReadTitle readTitle(clsAudioGenie& tags, const QString& path);

// "mm:ss": whole seconds (halves to the even neighbour), minutes of at least two digits.
QString durationText(double seconds);

// The record of the file at path: the longer of the ID3v1 and ID3v2 texts (ID3v2 when equally long),
// the ID3v2 track unless it is "00", the path as title of last resort. Texts are not yet cut.
ImportedTitle mergeImportTags(const ImportTags& tags, const QString& path);

// Counts of one run. processed counts every selected row handled; each of them is added, present or
// failed (refused, unreadable, or its duplicate test or insert failed).
struct ImportCounts {
    int selected = 0;
    int processed = 0;
    int present = 0;
    int failed = 0;
    int added() const { return processed - present - failed; }
};

// Label3 during and after a run: "x von n Songs hinzugefügt, p Titel waren bereits vorhanden", where x
// leaves out the files that were not taken; their own count follows when there are any.
QString importSummary(const ImportCounts& counts);

enum class ImportOutcome { Added, Present, Failed };

// A file that a run did not take, and why.
struct RefusedFile {
    QString path;
    QString reason;
};

class TitleImport {
public:
    // A run over selected rows into archive, which is opened at archivePath here, batchSize records to a
    // transaction; the tag binding is replaced by a fresh one.
    TitleImport(ArchiveDatabase& archive, const QString& archivePath, int selected, int batchSize = BatchSize);
    ~TitleImport(); // commits what is still pending
    TitleImport(const TitleImport&) = delete;
    TitleImport& operator=(const TitleImport&) = delete;

    // The paths the run will test, in this order (empty ones are passed by): the archive is asked about a
    // few hundred of them at a time instead of one by one. A path not among them is tested alone.
    void expect(std::vector<QString> paths);

    // Counts path as processed and tests it: true when it is new to the archive. A path already there
    // counts as present; a path too long for its field, or a failed test, counts as failed (never as
    // present).
    bool testPath(const QString& path);
    // Analyses the file whose path passed testPath and appends its record; a file the tag library does
    // not take, or whose insert fails, counts as failed.
    ImportOutcome addFile(const QString& path);
    // addFile with the file read already (readTitle, on another thread perhaps).
    ImportOutcome addRead(const QString& path, const ReadTitle& read);
    // testPath and addFile in one step.
    ImportOutcome importFile(const QString& path);
    // Counts path as processed and failed for reason, untested (a file that can't be opened by its name).
    ImportOutcome refuse(const QString& path, const QString& reason);

    // Commits the records appended so far.
    void finish();

    const ImportCounts& counts() const { return counts_; }
    // The failed files, in the order they failed; a failed commit adds the files of its transaction.
    const std::vector<RefusedFile>& refused() const { return refused_; }
    QString lastError() const { return error_; }

    // Records per transaction. Each commit writes every page it changed, and the order index spreads a
    // batch over most of its pages: a few long transactions write far less than many short ones.
    static constexpr int BatchSize = 5000;
    // A transaction is committed at the latest after this time, whatever its size.
    static constexpr int CommitAfterMs = 1000;

private:
    // The outcome when path is done with its test, none when it is new to the archive.
    std::optional<ImportOutcome> checkPath(const QString& path);
    ImportOutcome failed(const QString& path, const QString& error);
    // Commits the open transaction when it has run for CommitAfterMs.
    void commitIfDue();
    // Whether a record has path; none when the test fails.
    std::optional<bool> present(const QString& path);
    // Asks the archive about path and the expected paths after it.
    void lookUp(const QString& path);

    ArchiveDatabase& archive_;
    int batchSize_;
    bool opened_; // a failed open fails every file with the open's error
    QString openError_;
    std::shared_ptr<clsAudioGenie> tags_;
    ImportCounts counts_;
    std::vector<QString> pending_; // appended since the last commit
    bool batchOpen_ = false;
    qint64 batchStartedMs_ = 0;
    QString error_;
    std::vector<RefusedFile> refused_;
    std::vector<QString> expected_;
    size_t expectedAt_ = 0; // where the next look-up starts to search for its path
    // The paths asked about last, and whether the archive has them: records added since count as there.
    // Forgotten at each commit, so that the answers are never older than the transaction.
    QHash<QString, bool> known_;
};

} // namespace sonavi
