#include "playlists/m3ucommands.h"

#include "core/appinfo.h"
#include "core/besidework.h"
#include "core/config.h"
#include "core/rounding.h"
#include "core/seams.h"
#include "core/writeerror.h"
#include "core/writewholefile.h"
#include "platform/audio/audio.h"
#include "playlists/PlaylistControls.h"
#include "playlists/Playlist.h"

#include <cerrno>
#include <limits>
#include <optional>

namespace sonavi {

M3uRows readM3uRows(const QString& path)
{
    const PlaylistFileResult read = readPlaylistFile(path);
    M3uRows made {read.status, {}};
    made.rows.reserve(read.entries.size());
    for (const PlaylistFileEntry& e : read.entries)
        made.rows.append(PlaylistEntry {e.title.trimmed(), e.artist, e.duration, {}, {}, e.path});
    return made;
}

bool m3uLesen(PlaylistControls& controls, M3uRows read)
{
    if (read.status == PlaylistFileResult::ReadFailed)
        return false;
    if (read.status == PlaylistFileResult::NoEntries) {
        seams().dialogs->messageBox(controls.form(), QMessageBox::Critical, programName(),
                                    QStringLiteral("Keine gültige m3u Datei!"), QMessageBox::Ok, QMessageBox::Ok);
        return true;
    }
    if (Playlist* list = controls.playlist(controls.AktiveListe))
        list->appendRows(std::move(read.rows));
    return true;
}

void m3uHinzufuegen_Click(PlaylistControls& controls)
{
    const QString path = seams().dialogs->openFileName(controls.form(), QStringLiteral("Playlist Öffnen"), controls.settings().DataFolder,
                                                       QStringLiteral("Playlists (*.m3u)"));
    if (path.isEmpty())
        return;
    // The list is read, looked at and made into rows beside the window; the rows come in one step when it answers.
    runBeside<M3uRows>(
        controls, [path] { return readM3uRows(path); },
        [&controls](M3uRows read) {
            if (!m3uLesen(controls, std::move(read)))
                seams().dialogs->messageBox(controls.form(), QMessageBox::NoIcon, programName(),
                                            QStringLiteral("Diese Playliste konnte nicht eingelesen werden!"),
                                            QMessageBox::Ok, QMessageBox::Ok);
        },
        kNoDeadline);
}

LengthMeasurement::~LengthMeasurement()
{
    if (TempStream != 0)
        audio::StreamFree(TempStream);
}

int LengthMeasurement::measureSeconds(const QString& path, std::unique_ptr<audio::Decoder> decoder)
{
    // The stream of the last measurement stays held until the next one.
    if (TempStream != 0)
        audio::StreamFree(TempStream);
    CurrentFilePath = path;
    TempStream = audio::StreamCreateDecoder(std::move(decoder), 0);
    if (TempStream == 0)
        return -1;
    const qint64 bytes = audio::StreamGetLength(TempStream);
    if (bytes < 0)
        return -1;
    const float seconds = audio::ChannelBytes2Seconds(TempStream, quint64(bytes));
    if (seconds < 0)
        return -1;
    // The length is written as a 16-bit number; longer titles are written as unknown.
    const std::int64_t whole = roundHalfEven(seconds);
    return whole > std::numeric_limits<qint16>::max() ? -1 : int(whole);
}

QList<M3uExportRow> m3uExportRows(const QList<PlaylistEntry>& rows, const std::function<int(const QString&)>& seconds)
{
    QList<M3uExportRow> lines;
    for (const PlaylistEntry& e : rows)
        lines.append({seconds(e.Pfad), e.Interpret, e.Titel, e.Pfad});
    return lines;
}

namespace {

// One export: the rows as they were when it was asked for, measured one after another beside the
// window; the file is written when the last length has come.
class M3uExportRun : public QObject {
public:
    M3uExportRun(PlaylistControls& controls, QString target, QList<PlaylistEntry> rows, audio::DecoderOpen open,
                 std::chrono::milliseconds deadline)
        : QObject(&controls), controls_(controls), target_(std::move(target)), rows_(std::move(rows)),
          open_(std::move(open)), deadline_(deadline)
    {
        setObjectName(QStringLiteral("m3uExport"));
    }

    void measureNext()
    {
        if (seconds_.size() == rows_.size()) {
            write();
            return;
        }
        const QString path = rows_[seconds_.size()].Pfad;
        audio::openDecoderBeside(
            *this, path,
            [this, path](std::unique_ptr<audio::Decoder> decoder) {
                seconds_.append(measurement_.measureSeconds(path, std::move(decoder)));
                measureNext();
            },
            open_, deadline_);
    }

    bool writing() const { return writing_; }

private:
    void write()
    {
        writing_ = true;
        qsizetype row = 0;
        QList<M3uExportRow> lines = m3uExportRows(rows_, [this, &row](const QString&) { return seconds_[row++]; });
        // A path with a line break would be read back as two lines naming other files: such a row is left out.
        QStringList refused;
        lines.removeIf([&refused](const M3uExportRow& line) {
            const bool broken = line.path.contains(u'\n') || line.path.contains(u'\r');
            if (broken)
                refused << line.path;
            return broken;
        });
        // The file is written beside the window; a failed write leaves the old file as it was, and is said.
        runBeside<std::optional<QString>>(
            *this,
            [target = target_, bytes = formatExtendedM3u(lines)]() -> std::optional<QString> {
                QString error;
                if (writeWholeFile(target, bytes, &error))
                    return QString();
                return error.isEmpty() ? systemErrorText(EIO) : error;
            },
            [this, refused](const std::optional<QString>& failure) {
                // None: no worker could be had, and nothing was written.
                if (!failure || !failure->isEmpty())
                    seams().dialogs->messageBox(controls_.form(), QMessageBox::Critical, programName(),
                                                QStringLiteral("Die Playliste:\n%1\nkonnte nicht gespeichert werden:\n%2")
                                                    .arg(target_, failure.value_or(systemErrorText(EAGAIN))),
                                                QMessageBox::Ok, QMessageBox::Ok);
                if (!refused.isEmpty())
                    seams().dialogs->messageBox(controls_.form(), QMessageBox::Warning, programName(),
                                                QStringLiteral("Diese Titel wurden nicht in die Playliste geschrieben, "
                                                               "weil ihr Dateipfad einen Zeilenumbruch enthält:\n\n%1")
                                                    .arg(refused.join(u'\n')),
                                                QMessageBox::Ok, QMessageBox::Ok);
                deleteLater();
            },
            kNoDeadline);
    }

    PlaylistControls& controls_;
    const QString target_;
    const QList<PlaylistEntry> rows_;
    const audio::DecoderOpen open_;
    const std::chrono::milliseconds deadline_;
    QList<int> seconds_;
    LengthMeasurement measurement_;
    bool writing_ = false;
};

} // namespace

void m3uSpeichern_Click(PlaylistControls& controls, const audio::DecoderOpen& open,
                        std::chrono::milliseconds deadline)
{
    const QString path = seams().dialogs->saveFileName(
        controls.form(), QStringLiteral("Titel als Playliste (m3u) speichern"), controls.settings().DataFolder,
        QStringLiteral("Playliste (m3u) (*.m3u)"), QStringLiteral("m3u"));
    if (path.isEmpty())
        return;
    const Playlist* list = controls.playlist(controls.AktiveListe);
    if (!list)
        return;
    // A newer export supersedes one still measuring; one that writes its file already ends on its own and says how.
    for (QObject* run : controls.findChildren<QObject*>(QStringLiteral("m3uExport"), Qt::FindDirectChildrenOnly)) {
        if (auto* measuring = dynamic_cast<M3uExportRun*>(run); measuring && !measuring->writing())
            delete measuring;
    }
    (new M3uExportRun(controls, path, list->entries(), open, deadline))->measureNext();
}

} // namespace sonavi
