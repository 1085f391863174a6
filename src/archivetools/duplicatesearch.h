#pragma once
// One run of the duplicate search over a connection of its own to the archive file: the first pass
// tests (beside the window) that the file of every record exists (records in title order) and lists those whose file is
// missing; when none is, the second pass lists every group of two or more records that the value of a
// record finds (duplicatematch.h), each record once, in the first group that meets it, and a group
// whose last record it lists is followed by a separator row. The window follows the run through a sink.

#include "archivetools/duplicatematch.h"

#include <QString>
#include <functional>

namespace sonavi {

// A row of the result list; a separator row has no record (nr 0) and no texts.
struct DuplicateRow {
    qint64 nr = 0;
    QString pfad;
    QString interpret;
    QString titel;
    QString size; // "0.0 KB"; empty in rows of missing files
    bool separator = false;

    static DuplicateRow separatorRow() { return {0, {}, {}, {}, {}, true}; }
};

class DuplicateSink {
public:
    virtual ~DuplicateSink() = default;
    // The progress text and the width of the bar (0 to ProgressBarFull).
    virtual void showProgress(const QString& text, int barWidth) = 0;
    virtual void addRow(const DuplicateRow& row) = 0;
    // Lets the window answer between two steps; never sleeps.
    virtual void letWindowAnswer() = 0;
    // Whether a cancel has been asked for.
    virtual bool cancelRequested() const = 0;
    // Runs work, which looks at the records' files, beside the window and waits for it while the window answers;
    // false when a cancel ended the wait first (the work then ends on its own: what it uses, it holds itself).
    virtual bool waitBeside(std::function<void()> work) = 0;
};

struct DuplicateOutcome {
    enum class End {
        Empty,        // the archive holds no record
        MissingFiles, // the first pass found missing files and listed them
        Finished,     // the second pass ran (to its end, or until a cancel)
        Failed,       // the archive could not be read
    };
    End end = End::Finished;
    int missing = 0;  // records listed by the first pass
    int listed = 0;   // data rows listed by the second pass
    bool cancelled = false;
    QString error;
};

inline constexpr int ProgressBarFull = 3700;

DuplicateOutcome runDuplicateSearch(const QString& archivePath, DuplicateOption option, DuplicateSink& sink);

// The file's size in KiB with one decimal in the user's number format, no thousands separator: "1234,5 KB".
QString duplicateSizeText(qint64 bytes);
// "Es wurde(n) 1Titel mit falschem Pfad im Musikarchiv gefunden!" and the request to delete them.
QString missingFilesMessage(int missing);
// The note after a finished second pass.
QString duplicatesFoundText(DuplicateOption option, int listed);

} // namespace sonavi
