/*
 * Keeps a map from the hash of a stored path to its first slot, together with the device, inode,
 * size and time of the file it was made from. find makes the map anew when these no longer match,
 * or from the content of a pending whole write, and then checks the hit against the record itself.
 * wrote takes in the count's own write, so that it does not pass for a foreign change.
 */
#include "automation/chartsindex.h"

#include "automation/charts.h"
#include "core/filewrites.h"
#include "core/recordfile.h"

#include <QFile>
#include <QHashFunctions>
#include <sys/stat.h>

namespace sonavi {

namespace {

// Whole records per read, so that none is split between blocks: 4096 × 392 = 1,605,632 bytes.
constexpr int kRecordsPerRead = 4096;

QString storedPath(const QByteArray& record)
{
    // The path follows the 2-byte number and the 30-byte stamp.
    RecordReader reader(record.mid(32, ChartRecord::PfadWidth));
    return reader.text(ChartRecord::PfadWidth);
}

// The map holds the hash without the path, so a hit has to be compared with the record.
size_t keyHash(const QString& key) { return qHash(key, size_t(0x5eed)); }

} // namespace

bool ChartsIndex::identify(const QString& file, Identity& identity)
{
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return false;
    identity = {st.st_dev, st.st_ino, st.st_size, qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    return true;
}

bool ChartsIndex::build(const QString& file)
{
    file_.clear();
    firstSlot_.clear();
    count_ = 0;
    Identity before;
    QFile in(file);
    if (!identify(file, before) || !in.open(QIODevice::ReadOnly))
        return false;
    int slot = 0;
    for (;;) {
        const QByteArray block = in.read(qint64(ChartRecord::Length) * kRecordsPerRead);
        if (block.isEmpty() || !add(block, slot))
            break;
    }
    if (in.error() != QFileDevice::NoError) {
        firstSlot_.clear();
        return false;
    }
    count_ = slot;
    file_ = file;
    // The state from before the reading: if the file changed during the pass, the next find sees a
    // difference and builds again.
    identity_ = before;
    return true;
}

bool ChartsIndex::add(const QByteArray& block, int& slot)
{
    const qsizetype length = ChartRecord::Length;
    for (qsizetype pos = 0; pos + length <= block.size(); pos += length) {
        ++slot;
        // try_emplace keeps the slot already there, so the first of several records with one path
        // wins.
        firstSlot_.try_emplace(keyHash(storedPath(block.mid(pos, length))), slot);
    }
    return block.size() % length == 0;
}

int ChartsIndex::walk(const QString& file, const QString& key, int n)
{
    const RecordFile records(file, ChartRecord::Length);
    for (int i = 1; i <= n; ++i)
        if (const auto record = records.read(i); record && storedPath(*record) == key)
            return i;
    return 0;
}

bool ChartsIndex::find(const QString& file, const QString& key, int& slot, int& n)
{
    Identity now;
    const bool exists = identify(file, now);
    if (const std::optional<QByteArray> pending = pendingWholeFile(file)) {
        // The count goes into that content (RecordFile::write); the file is indexed anew once it holds it.
        firstSlot_.clear();
        int slot = 0;
        add(*pending, slot);
        count_ = slot;
        file_ = file;
        // Size -1 fits no real file, so the next find cannot take this index for current.
        identity_ = {};
    } else if (!exists) {
        // A missing file counts as empty.
        file_ = file;
        identity_ = {};
        count_ = 0;
        firstSlot_.clear();
    } else if (file != file_ || now != identity_) {
        if (!build(file))
            return false;
    }
    n = count_;
    slot = 0;
    const auto it = firstSlot_.find(keyHash(key));
    if (it == firstSlot_.end())
        return true;
    const auto record = RecordFile(file, ChartRecord::Length).read(it->second);
    if (!record)
        return false;
    // Two paths with one hash: the first record of key is found the long way.
    slot = storedPath(*record) == key ? it->second : walk(file, key, n);
    return true;
}

void ChartsIndex::wrote(const QString& file, const QString& key, int slot)
{
    if (file != file_)
        return;
    // A path whose hash is already taken by another is not entered; find then walks the records
    // for it.
    firstSlot_.try_emplace(keyHash(key), slot);
    count_ = std::max(count_, slot);
    // Without the new size and time the next find would read the whole file again.
    if (!identify(file, identity_))
        identity_ = {};
}

} // namespace sonavi
