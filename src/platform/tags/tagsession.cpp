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

namespace {

// The kinds among writing whose values differ between before and after: those whose own values (by their mark)
// differ, and those without a mark for any other difference.
std::vector<bool> kindsNotReadBack(const std::vector<const TagKind*>& kinds, const std::vector<bool>& writing,
                                   const QStringList& before, const QStringList& after)
{
    std::vector<bool> at(kinds.size(), false);
    QStringList differing;
    for (const QString& v : before)
        if (!after.contains(v))
            differing << v;
    for (const QString& v : after)
        if (!before.contains(v))
            differing << v;
    for (const QString& v : differing) {
        bool marked = false;
        for (size_t k = 0; k < kinds.size(); ++k)
            if (kinds[k]->values && v.startsWith(QLatin1String(kinds[k]->values))) {
                marked = true;
                at[k] = at[k] || writing[k];
            }
        for (size_t k = 0; !marked && k < kinds.size(); ++k)
            at[k] = at[k] || (writing[k] && !kinds[k]->values);
    }
    // A difference no kind being written owns is the whole save's.
    if (std::find(at.begin(), at.end(), true) == at.end())
        at.assign(kinds.size(), true);
    return at;
}

} // namespace

std::vector<TagError> TagSession::write(const std::vector<const TagKind*>& kinds, const QString& path,
                                        const std::vector<Pending>& edits)
{
    std::vector<TagError> errors(kinds.size(), TagError::None);
    // A kind fails alone when one of its edits was refused: its edits stay out.
    std::vector<bool> writing(kinds.size(), false);
    for (size_t k = 0; k < kinds.size(); ++k)
        for (const Pending& p : edits)
            if (p.kind == kinds[k] && errors[k] == TagError::None) {
                errors[k] = p.refused;
                writing[k] = p.refused == TagError::None;
            }
    // A save that one kind refuses (the file can't hold it, or the tag it holds can't be written back), or whose
    // values of one kind do not read back, is made again without that kind: the others are saved, and the failure
    // names the kind it belongs to. A failure of the whole save (the file can't be written) is every kind's.
    // The file is opened even with nothing to write: a file that isn't there fails its save.
    for (bool first = true; first || std::find(writing.begin(), writing.end(), true) != writing.end(); first = false) {
        std::vector<bool> atFault;
        const TagError failed = writeOnce(kinds, writing, errors, path, edits, &atFault);
        if (failed == TagError::None)
            break;
        if (std::find(atFault.begin(), atFault.end(), false) == atFault.end()) {
            for (TagError& e : errors)
                if (e == TagError::None)
                    e = failed;
            break;
        }
        for (size_t k = 0; k < kinds.size(); ++k)
            if (atFault[k]) {
                errors[k] = failed;
                writing[k] = false;
            }
    }
    return errors;
}

TagError TagSession::writeOnce(const std::vector<const TagKind*>& kinds, std::vector<bool>& writing,
                               std::vector<TagError>& errors, const QString& path, const std::vector<Pending>& edits,
                               std::vector<bool>* atFault)
{
    // Unless a kind is named below, the failure is the whole save's.
    atFault->assign(kinds.size(), true);
    TagError error = TagError::None;
    std::unique_ptr<TagFile> file = TagFile::open(path, TagFile::Mode::Write, &error);
    if (!file)
        return error != TagError::None ? error : TagError::WriteFailed;
    for (size_t k = 0; k < kinds.size(); ++k)
        if (!kinds[k]->holds(*file)) {
            errors[k] = TagError::TagKindUnsupported;
            writing[k] = false;
        }
    if (std::find(writing.begin(), writing.end(), true) == writing.end())
        return TagError::None;
    if (id3v2TagAwayFromStart(*file))
        return TagError::TagNotAtStart;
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
            const TagError why = file->writeFailure();
            if (why != TagError::None)
                return why;
            // The kind's own failure (a tag it refuses to write back): the others are tried in a fresh copy.
            atFault->assign(kinds.size(), false);
            (*atFault)[k] = true;
            const TagError refused = refusalOf(*file);
            return refused != TagError::None ? refused : TagError::WriteFailed;
        }
    }
    // TagLib reports success for some edits it drops or writes unreadably: the changed copy is read back
    // before it takes the file's place. Meanwhile the copy goes to the disk.
    std::future<bool> flushed =
        std::async(std::launch::async | std::launch::deferred, [&file] { return file->flushToDisk(); });
    TagError readError = TagError::None;
    const std::unique_ptr<TagFile> readBack = TagFile::open(file->changedPath(), TagFile::Mode::Tags, &readError);
    const QStringList after = readBack ? tagValues(*readBack) : QStringList();
    flushed.wait();
    if (!readBack)
        return TagError::SaveNotVerified;
    if (after != values) {
        *atFault = kindsNotReadBack(kinds, writing, values, after);
        return TagError::SaveNotVerified;
    }
    if (!file->replaceOriginal(&error))
        return error != TagError::None ? error : TagError::WriteFailed;
    return TagError::None;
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
