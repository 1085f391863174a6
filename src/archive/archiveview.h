#pragma once
// Data1: the archive's record set over the program-wide current archive query. It holds the record
// numbers of the query's result in order (the keyset) and fetches the records themselves page by
// page when they are shown or read. A refresh reads only the first rows (and, for a narrowed query, the
// count); the count and the full keyset follow from a thread of its own and grow the rows without a
// second reset. A search runs on threads of its own altogether, so that typing never waits for it.
// Record numbers serve as bookmarks. Every change of the current record, or of its values, is
// announced by currentChanged, which keeps the bound labels true.

#include "archive/archivefields.h"
#include "archive/archivequery.h"

#include <QObject>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace sonavi {

class ArchiveDatabase;
class ArchiveTextIndex;

class ArchiveView : public QObject {
    Q_OBJECT
public:
    explicit ArchiveView(ArchiveDatabase& database, QObject* parent = nullptr);
    ~ArchiveView() override;

    ArchiveDatabase& database() const { return database_; }

    // The archive file; used by the next refresh.
    void setDatabaseName(const QString& path) { databaseName_ = path; }
    QString databaseName() const { return databaseName_; }
    // The current archive query; used by the next refresh.
    void setRecordSource(const ArchiveQuery& query) { recordSource_ = query; }
    const ArchiveQuery& recordSource() const { return recordSource_; }

    // Opens the archive file when needed and runs the record source; the first record becomes
    // current. False (and no record set) when the file or the query fails. Cancels a running search.
    // Sort keys that many records lack (added by another program) are filled off this thread meanwhile
    // (sortKeysProgress); once they are, the rows are shown anew in their order (sortKeysFilled).
    bool refresh();
    bool fillingSortKeys() const { return fillGeneration_ != 0; }
    // Runs query as the record source off this thread: the record set stays as it is until the query's
    // first rows exist, then they are shown in one reset (searchShown, the first record current) and
    // the count follows (countKnown). A later search, refresh or close cancels it where it is. When
    // the query cannot run, searchFailed tells why and the record set stays.
    void search(const ArchiveQuery& query);
    bool searching() const { return searchGeneration_ != 0; }
    // Reads every record's texts for the quick search ahead, when they are not at hand or the file changed
    // since, so that the next searches for a plain text look through memory instead of the table.
    void prepareTextSearch();
    bool textSearchReady() const;
    // Closes the archive file; there is no record set until the next refresh.
    void closeDatabase();

    bool hasRecordSet() const { return open_; }
    // The number of records, counted now when it is not yet known; none without a record set ("the
    // count cannot be read").
    std::optional<int> recordCount() const;
    // The rows at hand: the first rows until the count is known, then every record.
    int count() const { return count_; }
    bool countKnown() const { return countKnown_; }
    // Whether the full keyset is at hand (it is being read in the background until then).
    bool keysetLoaded() const { return loaded_; }
    // Waits for the full keyset.
    void waitForKeyset() const;

    // Position: -1 before the first record (BOF), count() after the last (EOF).
    int absolutePosition() const { return hasCurrent() ? position_ : -1; }
    bool hasCurrent() const { return position_ >= 0 && position_ < count(); }
    bool bof() const { return position_ < 0 || count_ == 0; }
    bool eof() const;
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    // Moves by rows from the current record; past either end there is no current record.
    void move(int rows);
    bool setAbsolutePosition(int row);

    // Bookmarks are record numbers; 0 when there is no current record.
    qint64 bookmark() const;
    bool setBookmark(qint64 bookmark);
    qint64 bookmarkAt(int row) const;
    int rowOfBookmark(qint64 bookmark) const;

    // The current record (an invalid one when there is none) and its fields.
    ArchiveRecord current() const;
    QString value(Field field) const;
    // A field of the current record by name, letter case ignored; empty for unknown names.
    QString value(QStringView name) const;
    // The record shown in row; fetched with its neighbours when not yet at hand. The reference holds
    // until the next call.
    const ArchiveRecord& recordAt(int row) const;

    // Looks off this thread for the first record from row firstRow on that matches condition; it becomes
    // current once found, and findEnded tells whether one did (none leaves the current record as it is,
    // and noMatch() true). A later find, search, refresh or close cancels it where it is.
    void find(const ArchiveCondition& condition, int firstRow);
    bool finding() const { return findGeneration_ != 0; }
    bool noMatch() const { return noMatch_; }

    // Edit and update of the current record in one step (fields not set stay as they are).
    bool editCurrent(const FieldValues& values);
    bool setCurrentField(QStringView name, const QString& value);
    // Deletes the current record from Daten; the record after it becomes current (the one before
    // when it was the last).
    bool deleteCurrent();
    // Deletes the record with this bookmark (record number) from Daten, whether the record set holds it
    // or not; a current record after it keeps its place in the rows.
    bool deleteRecord(qint64 bookmark);
    // Deletes the records with these bookmarks from Daten in one go: all of them or none (lastError says
    // why). The record set shows them until the next refresh.
    bool deleteRecords(const QList<qint64>& bookmarks);

    QString lastError() const { return error_; }

signals:
    void aboutToReset();
    void reset();
    // The count came after the first rows: rows first to last join the end.
    void aboutToAppendRows(int first, int last);
    void rowsAppended();
    // The number of records is known: at a refresh that counts, or when it follows the first rows.
    void recordCountKnown(int count);
    // A search's first rows are shown; or it could not run.
    void searchShown();
    void searchFailed(const QString& error);
    // The newest find ended: found tells whether a record matched (it is current then).
    void findEnded(bool found);
    void currentChanged(int row);
    void rowChanged(int row);
    void aboutToRemoveRow(int row);
    void rowRemoved(int row);
    // How far the fill of the missing sort keys is, in percent; and its end, with the number of records.
    void sortKeysProgress(int percent);
    void sortKeysFilled(int records);
    // A refresh opened the archive file at path for reading only (its folder or the file may not be
    // written): the titles show, changes cannot be saved. Once for each such opening.
    void openedReadOnly(const QString& path);

private:
    // A page is read in one go; the first one of an archive whose file is not in memory costs a disk
    // read per record, so it holds little more than a window's rows.
    static constexpr int PageSize = 64;
    static constexpr size_t PagesKept = 96;
    // Rows read at a refresh before the full keyset; a search shows its first rows as soon as they are found.
    static constexpr int HeadRows = 4 * PageSize;
    static constexpr int SearchHeadRows = 2 * PageSize;
    // A filtered query with fewer matches reads its first rows by a scan of the table.
    static constexpr int ScanBelow = 16 * HeadRows;

    struct Read;

    void setPosition(int position);
    void clearRows();
    void dropPages();
    void reloadRow(int row);
    // The record number of row: from the first rows or a page read by its place while the keyset is
    // read, else waits for it.
    qint64 idAt(int row) const;
    ArchiveDatabase& positionReader() const;
    void ensureCount() const;
    // Takes ids as the first rows of the record set: all of them when they are count.
    void takeHead(std::vector<qint64> ids, std::optional<int> count);
    void setKnownCount(int count);
    void takeKeyset(std::optional<std::vector<qint64>> ids, const QString& error);

    // The reads on threads of their own: the first rows of a search, the count and keyset, a find, a search
    // through the texts in memory and the reading of those texts.
    enum class ReadKind { Head, Keyset, Find, Texts, TextIndex, SortKeys };
    // What a find looks for: the matches of match in the keyset (read anew when none is given).
    struct FindRequest {
        ArchiveQuery match;
        std::optional<std::vector<qint64>> keyset;
        int firstRow = 0;
    };
    std::shared_ptr<Read> newRead(ReadKind kind, quint64 generation);
    void startRead(const std::shared_ptr<Read>& read, const QString& path, const ArchiveQuery& query);
    void startRead(ReadKind kind, quint64 generation, const QString& path, const ArchiveQuery& query);
    void startSearchReads(const ArchiveQuery& query);
    // The record numbers a read on the table brings (a find's match goes into read).
    static std::optional<std::vector<qint64>> readIds(ArchiveDatabase& reader, Read& read, const ArchiveQuery& query,
                                                      const std::function<void()>& report);
    void readProgressed(const std::shared_ptr<Read>& read);
    void findProgressed(const std::shared_ptr<Read>& read);
    void textIndexProgressed(const std::shared_ptr<Read>& read);
    void sortKeysProgressed(const std::shared_ptr<Read>& read);
    // Fills the sort keys the file lacks on a connection of its own.
    static void fillSortKeysApart(Read& read, const QString& path, const std::function<void()>& report);
    void searchProgressed(const std::shared_ptr<Read>& read);
    void showSearch(std::vector<qint64> ids, std::optional<int> count);
    void cancelSearch();
    // Stops the reads no longer wanted and forgets those that ended.
    void retireReads();
    // Stops every read and waits for its end.
    void stopReads();
    std::shared_ptr<Read> keysetRead(quint64 generation) const;

    ArchiveDatabase& database_;
    QString databaseName_;
    ArchiveQuery recordSource_ = ArchiveQuery::defaultQuery();
    std::vector<qint64> ids_; // the full keyset once loaded_
    // The row of each record number in ids_, made at the first look after a change of ids_: a walk over many
    // bookmarks costs one pass, not one per bookmark.
    mutable std::unordered_map<qint64, int> rowOfId_;
    int count_ = 0;
    bool countKnown_ = true;
    bool loaded_ = true;
    std::vector<qint64> head_; // the first rows, until loaded_
    // Pages of record numbers read by their place, until loaded_.
    mutable std::unordered_map<int, std::vector<qint64>> idPages_;
    std::vector<std::shared_ptr<Read>> reads_;
    quint64 lastGeneration_ = 0;
    quint64 generation_ = 0;       // of the record set shown
    quint64 searchGeneration_ = 0; // of the search not yet shown; 0: none
    quint64 findGeneration_ = 0;   // of the find not yet ended; 0: none
    quint64 indexGeneration_ = 0;  // of the reading of the texts; 0: none
    quint64 fillGeneration_ = 0;   // of the fill of the sort keys; 0: none
    std::shared_ptr<ArchiveTextIndex> textIndex_;
    mutable std::unique_ptr<ArchiveDatabase> positionReader_;
    ArchiveQuery searchQuery_;
    bool open_ = false;
    int position_ = -1;
    bool noMatch_ = false;
    QString error_;
    QString readOnlyTold_; // the read-only archive that openedReadOnly named last

    struct Page {
        std::vector<ArchiveRecord> records;
        std::list<int>::iterator use;
    };
    mutable std::unordered_map<int, Page> pages_;
    mutable std::list<int> pageUse_; // most recent first
};

} // namespace sonavi
