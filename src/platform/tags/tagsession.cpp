#include "platform/tags/tagsession.h"

#include "platform/tags/refusal.h"
#include "platform/tags/savecheck.h"
#include "platform/tags/tagtext.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <future>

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
    readAgain_ = false;
    currentPath_ = path;
    currentKey_.clear();
    load();
    if (!current_)
        return NoFormat;
    return current_->format();
}

TagFile* TagSession::current()
{
    if (readAgain_) {
        readAgain_ = false;
        load();
    }
    return current_.get();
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
    if (!current()) {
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

void TagSession::refuse(const TagKind& kind, TagError error, const QString& path)
{
    if (!change(kind, [error](TagFile& f) { markRefused(f, error); }))
        return;
    pending_[currentKey()].back().refused = error;
    fail(error, path.isEmpty() ? currentPath_ : path);
}

qint16 TagSession::save(const TagKind& kind, const QString& path)
{
    return save(std::vector<const TagKind*> {&kind}, path).front() == TagError::None ? 1 : 0;
}

std::vector<TagSession::Pending> TagSession::takeEdits(const std::vector<const TagKind*>& kinds, const QString& key)
{
    std::vector<Pending> edits;
    const auto it = pending_.find(key);
    if (it == pending_.end())
        return edits;
    std::vector<Pending>& list = it->second;
    for (auto p = list.begin(); p != list.end();) {
        if (std::find(kinds.begin(), kinds.end(), p->kind) != kinds.end()) {
            edits.push_back(std::move(*p));
            p = list.erase(p);
        } else {
            ++p;
        }
    }
    if (list.empty())
        pending_.erase(it);
    return edits;
}

std::vector<TagError> TagSession::save(const std::vector<const TagKind*>& kinds, const QString& path)
{
    lastError_ = TagError::None;
    const QString key = fileKey(path);
    const std::vector<Pending> edits = takeEdits(kinds, key);

    // The copy in memory reads from the file that is about to change: it lets go of it, and the file is read
    // anew when it is next asked for (a save alone never pays for the stream's properties).
    if (current_ && key == currentKey()) {
        current_.reset();
        readAgain_ = true;
    }
    const std::vector<TagError> errors = write(kinds, path, edits);
    const auto failed = std::find_if(errors.begin(), errors.end(), [](TagError e) { return e != TagError::None; });
    if (failed != errors.end())
        fail(*failed, path);
    return errors;
}

std::vector<TagError> TagSession::write(const std::vector<const TagKind*>& kinds, const QString& path,
                                        const std::vector<Pending>& edits)
{
    std::vector<TagError> errors(kinds.size(), TagError::None);
    auto failAll = [&](TagError error) {
        for (TagError& e : errors)
            if (e == TagError::None)
                e = error != TagError::None ? error : TagError::WriteFailed;
        return errors;
    };
    TagError error = TagError::None;
    std::unique_ptr<TagFile> file = TagFile::open(path, TagFile::Mode::Write, &error);
    if (!file)
        return failAll(error);
    // A kind fails alone when the file can't hold it or one of its edits was refused: its edits stay out.
    std::vector<bool> writing(kinds.size(), false);
    for (size_t k = 0; k < kinds.size(); ++k) {
        if (!kinds[k]->holds(*file))
            errors[k] = TagError::TagKindUnsupported;
        for (const Pending& p : edits)
            if (p.kind == kinds[k] && errors[k] == TagError::None) {
                errors[k] = p.refused;
                writing[k] = p.refused == TagError::None;
            }
        writing[k] = writing[k] && errors[k] == TagError::None;
    }
    if (std::find(writing.begin(), writing.end(), true) == writing.end())
        return errors;
    if (id3v2TagAwayFromStart(*file))
        return failAll(TagError::TagNotAtStart);
    auto written = [&](const TagKind* kind) {
        const auto k = size_t(std::find(kinds.begin(), kinds.end(), kind) - kinds.begin());
        return writing[k];
    };
    for (const Pending& p : edits)
        if (written(p.kind))
            p.edit(*file);
    const QStringList values = tagValues(*file);
    for (size_t k = 0; k < kinds.size(); ++k) {
        if (writing[k] && (!kinds[k]->write(*file) || file->writeFailure() != TagError::None)) {
            TagError why = file->writeFailure();
            if (why == TagError::None)
                why = refusalOf(*file);
            return failAll(why != TagError::None ? why : TagError::WriteFailed);
        }
    }
    // TagLib reports success for some edits it drops or writes unreadably: the changed copy is read back
    // before it takes the file's place. Meanwhile the copy goes to the disk.
    std::future<bool> flushed =
        std::async(std::launch::async | std::launch::deferred, [&file] { return file->flushToDisk(); });
    TagError readError = TagError::None;
    const std::unique_ptr<TagFile> readBack = TagFile::open(file->changedPath(), TagFile::Mode::Tags, &readError);
    const bool verified = readBack && tagValues(*readBack) == values;
    flushed.wait();
    if (!verified)
        return failAll(TagError::SaveNotVerified);
    if (!file->replaceOriginal(&error))
        return failAll(error);
    return errors;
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

QString TagSession::lastErrorText() const { return errorTextFor(lastError_, lastErrorPath_); }

QString TagSession::errorTextFor(TagError error, const QString& path)
{
    const QString text = errorText(error);
    if (text.isEmpty() || path.isEmpty())
        return text;
    return text + QStringLiteral(" (") + path + QLatin1Char(')');
}

} // namespace sonavi::platform::tags
