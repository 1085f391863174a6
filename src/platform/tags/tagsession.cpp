#include "platform/tags/tagsession.h"

#include "platform/tags/refusal.h"
#include "platform/tags/savecheck.h"
#include "platform/tags/tagtext.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sonavi::platform::tags {

namespace {

// Two spellings of one file (relative, through a link) share their pending edits.
QString fileKey(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

TagSession::TagSession() { installId3v1TextForm(); }

TagSession::~TagSession() = default;

// Resolving the path costs a file-system walk; only edits need it, so it is done on first use.
const QString& TagSession::currentKey()
{
    if (currentKey_.isEmpty())
        currentKey_ = fileKey(currentPath_);
    return currentKey_;
}

qint16 TagSession::analyze(const QString& path)
{
    lastError_ = TagError::None;
    current_.reset();
    currentPath_ = path;
    currentKey_.clear();
    load();
    if (!current_)
        return NoFormat;
    return current_->format();
}

void TagSession::load()
{
    TagError error = TagError::None;
    current_ = TagFile::open(currentPath_, TagFile::Mode::Read, &error);
    if (!current_) {
        fail(error, currentPath_);
        return;
    }
    if (pending_.empty())
        return;
    const auto it = pending_.find(currentKey());
    if (it != pending_.end())
        for (const Pending& p : it->second)
            p.edit(*current_);
}

bool TagSession::change(const TagKind& kind, TagEdit edit)
{
    if (!current_) {
        fail(TagError::NoCurrentFile);
        return false;
    }
    if (!kind.holds(*current_)) {
        fail(TagError::TagKindUnsupported, currentPath_);
        return false;
    }
    edit(*current_);
    pending_[currentKey()].push_back({&kind, std::move(edit)});
    return true;
}

qint16 TagSession::save(const TagKind& kind, const QString& path)
{
    lastError_ = TagError::None;
    const QString key = fileKey(path);
    std::vector<TagEdit> edits;
    if (const auto it = pending_.find(key); it != pending_.end()) {
        std::vector<Pending>& list = it->second;
        for (auto p = list.begin(); p != list.end();) {
            if (p->kind == &kind) {
                edits.push_back(std::move(p->edit));
                p = list.erase(p);
            } else {
                ++p;
            }
        }
        if (list.empty())
            pending_.erase(it);
    }

    // The copy in memory reads from the file that is about to change: let go of it and read it anew.
    const bool isCurrent = current_ && key == currentKey();
    if (isCurrent)
        current_.reset();
    const qint16 result = write(kind, path, edits);
    if (isCurrent) {
        const TagError saveError = lastError_;
        load();
        if (saveError != TagError::None)
            lastError_ = saveError;
    }
    return result;
}

qint16 TagSession::write(const TagKind& kind, const QString& path, const std::vector<TagEdit>& edits)
{
    TagError error = TagError::None;
    std::unique_ptr<TagFile> file = TagFile::open(path, TagFile::Mode::Write, &error);
    if (!file) {
        fail(error, path);
        return 0;
    }
    if (!kind.holds(*file)) {
        fail(TagError::TagKindUnsupported, path);
        return 0;
    }
    if (edits.empty())
        return 1;
    if (id3v2TagAwayFromStart(*file)) {
        fail(TagError::TagNotAtStart, path);
        return 0;
    }
    for (const TagEdit& edit : edits)
        edit(*file);
    const QStringList written = tagValues(*file);
    const bool wrote = kind.write(*file);
    if (!wrote || file->writeFailure() != TagError::None) {
        TagError why = file->writeFailure();
        if (why == TagError::None)
            why = refusalOf(*file);
        fail(why != TagError::None ? why : TagError::WriteFailed, path);
        return 0;
    }
    // TagLib reports success for some edits it drops or writes unreadably: the changed copy is read back
    // before it takes the file's place.
    TagError readError = TagError::None;
    if (const std::unique_ptr<TagFile> saved = TagFile::open(file->changedPath(), TagFile::Mode::Read, &readError);
        !saved || tagValues(*saved) != written) {
        fail(TagError::SaveNotVerified, path);
        return 0;
    }
    if (!file->replaceOriginal(&error)) {
        fail(error, path);
        return 0;
    }
    return 1;
}

void TagSession::fail(TagError error, const QString& path)
{
    lastError_ = error;
    lastErrorPath_ = path;
    if (logFile_.isEmpty())
        return;
    QFile log(logFile_);
    if (log.open(QIODevice::Append | QIODevice::Text)) {
        const QString line = QDateTime::currentDateTime().toString(Qt::ISODate) + QLatin1Char(' ')
                             + QString::number(qint32(error)) + QLatin1Char(' ') + lastErrorText() + QLatin1Char('\n');
        log.write(line.toUtf8());
    }
}

QString TagSession::lastErrorText() const
{
    const QString text = errorText(lastError_);
    if (text.isEmpty() || lastErrorPath_.isEmpty())
        return text;
    return text + QStringLiteral(" (") + lastErrorPath_ + QLatin1Char(')');
}

} // namespace sonavi::platform::tags
