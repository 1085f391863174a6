#include "archivetools/exportrun.h"

#include "core/writewholefile.h"

#include "archivetools/exportfigures.h"
#include "playlists/Playlist.h"

#include <QEventLoop>
#include <QPointer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace sonavi {

namespace {

// Source and target are one file: writing would destroy it.
bool exportSameFile(const QString& source, const QString& target)
{
    const QFileInfo a(source);
    const QFileInfo b(target);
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
        if (stopRequested && stopRequested())
            return false;
        // A row removed since the window counted is skipped, never written.
        if (list && row <= list->count())
            exportTitle(list->path(row));
        ++done_;
        if (request_.mode != ExportMode::Burn && progress)
            progress(written_, done_);
        return true;
    };
    if (request_.listIndex == 2) {
        const Playlist* one = request_.lists[0];
        const Playlist* two = request_.lists[1];
        const int longer = std::max(one ? one->count() : 0, two ? two->count() : 0);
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
    if (request_.mode == ExportMode::Burn && burner_)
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

bool ExportRun::copyTitle(const QString& source, const QString& target)
{
    // The file is in the target folder already.
    if (exportSameFile(source, target))
        return true;
    // Written beside the target and renamed over it: an old copy is replaced whole or not at all.
    return copyWholeFile(source, target);
}

bool ExportRun::convertTitle(const QString& source, const QString& target)
{
    if (exportSameFile(source, target))
        return true;
    if (!converter_ || !QFileInfo(source).isFile())
        return false;
    bool converted = false;
    bool ended = false;
    QEventLoop wait;
    const QMetaObject::Connection connection
        = QObject::connect(converter_, &ExportConverter::finished, &wait, [&](bool ok) {
              converted = ok;
              ended = true;
              wait.quit();
          });
    converter_->convert(source, target, window);
    // The main window stays usable while the converter works.
    if (!ended)
        wait.exec();
    QObject::disconnect(connection);
    return converted;
}

void ExportRun::burnTitle(const QString& path)
{
    const QFileInfo file(path);
    const QString name = file.fileName();
    if (!burner_ || burner_->hasFile(name))
        return;
    burner_->addFile(name, path, exportBurnSize(file.isFile() ? file.size() : 0, QLocale()));
}

} // namespace sonavi
