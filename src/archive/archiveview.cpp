#include "archive/archiveview.h"

#include "archive/archivedatabase.h"
#include "archive/archivetextindex.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace sonavi {

ArchiveView::ArchiveView(ArchiveDatabase& database, QObject* parent)
    : QObject(parent)
    , database_(database)
{
    setObjectName(QStringLiteral("Data1"));
}

struct ArchiveView::Read {
    ReadKind kind = ReadKind::Keyset;
    quint64 generation = 0;
    std::thread thread;
    std::atomic<bool> stop {false};
    std::mutex mutex;
    // Written by the thread under mutex.
    std::optional<int> count;
    std::optional<std::vector<qint64>> ids;
    QString error;
    bool done = false;
    // A find's input and its result: the row of the first match and its record number (row -1: none).
    FindRequest find;
    int foundRow = -1;
    qint64 foundId = 0;
    // A search through the texts in memory: those texts, the folded text it looks for, and whether the file
    // changed since they were read. The reading of the texts: those at hand (if any), then the new ones.
    std::shared_ptr<ArchiveTextIndex> index;
    std::string text;
    bool outdated = false;
    // The fill of the sort keys: how far it is (-1: not begun), what was told of it, and the records then.
    int percent = -1;
    int percentTold = -1;
    int records = 0;
    // Marks of the owning thread: what it took already.
    bool countTaken = false;
    bool taken = false;
};

ArchiveView::~ArchiveView()
{
    stopReads();
}

namespace archiveview {
// The first row from firstRow on whose record is one of matches; -1 when there is none.
int firstMatchingRow(const std::vector<qint64>& ids, std::vector<qint64> matches, int firstRow)
{
    std::sort(matches.begin(), matches.end());
    for (size_t row = static_cast<size_t>(std::max(firstRow, 0)); row < ids.size(); ++row)
        if (std::binary_search(matches.begin(), matches.end(), ids[row]))
            return static_cast<int>(row);
    return -1;
}
} // namespace archiveview

std::shared_ptr<ArchiveView::Read> ArchiveView::newRead(ReadKind kind, quint64 generation)
{
    auto read = std::make_shared<Read>();
    read->kind = kind;
    read->generation = generation;
    return read;
}

void ArchiveView::startRead(ReadKind kind, quint64 generation, const QString& path, const ArchiveQuery& query)
{
    startRead(newRead(kind, generation), path, query);
}

void ArchiveView::startRead(const std::shared_ptr<Read>& read, const QString& path, const ArchiveQuery& query)
{
    // The thread only reports; every change of the record set happens on this one. The view joins every
    // read before it goes, so the reports never outlive it.
    const auto report = [this, read] {
        if (!read->stop)
            QMetaObject::invokeMethod(this, [this, read] { readProgressed(read); }, Qt::QueuedConnection);
    };
    read->thread = std::thread([read, report, path, query] {
        std::optional<std::vector<qint64>> ids;
        QString error;
        if (read->kind == ReadKind::TextIndex) {
            // Texts still true to the file are kept; outdated ones go before the new ones are read, so that the
            // two are never in memory together.
            std::shared_ptr<ArchiveTextIndex> index;
            {
                const std::lock_guard lock(read->mutex);
                index = std::move(read->index);
            }
            if (index && !index->upToDate())
                index.reset();
            if (!index)
                index = ArchiveTextIndex::read(path, read->stop, &error);
            if (index)
                ids.emplace();
            const std::lock_guard lock(read->mutex);
            read->index = std::move(index);
        } else if (read->kind == ReadKind::SortKeys) {
            fillSortKeysApart(*read, path, report);
            const std::lock_guard lock(read->mutex);
            read->done = true;
            report();
            return;
        } else if (read->kind == ReadKind::Texts) {
            // A change since the texts were read leaves the search to the table.
            if (read->index->upToDate())
                ids = read->index->find(read->text, ArchiveTextIndex::fieldsOf(query), read->stop);
            else
                read->outdated = true;
        } else {
            ArchiveDatabase reader;
            if (reader.openReader(path, &read->stop))
                ids = readIds(reader, *read, query, report);
            error = reader.lastError();
        }
        {
            const std::lock_guard lock(read->mutex);
            read->ids = std::move(ids);
            read->error = error;
            read->done = true;
        }
        report();
    });
    reads_.push_back(read);
}

void ArchiveView::fillSortKeysApart(Read& read, const QString& path, const std::function<void()>& report)
{
    ArchiveDatabase writer;
    const auto records = writer.open(path) ? writer.fillMissingSortKeys(read.stop, [&read, &report](int percent) {
        {
            const std::lock_guard lock(read.mutex);
            read.percent = percent;
        }
        report();
    })
                                           : std::nullopt;
    const std::lock_guard lock(read.mutex);
    if (records)
        read.ids.emplace();
    read.records = records.value_or(0);
    read.error = writer.lastError();
}

std::optional<std::vector<qint64>> ArchiveView::readIds(ArchiveDatabase& reader, Read& read, const ArchiveQuery& query,
                                                       const std::function<void()>& report)
{
    if (read.kind == ReadKind::Find) {
        FindRequest& find = read.find;
        if (!find.keyset)
            find.keyset = reader.selectIds(query, false, -1, !query.conditions.isEmpty());
        const auto matches = find.keyset ? reader.selectIds(find.match, false, -1, true) : std::nullopt;
        if (!matches)
            return std::nullopt;
        const int row = archiveview::firstMatchingRow(*find.keyset, *matches, find.firstRow);
        const std::lock_guard lock(read.mutex);
        read.foundRow = row;
        read.foundId = row < 0 ? 0 : (*find.keyset)[static_cast<size_t>(row)];
        return std::vector<qint64>();
    }
    if (read.kind == ReadKind::Head)
        return reader.selectIds(query, false, SearchHeadRows);
    const bool filtered = !query.conditions.isEmpty();
    if (!filtered) {
        // Counting reads far less than the keyset: the rows grow to their number first.
        if (const auto count = reader.countIds(query)) {
            const std::lock_guard lock(read.mutex);
            read.count = count;
        }
        report();
    }
    // A filtered keyset is read by a scan and sorted: no record is visited twice.
    return reader.selectIds(query, false, -1, filtered);
}

std::shared_ptr<ArchiveView::Read> ArchiveView::keysetRead(quint64 generation) const
{
    for (const auto& read : reads_)
        if (read->generation == generation && read->kind == ReadKind::Keyset)
            return read;
    return nullptr;
}

void ArchiveView::retireReads()
{
    for (auto it = reads_.begin(); it != reads_.end();) {
        Read& read = **it;
        const bool wanted = read.generation == generation_ || (searchGeneration_ != 0 && read.generation == searchGeneration_)
                            || (fillGeneration_ != 0 && read.generation == fillGeneration_)
                            || (findGeneration_ != 0 && read.generation == findGeneration_)
                            || (indexGeneration_ != 0 && read.generation == indexGeneration_);
        if (!wanted)
            read.stop = true;
        bool done = false;
        {
            const std::lock_guard lock(read.mutex);
            done = read.done;
        }
        // A read that ended is forgotten once nobody wants what it brought.
        if (done && (!wanted || read.taken)) {
            if (read.thread.joinable())
                read.thread.join();
            it = reads_.erase(it);
        } else {
            ++it;
        }
    }
}

void ArchiveView::stopReads()
{
    for (const auto& read : reads_)
        read->stop = true;
    for (const auto& read : reads_)
        if (read->thread.joinable())
            read->thread.join();
    reads_.clear();
}

void ArchiveView::readProgressed(const std::shared_ptr<Read>& read)
{
    if (read->kind == ReadKind::Find) {
        findProgressed(read);
        return;
    }
    if (read->kind == ReadKind::TextIndex) {
        textIndexProgressed(read);
        return;
    }
    if (read->kind == ReadKind::SortKeys) {
        sortKeysProgressed(read);
        return;
    }
    if (searchGeneration_ != 0 && read->generation == searchGeneration_) {
        searchProgressed(read);
        return;
    }
    if (read->generation == generation_ && read->kind == ReadKind::Keyset && !read->taken) {
        std::optional<int> count;
        bool done = false;
        {
            const std::lock_guard lock(read->mutex);
            if (!read->countTaken && read->count) {
                count = read->count;
                read->countTaken = true;
            }
            done = read->done;
        }
        if (count)
            setKnownCount(*count);
        if (done) {
            if (read->thread.joinable())
                read->thread.join();
            read->taken = true;
            takeKeyset(std::move(read->ids), read->error);
        }
    }
    retireReads();
}

void ArchiveView::searchProgressed(const std::shared_ptr<Read>& read)
{
    {
        // A count before the first rows waits for them in the read.
        const std::lock_guard lock(read->mutex);
        if (!read->done || read->taken)
            return;
    }
    if (read->thread.joinable())
        read->thread.join();
    read->taken = true;
    if (read->outdated) {
        // The file changed since its texts were read: this search goes to the table, the texts are read anew.
        textIndex_.reset();
        prepareTextSearch();
        startSearchReads(searchQuery_);
        retireReads();
        return;
    }
    if (!read->ids) {
        error_ = read->error;
        cancelSearch();
        emit searchFailed(error_);
        return;
    }
    // The first rows, or the whole result when the scan was there first.
    std::optional<int> count;
    if (read->kind != ReadKind::Head || static_cast<int>(read->ids->size()) < SearchHeadRows)
        count = static_cast<int>(read->ids->size());
    showSearch(std::move(*read->ids), count);
}

void ArchiveView::showSearch(std::vector<qint64> ids, std::optional<int> count)
{
    emit aboutToReset();
    clearRows();
    generation_ = searchGeneration_;
    searchGeneration_ = 0;
    findGeneration_ = 0; // its rows are gone
    recordSource_ = searchQuery_;
    open_ = true;
    error_.clear();
    position_ = 0;
    noMatch_ = false;
    takeHead(std::move(ids), count);
    emit reset();
    emit currentChanged(absolutePosition());
    emit searchShown();
    if (countKnown_)
        emit recordCountKnown(count_);
    // The other read of the search is over: the walk for the first rows is not wanted after the scan
    // brought them all, and the keyset read not when the first rows were all.
    for (const auto& read : reads_) {
        if (read->generation == generation_ && read->kind == ReadKind::Head && !read->taken) {
            read->stop = true;
            read->taken = true;
        }
    }
    if (const auto read = keysetRead(generation_)) {
        if (loaded_) {
            read->stop = true;
            read->taken = true;
        } else
            readProgressed(read);
    }
    retireReads();
}

void ArchiveView::search(const ArchiveQuery& query)
{
    cancelSearch();
    if (!(databaseName_.isEmpty() ? database_.isOpen() : database_.open(databaseName_))) {
        error_ = database_.lastError();
        emit searchFailed(error_);
        return;
    }
    searchGeneration_ = ++lastGeneration_;
    searchQuery_ = query;
    if (auto text = ArchiveTextIndex::plainText(query)) {
        if (textSearchReady()) {
            auto read = newRead(ReadKind::Texts, searchGeneration_);
            read->index = textIndex_;
            read->text = std::move(*text);
            startRead(read, database_.path(), query);
            return;
        }
        prepareTextSearch(); // for the keys to come
    }
    startSearchReads(query);
}

void ArchiveView::startSearchReads(const ArchiveQuery& query)
{
    // Both at once: the walk of the order index finds the first rows of a frequent text soon, the scan
    // the whole result of a rare one sooner than the walk would.
    startRead(ReadKind::Head, searchGeneration_, database_.path(), query);
    startRead(ReadKind::Keyset, searchGeneration_, database_.path(), query);
}

bool ArchiveView::textSearchReady() const
{
    return textIndex_ && textIndex_->path() == database_.path();
}

void ArchiveView::prepareTextSearch()
{
    if (indexGeneration_ != 0 || !database_.isOpen())
        return;
    indexGeneration_ = ++lastGeneration_;
    auto read = newRead(ReadKind::TextIndex, indexGeneration_);
    // Lent to the read, which hands them back when they are still true; searches go to the table meanwhile.
    if (textSearchReady())
        read->index = std::move(textIndex_);
    startRead(read, database_.path(), {});
}

void ArchiveView::textIndexProgressed(const std::shared_ptr<Read>& read)
{
    {
        const std::lock_guard lock(read->mutex);
        if (!read->done || read->generation != indexGeneration_)
            return;
    }
    if (read->thread.joinable())
        read->thread.join();
    read->taken = true;
    indexGeneration_ = 0;
    // Texts of a file closed meanwhile are not kept.
    if (read->index && read->index->path() == database_.path())
        textIndex_ = read->index;
    retireReads();
}

void ArchiveView::sortKeysProgressed(const std::shared_ptr<Read>& read)
{
    if (read->generation != fillGeneration_) {
        retireReads();
        return;
    }
    int percent = -1;
    bool done = false;
    {
        const std::lock_guard lock(read->mutex);
        done = read->done;
        if (read->percent > read->percentTold) {
            percent = read->percent;
            read->percentTold = percent;
        }
    }
    // The last step's progress too, when the end came with it.
    if (percent >= 0)
        emit sortKeysProgress(percent);
    if (!done)
        return;
    if (read->thread.joinable())
        read->thread.join();
    read->taken = true;
    fillGeneration_ = 0;
    retireReads();
    if (!read->ids) {
        // Left for the next refresh; meanwhile records read still sort first.
        error_ = read->error;
        return;
    }
    database_.setSortKeysFilled();
    emit sortKeysFilled(read->records);
    // The rows shown were read in the order of the keys then: they are read anew, a search off this thread.
    if (!open_ || searching())
        return;
    if (recordSource_.conditions.isEmpty())
        refresh();
    else
        search(recordSource_);
}

void ArchiveView::cancelSearch()
{
    searchGeneration_ = 0;
    findGeneration_ = 0;
    retireReads();
}

bool ArchiveView::refresh()
{
    emit aboutToReset();
    cancelSearch();
    clearRows();
    open_ = false;
    generation_ = ++lastGeneration_;
    bool ok = databaseName_.isEmpty() ? database_.isOpen() : database_.open(databaseName_);
    if (!textSearchReady())
        textIndex_.reset(); // the texts of another file
    if (ok) {
        std::optional<int> total;
        std::optional<std::vector<qint64>> head;
        if (recordSource_.conditions.isEmpty()) {
            // Every record: the first rows by the order index at once, the count follows.
            head = database_.selectIds(recordSource_, false, HeadRows);
        } else {
            total = database_.countIds(recordSource_);
            if (total && *total == 0)
                head.emplace();
            else if (total) // few matches: a walk of the order index would visit nearly every record for them
                head = database_.selectIds(recordSource_, false, HeadRows, *total < ScanBelow);
        }
        ok = head.has_value();
        if (ok && database_.sortKeysMissing() && fillGeneration_ == 0) {
            fillGeneration_ = ++lastGeneration_;
            startRead(ReadKind::SortKeys, fillGeneration_, database_.path(), {});
        }
        if (ok) {
            open_ = true;
            if (!total && static_cast<int>(head->size()) < HeadRows)
                total = static_cast<int>(head->size());
            takeHead(std::move(*head), total);
            if (!loaded_)
                startRead(ReadKind::Keyset, generation_, database_.path(), recordSource_);
        }
    }
    error_ = ok ? QString() : database_.lastError();
    position_ = 0;
    noMatch_ = false;
    emit reset();
    emit currentChanged(absolutePosition());
    if (open_ && countKnown_)
        emit recordCountKnown(count_);
    const QString readOnly = database_.isReadOnly() ? database_.path() : QString();
    if (readOnly != readOnlyTold_) {
        readOnlyTold_ = readOnly;
        if (!readOnly.isEmpty())
            emit openedReadOnly(readOnly);
    }
    return ok;
}

void ArchiveView::takeHead(std::vector<qint64> ids, std::optional<int> count)
{
    if (count && static_cast<int>(ids.size()) >= *count) {
        ids_ = std::move(ids);
        rowOfId_.clear();
        count_ = static_cast<int>(ids_.size());
        countKnown_ = true;
        loaded_ = true;
        return;
    }
    head_ = std::move(ids);
    count_ = count.value_or(static_cast<int>(head_.size()));
    countKnown_ = count.has_value();
    loaded_ = false;
}

void ArchiveView::setKnownCount(int count)
{
    if (countKnown_)
        return;
    countKnown_ = true;
    if (count > count_) {
        emit aboutToAppendRows(count_, count - 1);
        count_ = count;
        emit rowsAppended();
    } else if (count < count_) {
        // Records went between the first rows and the count.
        emit aboutToReset();
        head_.resize(static_cast<size_t>(count));
        count_ = count;
        dropPages();
        position_ = std::clamp(position_, 0, count_);
        emit reset();
        emit currentChanged(absolutePosition());
    }
    emit recordCountKnown(count_);
}

void ArchiveView::takeKeyset(std::optional<std::vector<qint64>> ids, const QString& error)
{
    if (ids && !countKnown_ && static_cast<int>(ids->size()) >= count_)
        setKnownCount(static_cast<int>(ids->size()));
    loaded_ = true;
    head_.clear();
    idPages_.clear();
    if (ids && static_cast<int>(ids->size()) == count_ && countKnown_) {
        ids_ = std::move(*ids);
        rowOfId_.clear();
        return;
    }
    // The archive changed between the count and the full read (or the read failed): show what was read.
    if (!ids)
        error_ = error;
    const bool told = countKnown_;
    emit aboutToReset();
    ids_ = ids ? std::move(*ids) : std::vector<qint64>();
    rowOfId_.clear();
    count_ = static_cast<int>(ids_.size());
    countKnown_ = true;
    dropPages();
    position_ = std::clamp(position_, 0, count_);
    emit reset();
    emit currentChanged(absolutePosition());
    if (!told)
        emit recordCountKnown(count_);
}

void ArchiveView::waitForKeyset() const
{
    if (loaded_)
        return;
    auto* self = const_cast<ArchiveView*>(this);
    if (const auto read = keysetRead(generation_)) {
        if (read->thread.joinable())
            read->thread.join();
        self->readProgressed(read);
    }
    if (!loaded_) // no read under way: read here
        self->takeKeyset(database_.selectIds(recordSource_, false, -1, !recordSource_.conditions.isEmpty()),
                         database_.lastError());
}

void ArchiveView::ensureCount() const
{
    if (!open_ || countKnown_)
        return;
    auto* self = const_cast<ArchiveView*>(this);
    if (const auto total = database_.countIds(recordSource_))
        self->setKnownCount(*total);
    else
        waitForKeyset();
}

qint64 ArchiveView::idAt(int row) const
{
    if (row >= count_)
        ensureCount();
    if (row < 0 || row >= count_)
        return 0;
    if (loaded_)
        return ids_[static_cast<size_t>(row)];
    if (row < static_cast<int>(head_.size()))
        return head_[static_cast<size_t>(row)];
    // Past the first rows (the count is known then): the page of every record is read by its place in
    // the order index, from the end in the later half. A narrowed query waits for its keyset instead.
    if (recordSource_.conditions.isEmpty()) {
        const int page = row / PageSize;
        auto it = idPages_.find(page);
        if (it == idPages_.end()) {
            const int first = page * PageSize;
            const int length = std::min(PageSize, count_ - first);
            const bool fromEnd = first > count_ / 2;
            auto ids = positionReader().selectIds(recordSource_, fromEnd, length, false,
                                           fromEnd ? count_ - first - length : first);
            if (ids && static_cast<int>(ids->size()) == length) {
                if (fromEnd)
                    std::reverse(ids->begin(), ids->end());
                it = idPages_.emplace(page, std::move(*ids)).first;
            }
        }
        if (it != idPages_.end())
            return it->second[static_cast<size_t>(row % PageSize)];
    }
    waitForKeyset();
    return row < count_ ? ids_[static_cast<size_t>(row)] : 0;
}

ArchiveDatabase& ArchiveView::positionReader() const
{
    // A mapped reader: a place deep in the order index is found by walking it from one end.
    if (!positionReader_ || positionReader_->path() != database_.path()) {
        positionReader_ = std::make_unique<ArchiveDatabase>();
        if (!positionReader_->openReader(database_.path(), nullptr, ArchiveDatabase::Pages::Mapped))
            return database_;
    }
    return *positionReader_;
}

void ArchiveView::clearRows()
{
    ids_.clear();
    rowOfId_.clear();
    head_.clear();
    idPages_.clear();
    count_ = 0;
    countKnown_ = true;
    loaded_ = true;
    dropPages();
}

void ArchiveView::closeDatabase()
{
    emit aboutToReset();
    // The file may go next: no read of it stays open.
    searchGeneration_ = 0;
    findGeneration_ = 0;
    indexGeneration_ = 0;
    fillGeneration_ = 0;
    generation_ = ++lastGeneration_;
    stopReads();
    textIndex_.reset();
    positionReader_.reset();
    clearRows();
    open_ = false;
    position_ = 0;
    database_.close();
    emit reset();
    emit currentChanged(-1);
}

std::optional<int> ArchiveView::recordCount() const
{
    if (!open_)
        return std::nullopt;
    ensureCount();
    return count();
}

bool ArchiveView::eof() const
{
    if (position_ >= count_)
        ensureCount();
    return position_ >= count_;
}

void ArchiveView::setPosition(int position)
{
    position = std::clamp(position, -1, count());
    if (position == position_)
        return;
    const bool had = hasCurrent();
    position_ = position;
    if (had || hasCurrent())
        emit currentChanged(absolutePosition());
}

void ArchiveView::moveFirst()
{
    setPosition(0);
}

void ArchiveView::moveLast()
{
    ensureCount();
    setPosition(count_ == 0 ? 0 : count_ - 1);
}

void ArchiveView::moveNext()
{
    move(1);
}

void ArchiveView::movePrevious()
{
    move(-1);
}

void ArchiveView::move(int rows)
{
    if (position_ + rows >= count_)
        ensureCount();
    setPosition(position_ + rows);
}

bool ArchiveView::setAbsolutePosition(int row)
{
    if (row >= count_)
        ensureCount();
    if (row < 0 || row >= count())
        return false;
    setPosition(row);
    return true;
}

qint64 ArchiveView::bookmark() const
{
    return hasCurrent() ? idAt(position_) : 0;
}

bool ArchiveView::setBookmark(qint64 bookmark)
{
    return setAbsolutePosition(rowOfBookmark(bookmark));
}

qint64 ArchiveView::bookmarkAt(int row) const
{
    return idAt(row);
}

int ArchiveView::rowOfBookmark(qint64 bookmark) const
{
    waitForKeyset();
    if (rowOfId_.empty() && !ids_.empty()) {
        rowOfId_.reserve(ids_.size());
        // The first row of a number wins, as a walk from the top finds it.
        for (size_t row = ids_.size(); row-- > 0;)
            rowOfId_[ids_[row]] = static_cast<int>(row);
    }
    const auto it = rowOfId_.find(bookmark);
    return it == rowOfId_.end() ? -1 : it->second;
}

ArchiveRecord ArchiveView::current() const
{
    return hasCurrent() ? recordAt(position_) : ArchiveRecord();
}

QString ArchiveView::value(Field field) const
{
    return current().value(field);
}

QString ArchiveView::value(QStringView name) const
{
    const auto field = fieldByName(name);
    return field ? value(*field) : QString();
}

const ArchiveRecord& ArchiveView::recordAt(int row) const
{
    static const ArchiveRecord none;
    if (row >= count_)
        ensureCount();
    if (row < 0 || row >= count())
        return none;
    const int pageNumber = row / PageSize;
    auto it = pages_.find(pageNumber);
    if (it == pages_.end()) {
        const int first = pageNumber * PageSize;
        const int length = std::min(PageSize, count_ - first);
        std::vector<qint64> ids(static_cast<size_t>(length));
        for (int i = length - 1; i >= 0; --i)
            ids[static_cast<size_t>(i)] = idAt(first + i);
        if (row >= count_) // the full keyset came and had fewer records
            return none;
        Page page;
        page.records = database_.records(ids);
        pageUse_.push_front(pageNumber);
        page.use = pageUse_.begin();
        it = pages_.emplace(pageNumber, std::move(page)).first;
        while (pages_.size() > PagesKept) {
            pages_.erase(pageUse_.back());
            pageUse_.pop_back();
        }
    } else if (it->second.use != pageUse_.begin()) {
        pageUse_.splice(pageUse_.begin(), pageUse_, it->second.use);
    }
    return it->second.records[static_cast<size_t>(row % PageSize)];
}

void ArchiveView::dropPages()
{
    pages_.clear();
    pageUse_.clear();
}

void ArchiveView::reloadRow(int row)
{
    const auto it = pages_.find(row / PageSize);
    if (it != pages_.end())
        it->second.records[static_cast<size_t>(row % PageSize)] = database_.record(idAt(row));
}

void ArchiveView::find(const ArchiveCondition& condition, int firstRow)
{
    findGeneration_ = 0;
    noMatch_ = true;
    if (!open_) {
        retireReads();
        emit findEnded(false);
        return;
    }
    findGeneration_ = ++lastGeneration_;
    FindRequest request;
    request.match.where(condition);
    request.firstRow = firstRow;
    // The rows as they are shown; a keyset still being read is read by the find as well.
    if (loaded_)
        request.keyset = ids_;
    auto read = newRead(ReadKind::Find, findGeneration_);
    read->find = std::move(request);
    startRead(read, database_.path(), recordSource_);
    retireReads();
}

void ArchiveView::findProgressed(const std::shared_ptr<Read>& read)
{
    if (findGeneration_ == 0 || read->generation != findGeneration_) {
        retireReads();
        return;
    }
    int row = -1;
    qint64 id = 0;
    bool failed = false;
    {
        const std::lock_guard lock(read->mutex);
        if (!read->done)
            return;
        failed = !read->ids;
        row = read->foundRow;
        id = read->foundId;
        if (failed)
            error_ = read->error;
    }
    read->taken = true;
    findGeneration_ = 0;
    retireReads();
    // A record deleted meanwhile moved the rows: the match is found again by its number.
    if (row >= 0 && idAt(row) != id)
        row = rowOfBookmark(id);
    noMatch_ = row < 0;
    if (row >= 0)
        setPosition(row);
    emit findEnded(row >= 0);
}

bool ArchiveView::editCurrent(const FieldValues& values)
{
    if (!hasCurrent()) {
        error_ = QStringLiteral("Kein aktueller Datensatz");
        return false;
    }
    if (!database_.update(bookmark(), values)) {
        error_ = database_.lastError();
        return false;
    }
    reloadRow(position_);
    emit rowChanged(position_);
    emit currentChanged(position_);
    return true;
}

bool ArchiveView::setCurrentField(QStringView name, const QString& value)
{
    const auto field = fieldByName(name);
    if (!field || *field == Field::Nr) {
        error_ = QStringLiteral("Unbekanntes Feld: %1").arg(name);
        return false;
    }
    FieldValues values;
    values.set(*field, value);
    return editCurrent(values);
}

bool ArchiveView::deleteCurrent()
{
    waitForKeyset();
    if (!hasCurrent()) {
        error_ = QStringLiteral("Kein aktueller Datensatz");
        return false;
    }
    return deleteRecord(bookmark());
}

bool ArchiveView::deleteRecords(const QList<qint64>& bookmarks)
{
    const std::vector<qint64> ids(bookmarks.begin(), bookmarks.end());
    if (database_.removeAll(ids))
        return true;
    error_ = database_.lastError();
    return false;
}

bool ArchiveView::deleteRecord(qint64 bookmark)
{
    if (!database_.remove(bookmark)) {
        error_ = database_.lastError();
        return false;
    }
    const int row = rowOfBookmark(bookmark);
    if (row < 0)
        return true;
    const bool wasCurrent = row == position_;
    emit aboutToRemoveRow(row);
    ids_.erase(ids_.begin() + row);
    rowOfId_.clear();
    count_ = static_cast<int>(ids_.size());
    dropPages();
    if (wasCurrent)
        position_ = ids_.empty() ? 0 : std::min(row, count() - 1);
    else if (row < position_)
        --position_;
    emit rowRemoved(row);
    emit currentChanged(absolutePosition());
    return true;
}

} // namespace sonavi
