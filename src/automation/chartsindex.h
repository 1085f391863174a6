#pragma once
// Where each path's record lies in "Charts": one pass over the file's path fields makes it, and every count
// keeps it, so that a count reads and writes the one record of its path however long the file has grown. A
// file that another writer changed (the viewer's rewrite, a second program) is indexed anew; while a whole write of
// the file is under way beside the window, the content it hands over is indexed.

#include <QString>
#include <sys/types.h>
#include <unordered_map>

namespace sonavi {

class ChartsIndex {
public:
    // The slot (from 1) of the first record of the file at path whose stored path is key (as a record field
    // gives it back), or 0 when none; n gets the number of records. The index is made or made anew where the
    // file is not the one it was made of. False when the file could not be read.
    bool find(const QString& file, const QString& key, int& slot, int& n);
    // The count wrote key into slot (a new record at the end included): the index takes it and the file's
    // new state.
    void wrote(const QString& file, const QString& key, int slot);

private:
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = -1;
        qint64 modified = 0;
        bool operator==(const Identity&) const = default;
    };
    static bool identify(const QString& file, Identity& identity);
    bool build(const QString& file);
    // Indexes the records of block, which follow slot; false at a partial last slot, which is no record.
    bool add(const QByteArray& block, int& slot);
    // The slot of key by a walk over the records, where two paths share a hash.
    static int walk(const QString& file, const QString& key, int n);

    QString file_;
    Identity identity_;
    int count_ = 0;
    std::unordered_map<size_t, int> firstSlot_; // hash of a stored path -> its first slot
};

} // namespace sonavi
