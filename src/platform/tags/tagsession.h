#pragma once
// The state of the tag library for one binding object: the current file (chosen by AUDIOAnalyzeFile), the
// edits made by setters, the last error, the configuration values and the log file.
//
// Edits are kept per file, not per analysis: analysing another file between an edit and its save neither
// loses the edit nor lets it reach the other file. A save opens the file afresh, replays the edits of its
// tag kinds that were made for that file, and writes those tag kinds alone, all in one copy of the file
// and one rename; what else the file holds, on disk now, stays as it is.

#include "platform/tags/errors.h"
#include "platform/tags/tagfile.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace sonavi::platform::tags {

// One kind of tag that a save writes (ID3v1, ID3v2, the common fields, ...): which files can hold it and
// how it is written. Each tag family defines its own.
struct TagKind {
    bool (*holds)(const TagFile& file);
    bool (*write)(TagFile& file);
    // How the values of this kind alone begin among those a save compares (tagValues), so that a value that does
    // not read back is laid at its door; nullptr for a kind whose values are the rest.
    const char* values = nullptr;
};

// One change to a tag; applied to the file in memory at once and replayed at the save.
using TagEdit = std::function<void(TagFile& file)>;

class TagSession {
public:
    TagSession();
    ~TagSession();
    TagSession(const TagSession&) = delete;
    TagSession& operator=(const TagSession&) = delete;

    // Makes path the current file; the format code, 0 when it can't be read.
    qint16 analyze(const QString& path);
    // The current file in memory with its pending edits; nullptr when there is none. A save that changed it
    // leaves it to be read again here, on first use.
    TagFile* current();
    const QString& currentPath() const { return currentPath_; }

    // Applies edit to the current file and keeps it for that file's next save of kind. False (and the
    // last error set) when there is no current file or it can't hold kind.
    bool change(const TagKind& kind, TagEdit edit);
    // A change that kind can't take: error becomes the last error, and the next save of kind fails with it
    // instead of writing the other edits as if all had been taken.
    void refuse(const TagKind& kind, TagError error, const QString& path = {});
    // Writes the edits of kind made for path into that file; 1, or 0 when the save failed. The edits
    // are used up either way.
    qint16 save(const TagKind& kind, const QString& path);
    qint16 saveCurrent(const TagKind& kind) { return save(kind, currentPath_); }
    // Writes the edits of every kind in kinds made for path into one copy of the file, which takes the
    // file's place in one rename: the file is the old or the new one whatever stops the save. The error of
    // each kind, in the order given (None: saved). A refused kind fails alone and the others are written;
    // when the file can't be written, every kind fails and the file stays as it was. The last error is the
    // first failure.
    std::vector<TagError> save(const std::vector<const TagKind*>& kinds, const QString& path);

    void fail(TagError error, const QString& path = {});
    qint32 lastErrorNumber() const { return qint32(lastError_); }
    QString lastErrorText() const;
    // The text of error for path, as lastErrorText gives it.
    static QString errorTextFor(TagError error, const QString& path);

    void setLogFile(const QString& path) { logFile_ = path; }
    std::map<qint32, qint32>& config() { return config_; }

private:
    struct Pending {
        const TagKind* kind;
        TagEdit edit;
        TagError refused = TagError::None;
    };

    // Reads the current file; then replays its pending edits.
    void load();
    // Takes the edits of kinds made for path out of the pending ones, in the order they were made.
    std::vector<Pending> takeEdits(const std::vector<const TagKind*>& kinds, const QString& key);
    std::vector<TagError> write(const std::vector<const TagKind*>& kinds, const QString& path,
                                const std::vector<Pending>& edits);
    // One copy of the file with the edits of the kinds writing, which takes the file's place once it reads back as
    // meant: None, or the failure and (atFault) the kinds it belongs to, every kind where it is the whole save's.
    // A kind the file can't hold gets its error in errors and is written no more.
    TagError writeOnce(const std::vector<const TagKind*>& kinds, std::vector<bool>& writing,
                       std::vector<TagError>& errors, const QString& path, const std::vector<Pending>& edits,
                       std::vector<bool>* atFault);

    std::unique_ptr<TagFile> current_;
    // The current file changed on disk since it was read.
    bool readAgain_ = false;
    QString currentPath_;
    const QString& currentKey();
    QString currentKey_;
    std::map<QString, std::vector<Pending>> pending_;
    TagError lastError_ = TagError::None;
    QString lastErrorPath_;
    QString logFile_;
    std::map<qint32, qint32> config_;
};

} // namespace sonavi::platform::tags
