#pragma once
// Data1: the archive's record set over the program-wide current archive query. It holds the record
// numbers of the query's result in order (the keyset) and fetches the records themselves page by
// page when they are shown or read. A refresh reads only the count and the first rows; the full
// keyset follows from a thread of its own, and whatever needs it before then waits for it. Record numbers serve as bookmarks. Every change of the current
// record, or of its values, is announced by currentChanged, which keeps the bound labels true.

#include "archive/archivefields.h"
#include "archive/archivequery.h"

#include <QObject>
#include <list>
#include <memory>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

namespace sonavi {

class ArchiveDatabase;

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
    // current. False (and no record set) when the file or the query fails.
    bool refresh();
    // Closes the archive file; there is no record set until the next refresh.
    void closeDatabase();

    bool hasRecordSet() const { return open_; }
    // The number of records; none without a record set ("the count cannot be read").
    std::optional<int> recordCount() const;
    int count() const { return count_; }
    // Whether the full keyset is at hand (it is being read in the background until then).
    bool keysetLoaded() const { return loaded_; }
    // Waits for the full keyset.
    void waitForKeyset() const;

    // Position: -1 before the first record (BOF), count() after the last (EOF).
    int absolutePosition() const { return hasCurrent() ? position_ : -1; }
    bool hasCurrent() const { return position_ >= 0 && position_ < count(); }
    bool bof() const { return position_ < 0 || count_ == 0; }
    bool eof() const { return position_ >= count(); }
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

    // Makes the first record of the record set current that matches condition; noMatch() tells
    // whether none did (the current record then stays).
    bool findFirst(const ArchiveCondition& condition);
    // The same from the record after the current one on.
    bool findNext(const ArchiveCondition& condition);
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
    void currentChanged(int row);
    void rowChanged(int row);
    void aboutToRemoveRow(int row);
    void rowRemoved(int row);
    // A refresh opened the archive file at path for reading only (its folder or the file may not be
    // written): the titles show, changes cannot be saved. Once for each such opening.
    void openedReadOnly(const QString& path);

private:
    static constexpr int PageSize = 128;
    static constexpr size_t PagesKept = 48;
    // Rows read at a refresh before the full keyset.
    static constexpr int HeadRows = 2 * PageSize;
    // A filtered query with fewer matches reads its first rows by a scan of the table.
    static constexpr int ScanBelow = 16 * HeadRows;

    void setPosition(int position);
    bool findFrom(const ArchiveCondition& condition, int firstRow);
    void dropPages();
    void reloadRow(int row);
    // The record number of row: from the first or last rows while the keyset is read, else waits for it.
    qint64 idAt(int row) const;
    void startLoading();
    void stopLoading();
    void finishLoading(quint64 generation);

    ArchiveDatabase& database_;
    QString databaseName_;
    ArchiveQuery recordSource_ = ArchiveQuery::defaultQuery();
    std::vector<qint64> ids_; // the full keyset once loaded_
    int count_ = 0;
    bool loaded_ = true;
    std::vector<qint64> head_;         // the first rows, until loaded_
    mutable std::vector<qint64> tail_; // the last rows, read when first needed, until loaded_
    struct Loading;
    std::shared_ptr<Loading> loading_;
    std::thread loader_;
    quint64 generation_ = 0;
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
