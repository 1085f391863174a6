/*
 * Merges the tags of audio files into archive records and inserts them in batched transactions,
 * passing over paths the archive already holds. A path is tested first, then the file is read into
 * a ReadTitle, then the record is inserted; reading uses nothing of the run but the tag binding it
 * is given, so it can happen on another thread. The path test and refuse are what raise processed,
 * so a path must go through one of them before its outcome is counted. A batch ends by size, by
 * age, or through finish, and a failed commit turns its pending files into failed ones.
 */
#include "archive/titleimport.h"

#include "core/rounding.h"
#include "core/seams.h"
#include "archive/archivedatabase.h"
#include "archive/archivedatabases.h"
#include "archive/archivefields.h"
#include "archive/sqlitefunctions.h"
#include "platform/tags/tagfile.h"
#include "tags/TagAccess.h"
#include "tags/clsAudioGenie.h"
#include "tags/titlerating.h"

#include <algorithm>

namespace sonavi {

namespace {

// On equal length v2 wins, so the order of the arguments matters: callers pass the ID3v1 text
// first. An ID3v1 title ends at 30 characters, so the longer text is often the uncut one.
QString longer(const QString& v1, const QString& v2)
{
    return v1.size() > v2.size() ? v1 : v2;
}

// Tags may hold more than a field takes; the record keeps the start of each text. The path is never
// cut (a path too long is refused before), the rating is cut by TitelInsMusikarchiv.
void cutToFieldWidths(ImportedTitle& t)
{
    const std::pair<Field, QString*> fields[] = {
        {Field::Titel, &t.Titel}, {Field::Interpret, &t.Interpret}, {Field::Album, &t.Album},
        {Field::Extra1, &t.Extra1}, {Field::Stil, &t.Stil},           {Field::Zeit, &t.Zeit},
        {Field::Jahr, &t.Jahr},     {Field::Extra3, &t.Extra3},       {Field::Extra4, &t.Extra4}};
    for (const auto& [field, value] : fields)
        *value = leftChars(*value, fieldWidth(Table::Daten, field));
}

// The tag library names the file at the end of its error text; the list of refused files names it already.
QString withoutPath(const QString& error, const QString& path)
{
    const QString named = QStringLiteral(" (") + path + QLatin1Char(')');
    return error.endsWith(named) ? error.chopped(named.size()) : error;
}

} // namespace

ImportTags readImportTags(clsAudioGenie& tags, qint16 format)
{
    ImportTags t;
    t.rating = titleRating(tags, format);
    t.duration = tags.AUDIOGetDuration();
    // The other ID3v1 texts stay empty here, so longer picks the v2 ones in the merge. The comment
    // must go to v1Comment because mergeImportTags fills Extra1 from nothing else.
    if (format == platform::tags::FormatOggVorbis) {
        // The Vorbis comment is the file's one tag: it stands in for ID3v2, its comment for the ID3v1 one.
        t.v2Title = tags.OGGTitle();
        t.v2Artist = tags.OGGArtist().trimmed();
        t.v2Album = tags.OGGAlbum();
        t.v2Year = tags.OGGDate();
        t.v2Genre = tags.OGGGenre();
        t.v2Track = tags.OGGTrack();
        t.v2Bpm = tags.OGGUserItem(QStringLiteral("BPM"));
        t.v1Comment = tags.OGGComment();
        return t;
    }
    t.v1Title = tags.ID3V1Title();
    t.v1Artist = tags.ID3V1Artist();
    t.v1Album = tags.ID3V1Album();
    t.v1Genre = tags.ID3V1Genre();
    t.v1Track = tags.ID3V1Track();
    t.v1Year = tags.ID3V1Year();
    t.v1Comment = tags.ID3V1Comment();
    t.v2Title = tags.ID3V2Title();
    // Trimmed before the merge, since longer would count trailing blanks as length.
    t.v2Artist = tags.ID3V2Artist().trimmed();
    t.v2Album = tags.ID3V2Album();
    t.v2Year = tags.ID3V2Year();
    t.v2Genre = tags.ID3V2Genre();
    t.v2Track = tags.ID3V2Track();
    t.v2Bpm = tags.ID3V2BeatsPerMinute();
    return t;
}

QString durationText(double seconds)
{
    // Rounded before the split, so seconds never show as 60: 119.6 gives 120 and "02:00". Minutes
    // do not roll over into hours: 3725 gives "62:05".
    const std::int64_t whole = roundHalfEven(seconds);
    return QStringLiteral("%1:%2")
        .arg(whole / 60, 2, 10, QLatin1Char('0'))
        .arg(whole % 60, 2, 10, QLatin1Char('0'));
}

ImportedTitle mergeImportTags(const ImportTags& tags, const QString& path)
{
    ImportedTitle t;
    t.Titel = longer(tags.v1Title, tags.v2Title);
    t.Interpret = longer(tags.v1Artist, tags.v2Artist);
    t.Album = longer(tags.v1Album, tags.v2Album);
    t.Jahr = longer(tags.v1Year, tags.v2Year);
    t.Stil = longer(tags.v1Genre, tags.v2Genre);
    t.Extra3 = tags.v2Track == QLatin1String("00") ? tags.v1Track : tags.v2Track;
    t.Bewertung = tags.rating;
    t.Extra1 = tags.v1Comment;
    t.Extra4 = tags.v2Bpm;
    t.Zeit = durationText(tags.duration);
    t.Pfad = path;
    // A title of blanks counts as missing too. The path put here is later cut to the title's
    // width, while Pfad keeps it whole.
    if (t.Titel.trimmed().isEmpty())
        t.Titel = path;
    return t;
}

QString importSummary(const ImportCounts& counts)
{
    // The first number includes the files already present, unlike added(): with 10 selected and
    // processed, 3 present and 2 failed it shows 8, where added() is 5.
    QString text = QStringLiteral("%1 von %2 Songs hinzugefügt, %3 Titel waren bereits vorhanden")
                       .arg(counts.processed - counts.failed)
                       .arg(counts.selected)
                       .arg(counts.present);
    if (counts.failed > 0)
        text += QStringLiteral(", %1 Dateien nicht hinzugefügt").arg(counts.failed);
    return text;
}

// openError_ is set from opened_, so opened_ must stay declared before it. A failed open does not
// stop the construction; checkPath then fails each path with the kept error.
TitleImport::TitleImport(ArchiveDatabase& archive, const QString& archivePath, int selected, int batchSize)
    : archive_(archive)
    , batchSize_(std::max(batchSize, 1))
    , opened_(archive.open(archivePath))
    , openError_(opened_ ? QString() : archive.lastError())
    , tags_(NewTagAccess())
{
    counts_.selected = selected;
}

TitleImport::~TitleImport()
{
    // The archive must outlive the run for this commit. Call finish before reading counts or
    // refused, or a failure of the last commit goes unseen.
    finish();
}

// Leaves processed alone, because the file was counted there before; raising failed therefore
// lowers added() by one.
ImportOutcome TitleImport::failed(const QString& path, const QString& error)
{
    ++counts_.failed;
    error_ = error;
    refused_.push_back({path, error});
    return ImportOutcome::Failed;
}

ImportOutcome TitleImport::refuse(const QString& path, const QString& reason)
{
    commitIfDue();
    ++counts_.processed;
    return failed(path, reason);
}

// There is no timer: the age is looked at when a path is tested, refused or added, so an idle run
// keeps its transaction open until finish.
void TitleImport::commitIfDue()
{
    // A crash loses no more than the last second's records, however slowly the files come.
    if (batchOpen_ && seams().clock->steadyMsecs() - batchStartedMs_ >= CommitAfterMs)
        finish();
}

std::optional<ImportOutcome> TitleImport::checkPath(const QString& path)
{
    // Comes before the duplicate test because a commit clears known_ and would throw away answers
    // just fetched.
    commitIfDue();
    ++counts_.processed;
    if (path.size() > fieldWidth(Table::Daten, Field::Pfad))
        return failed(path, QStringLiteral("Pfad zu lang für das Musikarchiv"));
    if (!opened_)
        return failed(path, openError_);
    const auto there = present(path);
    if (!there)
        return failed(path, archive_.lastError());
    if (*there) {
        ++counts_.present;
        return ImportOutcome::Present;
    }
    return std::nullopt;
}

void TitleImport::expect(std::vector<QString> paths)
{
    expected_ = std::move(paths);
    expectedAt_ = 0;
    known_.clear();
}

std::optional<bool> TitleImport::present(const QString& path)
{
    auto it = known_.constFind(path);
    if (it == known_.cend()) {
        lookUp(path);
        // Searched again because lookUp may have cleared and refilled known_, which makes the old
        // iterator invalid.
        it = known_.constFind(path);
    }
    if (it != known_.cend())
        return *it;
    // Reached by a path that is not expected from expectedAt_ on, by an empty one, and after a
    // failed group look-up.
    const auto ids = archive_.idsWithPath(path);
    if (!ids)
        return std::nullopt;
    return !ids->empty();
}

void TitleImport::lookUp(const QString& path)
{
    // The search starts at expectedAt_ and never goes back, so paths should be tested in the order
    // given to expect.
    const auto at = std::find(expected_.begin() + static_cast<std::ptrdiff_t>(expectedAt_), expected_.end(), path);
    if (at == expected_.end())
        return;
    std::vector<QString> asked;
    asked.reserve(ArchiveDatabase::PathsAtOnce);
    auto next = at;
    for (; next != expected_.end() && asked.size() < ArchiveDatabase::PathsAtOnce; ++next) {
        if (!next->isEmpty())
            asked.push_back(*next);
    }
    known_.clear();
    // A failed look-up leaves the paths to be tested one by one.
    const auto there = archive_.pathsPresent(asked);
    if (!there)
        return;
    // The next look-up starts here: after a commit, the rest of these paths is asked about again.
    expectedAt_ = static_cast<size_t>(at - expected_.begin());
    // Relies on the answers standing in the order of asked, one for each path.
    for (size_t i = 0; i < asked.size(); ++i)
        known_.insert(asked[i], (*there)[i]);
}

bool TitleImport::testPath(const QString& path)
{
    return !checkPath(path).has_value();
}

ReadTitle readTitle(clsAudioGenie& tags, const QString& path)
{
    // Makes path the library's current file, which the tag reads below depend on; the same binding
    // must not analyse another file in between.
    const qint16 format = tags.AUDIOAnalyzeFile(path);
    if (format != 1 && format != 6)
        return {std::nullopt, withoutPath(tags.AUDIOGetLastErrorText(), path)};
    ImportedTitle title = mergeImportTags(readImportTags(tags, format), path);
    // Must come before the sort keys, which have to be made from the texts as they are stored.
    cutToFieldWidths(title);
    // The keys are made here, on the reader's thread, so that the one writer only inserts.
    title.OrdnungInterpret = storedSortKey(title.Interpret);
    title.OrdnungTitel = storedSortKey(title.Titel);
    return {std::move(title), QString()};
}

ImportOutcome TitleImport::addFile(const QString& path)
{
    return addRead(path, readTitle(*tags_, path));
}

ImportOutcome TitleImport::addRead(const QString& path, const ReadTitle& read)
{
    if (!read.title)
        return failed(path, read.error);
    const ImportedTitle& title = *read.title;

    // When no batch can be begun the insert still runs, the path is not put into pending_, and the
    // next file tries to begin one again.
    if (!batchOpen_) {
        batchOpen_ = archive_.beginBatch();
        batchStartedMs_ = seams().clock->steadyMsecs();
    }
    QString error;
    if (!TitelInsMusikarchiv(archive_, title, &error))
        return failed(path, error);
    // Lets a path that is listed twice count as present the second time. Done before finish below,
    // which clears known_.
    if (const auto known = known_.find(path); known != known_.end())
        *known = true;
    if (batchOpen_) {
        pending_.push_back(path);
        if (std::ssize(pending_) >= batchSize_)
            finish();
    }
    commitIfDue();
    // Added speaks of the insert; if the commit fails, now or later, the file shows up in refused
    // and in the failed count.
    return ImportOutcome::Added;
}

ImportOutcome TitleImport::importFile(const QString& path)
{
    if (const auto outcome = checkPath(path))
        return *outcome;
    return addFile(path);
}

void TitleImport::finish()
{
    if (!batchOpen_)
        return;
    // Cleared before the commit, so that a failed one is not tried again by a later finish or the
    // destructor.
    batchOpen_ = false;
    known_.clear();
    if (!archive_.endBatch()) {
        // The records of this transaction did not reach the file.
        const QString error = archive_.lastError();
        for (const QString& path : pending_)
            failed(path, error);
    }
    pending_.clear();
}

} // namespace sonavi
