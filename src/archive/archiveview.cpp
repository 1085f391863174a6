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

ArchiveView::~ArchiveView() = default;

bool ArchiveView::refresh()
{
    emit aboutToReset();
    ids_.clear();
    dropPages();
    open_ = false;
    bool ok = databaseName_.isEmpty() ? database_.isOpen() : database_.open(databaseName_);
    if (ok) {
        if (auto ids = database_.selectIds(recordSource_)) {
            ids_ = std::move(*ids);
            open_ = true;
        } else {
            ok = false;
        }
    }
    error_ = ok ? QString() : database_.lastError();
    position_ = 0;
    noMatch_ = false;
    emit reset();
    emit currentChanged(absolutePosition());
    return ok;
}

void ArchiveView::closeDatabase()
{
    emit aboutToReset();
    ids_.clear();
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
    setPosition(ids_.empty() ? 0 : count() - 1);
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
    return hasCurrent() ? ids_[static_cast<size_t>(position_)] : 0;
}

bool ArchiveView::setBookmark(qint64 bookmark)
{
    return setAbsolutePosition(rowOfBookmark(bookmark));
}

qint64 ArchiveView::bookmarkAt(int row) const
{
    return (row >= 0 && row < count()) ? ids_[static_cast<size_t>(row)] : 0;
}

int ArchiveView::rowOfBookmark(qint64 bookmark) const
{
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
        const size_t first = static_cast<size_t>(pageNumber) * PageSize;
        const size_t length = std::min<size_t>(PageSize, ids_.size() - first);
        Page page;
        page.records = database_.records(std::span<const qint64>(ids_.data() + first, length));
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
        it->second.records[static_cast<size_t>(row % PageSize)] = database_.record(ids_[static_cast<size_t>(row)]);
}

bool ArchiveView::findFirst(const ArchiveCondition& condition)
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
    const std::unordered_set<qint64> matching(found->begin(), found->end());
    for (size_t row = 0; row < ids_.size(); ++row) {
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
    if (!hasCurrent()) {
        error_ = QStringLiteral("Kein aktueller Datensatz");
        return false;
    }
    if (!database_.remove(bookmark())) {
        error_ = database_.lastError();
        return false;
    }
    const int row = position_;
    emit aboutToRemoveRow(row);
    ids_.erase(ids_.begin() + row);
    dropPages();
    position_ = ids_.empty() ? 0 : std::min(row, count() - 1);
    emit rowRemoved(row);
    emit currentChanged(absolutePosition());
    return true;
}

} // namespace sonavi
