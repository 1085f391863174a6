#include "archive/archiveview.h"

#include "archive/archivedatabase.h"

#include <unordered_set>

namespace sonavi {

ArchiveView::ArchiveView(ArchiveDatabase& database, QObject* parent)
    : QObject(parent)
    , database_(database)
{
    setObjectName(QStringLiteral("Data1"));
}

struct ArchiveView::Loading {
    std::optional<std::vector<qint64>> ids;
    QString error;
    std::atomic<bool> stop {false};
};

ArchiveView::~ArchiveView()
{
    stopLoading();
}

bool ArchiveView::refresh()
{
    emit aboutToReset();
    stopLoading();
    ids_.clear();
    head_.clear();
    tail_.clear();
    count_ = 0;
    loaded_ = true;
    dropPages();
    open_ = false;
    bool ok = databaseName_.isEmpty() ? database_.isOpen() : database_.open(databaseName_);
    if (ok) {
        const auto total = database_.countIds(recordSource_);
        std::optional<std::vector<qint64>> head;
        if (total && *total == 0)
            head.emplace();
        else if (total) // few matches: a walk of the order index would visit nearly every record for them
            head = database_.selectIds(recordSource_, false, HeadRows,
                                       !recordSource_.conditions.isEmpty() && *total < ScanBelow);
        if (head && total) {
            open_ = true;
            if (static_cast<int>(head->size()) >= *total) {
                ids_ = std::move(*head);
                count_ = static_cast<int>(ids_.size());
            } else {
                head_ = std::move(*head);
                count_ = *total;
                startLoading();
            }
        } else {
            ok = false;
        }
    }
    error_ = ok ? QString() : database_.lastError();
    position_ = 0;
    noMatch_ = false;
    emit reset();
    emit currentChanged(absolutePosition());
    const QString readOnly = database_.isReadOnly() ? database_.path() : QString();
    if (readOnly != readOnlyTold_) {
        readOnlyTold_ = readOnly;
        if (!readOnly.isEmpty())
            emit openedReadOnly(readOnly);
    }
    return ok;
}

void ArchiveView::startLoading()
{
    loaded_ = false;
    loading_ = std::make_shared<Loading>();
    const quint64 generation = ++generation_;
    loader_ = std::thread([this, loading = loading_, path = database_.path(), query = recordSource_, generation] {
        // A filtered keyset is read by a scan and sorted: no record is visited twice.
        loading->ids = ArchiveDatabase::selectIdsApart(path, query, &loading->error, &loading->stop,
                                                       !query.conditions.isEmpty());
        QMetaObject::invokeMethod(this, [this, generation] { finishLoading(generation); }, Qt::QueuedConnection);
    });
}

void ArchiveView::stopLoading()
{
    // A new query or the end: the old keyset is no longer wanted, so its read stops where it is.
    if (loading_)
        loading_->stop = true;
    if (loader_.joinable())
        loader_.join();
    loading_.reset();
    ++generation_;
}

void ArchiveView::finishLoading(quint64 generation)
{
    if (generation != generation_ || !loading_)
        return;
    if (loader_.joinable())
        loader_.join();
    const std::shared_ptr<Loading> loading = std::move(loading_);
    loaded_ = true;
    head_.clear();
    tail_.clear();
    if (loading->ids && static_cast<int>(loading->ids->size()) == count_) {
        ids_ = std::move(*loading->ids);
        return;
    }
    // The archive changed between the count and the full read (or the read failed): show what was read.
    if (!loading->ids)
        error_ = loading->error;
    emit aboutToReset();
    ids_ = loading->ids ? std::move(*loading->ids) : std::vector<qint64>();
    count_ = static_cast<int>(ids_.size());
    dropPages();
    position_ = std::clamp(position_, 0, count_);
    emit reset();
    emit currentChanged(absolutePosition());
}

void ArchiveView::waitForKeyset() const
{
    if (!loaded_)
        const_cast<ArchiveView*>(this)->finishLoading(generation_);
}

qint64 ArchiveView::idAt(int row) const
{
    if (row < 0 || row >= count_)
        return 0;
    if (loaded_)
        return ids_[static_cast<size_t>(row)];
    if (row < static_cast<int>(head_.size()))
        return head_[static_cast<size_t>(row)];
    // The last rows (the page of the last record and the one before it) come from the reversed query.
    const int tailStart = std::max(0, ((count_ - 1) / PageSize - 1) * PageSize);
    if (row >= tailStart) {
        if (tail_.empty()) {
            if (auto tail = database_.selectIds(recordSource_, true, count_ - tailStart))
                tail_.assign(tail->rbegin(), tail->rend());
        }
        const int first = count_ - static_cast<int>(tail_.size());
        if (row >= first)
            return tail_[static_cast<size_t>(row - first)];
    }
    waitForKeyset();
    return row < count_ ? ids_[static_cast<size_t>(row)] : 0;
}

void ArchiveView::closeDatabase()
{
    emit aboutToReset();
    stopLoading();
    ids_.clear();
    head_.clear();
    tail_.clear();
    count_ = 0;
    loaded_ = true;
    dropPages();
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
    return count();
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
    setPosition(position_ + rows);
}

bool ArchiveView::setAbsolutePosition(int row)
{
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
    const auto it = std::find(ids_.begin(), ids_.end(), bookmark);
    return it == ids_.end() ? -1 : static_cast<int>(it - ids_.begin());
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

bool ArchiveView::findFirst(const ArchiveCondition& condition)
{
    return findFrom(condition, 0);
}

bool ArchiveView::findNext(const ArchiveCondition& condition)
{
    return findFrom(condition, position_ + 1);
}

bool ArchiveView::findFrom(const ArchiveCondition& condition, int firstRow)
{
    noMatch_ = true;
    if (!open_)
        return false;
    ArchiveQuery match;
    match.where(condition);
    const auto found = database_.selectIds(match);
    if (!found) {
        error_ = database_.lastError();
        return false;
    }
    waitForKeyset();
    const std::unordered_set<qint64> matching(found->begin(), found->end());
    for (size_t row = static_cast<size_t>(std::max(firstRow, 0)); row < ids_.size(); ++row) {
        if (matching.count(ids_[row])) {
            noMatch_ = false;
            setPosition(static_cast<int>(row));
            return true;
        }
    }
    return false;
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
