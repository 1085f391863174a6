/*
 * Takes playlist rows one at a time and copies each file, passes it to the converter or enters it
 * in the burner's list. File work runs on a worker while nested event loops keep the window
 * answering, so a playlist can change or the program end in the middle of a title. A wait cut
 * short sets ended_, which is tested before the next title and keeps the burner window closed.
 */
#include "archivetools/exportrun.h"

#include "core/besidework.h"
#include "core/pathlook.h"
#include "core/writewholefile.h"

#include "archivetools/exportfigures.h"
#include "playlists/Playlist.h"

#include <QEventLoop>
#include <QPointer>
#include <QFileInfo>
#include <QLocale>
#include <memory>
#include <optional>

namespace sonavi {

namespace {

// Source and target are one file: writing would destroy it.
bool exportSameFile(const QString& source, const QString& target)
{
    const QFileInfo a(source);
    const QFileInfo b(target);
    // A path that does not exist has an empty canonical path; without the exists tests two missing
    // files would count as one.
    return b.exists() && a.exists() && a.canonicalFilePath() == b.canonicalFilePath();
}

} // namespace

ExportRun::ExportRun(ExportRequest request, ExportConverter* converter, ExportBurnerList* burner)
    : request_(std::move(request))
    , converter_(converter)
    , burner_(burner)
{
}

void ExportRun::run()
{
    // The converter is marked in use for the whole run.
    struct BusyMark {
        // Becomes null if the converter is deleted during the nested loops, so the destructor then
        // leaves its count alone.
        QPointer<ExportConverter> converter;
        explicit BusyMark(ExportConverter* c) : converter(c)
        {
            if (converter)
                ++converter->runs_;
        }
        ~BusyMark()
        {
            if (converter)
                --converter->runs_;
        }
    } const mark(converter_);
    auto title = [this](const Playlist* list, int row) {
        if (ended_ || (stopRequested && stopRequested()))
            return false;
        // A row removed since the window counted is skipped, never written.
        if (list && row <= list->count())
            exportTitle(list->path(row));
        // Skipped and failed rows count as done too.
        ++done_;
        if (request_.mode != ExportMode::Burn && progress)
            progress(written_, done_);
        return true;
    };
    if (request_.listIndex == 2) {
        const Playlist* one = request_.lists[0];
        const Playlist* two = request_.lists[1];
        const int longer = std::max(one ? one->count() : 0, two ? two->count() : 0);
        // Lists of 3 and 1 rows go out as first 1, second 1, first 2, first 3. The counts are read
        // anew each round, since rows may be removed meanwhile.
        for (int i = 1; i <= longer; ++i) {
            if (one && one->count() >= i && !title(one, i))
                break;
            if (two && two->count() >= i && !title(two, i))
                break;
        }
    } else {
        const Playlist* list = request_.lists[request_.listIndex == 1 ? 1 : 0];
        for (int i = 1; i <= request_.titles; ++i)
            if (!title(list, i))
                break;
    }
    // A requested stop still shows the list gathered so far; the program's end does not.
    if (request_.mode == ExportMode::Burn && burner_ && !ended_)
        burner_->showWindow();
}

void ExportRun::exportTitle(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    switch (request_.mode) {
    case ExportMode::Copy:
        if (copyTitle(path, request_.target + name))
            ++written_;
        else
            failed_ << name;
        break;
    case ExportMode::Wav:
        if (convertTitle(path, request_.target + exportWavName(name)))
            ++written_;
        else
            failed_ << name;
        break;
    case ExportMode::Burn:
        burnTitle(path);
        break;
    }
}

bool ExportRun::whileAnswering(std::function<bool()> work)
{
    // Shared, because the work may still write its answer after a wait that ended early has left
    // this function.
    auto done = std::make_shared<bool>(false);
    if (!waitBeside([work = std::move(work), done] { *done = work(); })) {
        ended_ = true;
        return false;
    }
    return *done;
}

bool ExportRun::copyTitle(const QString& source, const QString& target)
{
    // A file in the target folder already is there. Else it is written beside the target and renamed over it: an
    // old copy is replaced whole or not at all.
    return whileAnswering([source, target] { return exportSameFile(source, target) || copyWholeFile(source, target); });
}

bool ExportRun::convertTitle(const QString& source, const QString& target)
{
    enum class Source { Missing, Target, Elsewhere };
    auto found = std::make_shared<Source>(Source::Missing);
    // The work answers true whatever it finds, so false here means only that the wait ended.
    const bool looked = whileAnswering([source, target, found] {
        *found = exportSameFile(source, target) ? Source::Target
                 : QFileInfo(source).isFile()   ? Source::Elsewhere
                                                : Source::Missing;
        return true;
    });
    // A source that already is the target counts as written and never reaches the converter.
    if (looked && *found == Source::Target)
        return true;
    if (!looked || *found == Source::Missing || !converter_)
        return false;
    bool converted = false;
    bool ended = false;
    QEventLoop wait;
    // Connected before convert is called, so that an end reported during the call is not lost;
    // ended then skips a loop that no signal would quit.
    const QMetaObject::Connection connection
        = QObject::connect(converter_, &ExportConverter::finished, &wait, [&](bool ok) {
              converted = ok;
              ended = true;
              wait.quit();
          });
    converter_->convert(source, target, window);
    // The main window stays usable while the converter works; only the program's end ends the wait earlier.
    if (!ended) {
        const WaitGivingWayToTheEnd givesWay(wait);
        wait.exec();
        // Leaving the loop without a report means the program is ending.
        ended_ = !ended;
    }
    // The slot writes to locals of this call, so it must not outlive them.
    QObject::disconnect(connection);
    return converted;
}

void ExportRun::burnTitle(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    // The name alone decides: a file of the same name from another folder is not added.
    if (!burner_ || burner_->hasFile(name))
        return;
    const std::optional<QList<PathLook>> looks = lookWhileAnswering({path});
    if (!looks) {
        ended_ = true;
        return;
    }
    const PathLook file = looks->value(0);
    // A path that is no regular file still gets a row, with size 0.
    burner_->addFile(name, path, exportBurnSize(file.regular ? file.size : 0, QLocale()));
}

} // namespace sonavi
