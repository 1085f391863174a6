/*
 * Keeps the folded text of the records' text fields in memory and answers contains-searches from
 * it without asking the database. read() splits the range of record numbers over threads, each
 * filling one segment, while the calling thread reads the default order; placesOf() then links
 * each segment record to its row in that order. plainText() and fieldsOf() turn a query into what
 * find() takes, or refuse it, and find() marks matching rows in a bitmap. upToDate() compares the
 * file's version with the one noted before reading, so a caller can tell when the texts are
 * outdated.
 */
#include "archive/archivetextindex.h"

#include "archive/archivedatabase.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace sonavi {

namespace {
// Records read on one thread, and the most threads a read takes.
constexpr qint64 RecordsPerThread = 25000;
// More threads than four mostly wait for each other (the system's page faults, SQLite's memory).
const qint64 MaxThreads = std::clamp<qint64>(std::thread::hardware_concurrency(), 1, 4);

// The row in order of each record the segments hold, by number; fewer of them when a record of the segments
// is not in order (the file changed between the reads).
template <typename Segments>
std::vector<uint32_t> placesOf(const std::vector<qint64>& order, qint64 lowest, qint64 span, Segments& segments)
{
    std::vector<uint32_t> places;
    places.reserve(order.size());
    size_t record = 0;
    // Numbers the records through all segments in turn and stops at the first one that has no row;
    // the result is then shorter than the order, which read() takes as a change of the file. The
    // record numbers are freed segment by segment, as firstRecord and the places replace them.
    const auto take = [&places, &segments, &record](const auto& rowOf) {
        for (auto& segment : segments) {
            segment.firstRecord = record;
            for (qint64 id : segment.ids) {
                const std::optional<uint32_t> row = rowOf(id);
                if (!row)
                    return;
                places.push_back(*row);
                ++record;
            }
            segment.ids = {};
        }
    };
    constexpr uint32_t none = UINT32_MAX;
    // For 10000 records the table is used up to a span of 44096, at four bytes per number; a wider
    // span would spend memory on gaps.
    if (span <= 4 * static_cast<qint64>(order.size()) + 4096) {
        // Numbers close together: a table by number.
        std::vector<uint32_t> rows(static_cast<size_t>(span), none);
        for (size_t row = 0; row < order.size(); ++row)
            if (order[row] >= lowest && order[row] - lowest < span)
                rows[static_cast<size_t>(order[row] - lowest)] = static_cast<uint32_t>(row);
        take([&rows, lowest](qint64 id) -> std::optional<uint32_t> {
            const uint32_t row = rows[static_cast<size_t>(id - lowest)];
            return row == none ? std::nullopt : std::optional(row);
        });
    } else {
        // Far apart: the order sorted by number lines up with the segments' records.
        std::vector<std::pair<qint64, uint32_t>> rows;
        rows.reserve(order.size());
        for (size_t row = 0; row < order.size(); ++row)
            rows.emplace_back(order[row], static_cast<uint32_t>(row));
        // For the order 900000, 5, 70000 the sorted pairs are (5,1), (70000,2), (900000,0), so the
        // places become 1, 2, 0. This needs the segments' numbers in ascending order, as record
        // walks both lists in step.
        std::sort(rows.begin(), rows.end());
        take([&rows, &record](qint64 id) -> std::optional<uint32_t> {
            return record < rows.size() && rows[record].first == id ? std::optional(rows[record].second) : std::nullopt;
        });
    }
    return places;
}

// The text fields follow Nr in the field list.
size_t textSlot(Field field)
{
    return static_cast<size_t>(field) - 1;
}
} // namespace

std::shared_ptr<ArchiveTextIndex> ArchiveTextIndex::read(const QString& path, const std::atomic<bool>& stop,
                                                         QString* error)
{
    std::shared_ptr<ArchiveTextIndex> index(new ArchiveTextIndex);
    index->path_ = path;
    // The version before any read: a change committed while the parts are read (each in a state of its own)
    // outdates the texts at the first question.
    index->watch_ = std::make_unique<DataVersionWatch>(path);
    const std::optional<qint64> version = index->watch_->version();
    ArchiveDatabase db;
    if (!version || !db.openReader(path, &stop)) {
        if (error)
            *error = version ? db.lastError() : QStringLiteral("Musikarchiv nicht lesbar");
        return nullptr;
    }
    index->version_ = *version;
    const auto range = db.numberRange();
    // The records in ranges of their numbers, each on a thread; the order meanwhile on this one.
    const qint64 span = range ? range->second - range->first + 1 : 0;
    // Numbers 1 to 60000 give two parts, 1 to 30000 and 30001 to 60000, if MaxThreads is at least
    // two; a span under 25000 stays in one. An empty archive gets no segment at all.
    const qint64 parts = std::clamp<qint64>(span / RecordsPerThread, 1, MaxThreads);
    index->segments_.resize(range ? static_cast<size_t>(parts) : 0);
    std::vector<QString> errors(index->segments_.size());
    std::vector<std::thread> threads;
    // One char per part, not vector<bool>: its packed bits share bytes, and threads writing
    // neighbouring parts would race.
    std::vector<char> read(index->segments_.size());
    for (size_t part = 0; part < index->segments_.size(); ++part) {
        const qint64 first = range->first + span * static_cast<qint64>(part) / parts;
        const qint64 last = range->first + span * static_cast<qint64>(part + 1) / parts - 1;
        threads.emplace_back([&, part, first, last] {
            read[part] = index->readSegment(index->segments_[part], first, last, stop, &errors[part]);
        });
    }
    auto order = db.selectIds(ArchiveQuery::defaultQuery());
    // The threads are joined before any return that follows their start: they still write to the
    // segments, and destroying a joinable thread ends the program.
    for (std::thread& thread : threads)
        thread.join();
    QString failure = order ? QString() : db.lastError();
    for (size_t part = 0; part < read.size(); ++part)
        if (!read[part] && failure.isEmpty())
            failure = errors[part];
    if (failure.isEmpty() && stop)
        failure = QStringLiteral("Abgebrochen");
    if (failure.isEmpty()) {
        index->order_ = std::move(*order);
        index->place_ = placesOf(index->order_, range ? range->first : 0, span, index->segments_);
        if (index->place_.size() != index->order_.size())
            failure = QStringLiteral("Das Musikarchiv wurde beim Lesen geändert");
    }
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        return nullptr;
    }
    return index;
}

// Runs on its own thread with its own connection. A 0 byte closes each record in every field's
// text, empty values too, so counting 0 bytes gives the record's place; findIn() depends on this.
bool ArchiveTextIndex::readSegment(Segment& segment, qint64 first, qint64 last, const std::atomic<bool>& stop,
                                   QString* error)
{
    ArchiveDatabase db;
    // The texts grow in place: once a few records tell their length, room for all of them is taken.
    const auto expected = static_cast<double>(last - first + 1);
    // If 1000 records took 20000 bytes and 25000 records are expected, 550000 bytes are reserved,
    // a tenth more than the estimate.
    const auto reserve = [&segment, expected] {
        const auto seen = static_cast<double>(segment.ids.size());
        for (std::string& text : segment.texts)
            text.reserve(static_cast<size_t>(static_cast<double>(text.size()) / seen * expected * 1.1));
    };
    const bool ok = db.openReader(path_, &stop)
                    && db.readTexts(textFields(), first, last, [&segment, &reserve](qint64 id, std::span<const std::string_view> values) {
                           segment.ids.push_back(id);
                           for (size_t i = 0; i < values.size(); ++i) {
                               std::string& text = segment.texts[i];
                               appendFolded(values[i], text);
                               text += '\0';
                           }
                           if (segment.ids.size() == 1000)
                               reserve();
                       });
    if (!ok)
        *error = db.lastError();
    return ok;
}

// Accepts only what find() can answer alike: one same pattern in all conditions, joined by Or, in
// the default order. "*abc*" yields the folded "abc"; "*a?c*" yields none, as does a condition on
// Nr, which has no stored text.
std::optional<std::string> ArchiveTextIndex::plainText(const ArchiveQuery& query)
{
    if (query.conditions.isEmpty() || query.join != ArchiveQuery::Join::Or
        || query.order != ArchiveQuery::defaultQuery().order)
        return std::nullopt;
    const QString pattern = query.conditions.first().value;
    for (const ArchiveCondition& condition : query.conditions)
        if (condition.match != ArchiveCondition::Match::Like || condition.value != pattern || condition.field == Field::Nr)
            return std::nullopt;
    if (pattern.size() < 3 || !pattern.startsWith(u'*') || !pattern.endsWith(u'*'))
        return std::nullopt;
    const QStringView text = QStringView(pattern).mid(1, pattern.size() - 2);
    for (const QChar c : text)
        if (c == u'*' || c == u'?' || c == u'#' || c == u'[' || c == QChar(0))
            return std::nullopt;
    // A lone surrogate has no UTF-8 form and would be replaced, giving a different search text.
    if (!text.isValidUtf16())
        return std::nullopt;
    const QByteArray utf8 = text.toUtf8();
    std::string folded;
    appendFolded(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), folded);
    return folded;
}

// Drops repeats, so find() scans no field twice.
std::vector<Field> ArchiveTextIndex::fieldsOf(const ArchiveQuery& query)
{
    std::vector<Field> fields;
    for (const ArchiveCondition& condition : query.conditions)
        if (std::find(fields.begin(), fields.end(), condition.field) == fields.end())
            fields.push_back(condition.field);
    return fields;
}

// A version that cannot be read counts as outdated. The lock lets one thread at a time use the
// watch.
bool ArchiveTextIndex::upToDate() const
{
    const std::lock_guard lock(watchMutex_);
    const auto version = watch_->version();
    return version && *version == version_;
}

std::optional<std::vector<qint64>> ArchiveTextIndex::find(std::string_view folded, std::span<const Field> fields,
                                                          const std::atomic<bool>& stop) const
{
    if (folded.empty()) // every text holds it; not a quick search's text
        return std::nullopt;
    // One bit per row, so a record that matches in several fields is listed once and the result
    // comes out in the default order; 130 records need three words.
    std::vector<uint64_t> hits((order_.size() + 63) / 64);
    for (const Segment& segment : segments_) {
        for (const Field field : fields)
            if (field != Field::Nr)
                findIn(segment, segment.texts[textSlot(field)], folded, hits);
        if (stop)
            return std::nullopt;
    }
    std::vector<qint64> ids;
    for (size_t word = 0; word < hits.size(); ++word)
        for (uint64_t bits = hits[word]; bits != 0; bits &= bits - 1)
            ids.push_back(order_[word * 64 + static_cast<size_t>(__builtin_ctzll(bits))]);
    return ids;
}

// With firstRecord 100, a match after one 0 byte belongs to record 101. The scan then goes on
// behind that record's closing 0 byte, so further matches in the same record are skipped.
void ArchiveTextIndex::findIn(const Segment& segment, const std::string& text, std::string_view folded,
                              std::vector<uint64_t>& hits) const
{
    const char* end = text.data() + text.size();
    const char* recordStart = text.data();
    size_t record = segment.firstRecord;
    while (recordStart < end) {
        const auto* at = static_cast<const char*>(
            memmem(recordStart, static_cast<size_t>(end - recordStart), folded.data(), folded.size()));
        if (!at)
            break;
        // The text holds no 0 byte, so a match lies within one record's text: the rest of it is passed by.
        record += static_cast<size_t>(std::count(recordStart, at, '\0'));
        const uint32_t row = place_[record];
        hits[row / 64] |= uint64_t(1) << (row % 64);
        // memchr finds a byte here because the last record of a text is closed by one too.
        recordStart = static_cast<const char*>(std::memchr(at, '\0', static_cast<size_t>(end - at))) + 1;
        ++record;
    }
}

// Counts the used text only, not the spare room reserved in readSegment().
size_t ArchiveTextIndex::bytes() const
{
    size_t total = order_.size() * sizeof(qint64) + place_.size() * sizeof(uint32_t);
    for (const Segment& segment : segments_)
        for (const std::string& text : segment.texts)
            total += text.size();
    return total;
}

} // namespace sonavi
