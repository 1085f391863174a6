/*
 * Keeps the pad assignments in fixed-width records, shows them as a table and plays one sound at a
 * time on a shared stream. A press takes the path from the table, asks for lowered deck volumes
 * and hands the file to open_, whose callback creates and starts the stream in play(). start(),
 * play(), freeStream() and the timer's tick() all end in follow(), which reports progress and
 * sounding state. Table and reduction load on first use, so methods go through table() and
 * reduction(), not the fields.
 */
#include "soundtools/samplepads.h"

#include "core/appinfo.h"
#include "core/config.h"
#include "core/filewrites.h"
#include "core/plaintext.h"
#include "core/recordfile.h"
#include "core/seams.h"
#include "core/settings.h"

#include <QApplication>
#include <QTimer>
#include <algorithm>

namespace sonavi {

namespace samplepads {
const QString kSection = QStringLiteral("Sample");
const QString kReductionKey = QStringLiteral("Pegelabsenkung");
constexpr int kDefaultReduction = 50;
} // namespace samplepads

QList<PadRow> readPadFile(const QString& file)
{
    // Sized up front: if record 4 is the first one missing, pads 4 to 10 stay empty and the caller
    // still gets ten rows.
    QList<PadRow> rows(kPadCount);
    const RecordFile records(file, kPadRecordLength);
    for (int n = 1; n <= kPadCount; ++n) {
        const std::optional<QByteArray> bytes = records.read(n);
        if (!bytes)
            break;
        RecordReader reader(*bytes);
        // Still has to be taken, because the reader moves field by field: 2 + 20 + 150 bytes make
        // up the 172 of a record.
        reader.int16(); // the pad number: the record's place decides
        rows[n - 1].title = reader.text(kPadTitleWidth);
        rows[n - 1].path = reader.text(kPadPathWidth);
    }
    return rows;
}

void writePadFile(const QString& file, const QList<PadRow>& rows)
{
    QList<QByteArray> records;
    for (int n = 1; n <= kPadCount; ++n) {
        // A short list is filled up with empty pads and rows after the tenth are dropped, so the
        // file keeps its ten records.
        const PadRow row = n <= rows.size() ? rows[n - 1] : PadRow {};
        RecordWriter writer;
        writer.int16(n);
        writer.text(row.title, kPadTitleWidth);
        writer.text(row.path, kPadPathWidth);
        records.append(writer.bytes());
    }
    RecordFile(file, kPadRecordLength).rewrite(records);
}

// Counts UTF-8 bytes, not characters: 147 ASCII letters and two umlauts are 149 characters but 151
// bytes, one too many.
bool padPathFits(const QString& path) { return path.toUtf8().size() <= kPadPathWidth; }

QString padTitleFromPath(const QString& path)
{
    // Without a separator both searches give -1, and mid(0) below keeps the whole name.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString name = path.mid(slash + 1);
    // "kick.wav" becomes "kick". The lower bound matters for names under four characters, since
    // QString::left() returns the whole string for a negative count.
    return name.left(std::max<qsizetype>(0, name.size() - 4)).left(kPadTitleWidth);
}

QList<std::pair<int, int>> padPressVolumes(int crossfader, int reduction)
{
    // With a reduction of 30 and the crossfader at -40, only deck 1 is set, to 70; at 0 both decks
    // go to 70.
    const int r = 100 - reduction;
    if (crossfader == 0)
        return {{1, r}, {2, r}};
    return {{crossfader < 0 ? 1 : 2, r}};
}

QList<std::pair<int, int>> padReleaseVolumes(int crossfader)
{
    // At 30 deck 1 gets 70 and deck 2 gets 100; at -30 it is the other way round, and at 0 both
    // get 100.
    if (crossfader > 0)
        return {{1, 100 - crossfader}, {2, 100}};
    return {{2, crossfader + 100}, {1, 100}};
}

// A flat table has no children, so Qt's models answer 0 for a valid parent.
int PadTable::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kPadCount; }

int PadTable::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant PadTable::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= kPadCount || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const PadRow& row = rows_[index.row()];
    // Qt may take tool tip text for rich text, so only that role goes through plainToolTip().
    const auto shown = [role](const QString& text) { return role == Qt::ToolTipRole ? plainToolTip(text) : text; };
    switch (index.column()) {
    case 0:
        return QString::number(index.row() + 1);
    case 1:
        return shown(row.title);
    default:
        return shown(row.path);
    }
}

QVariant PadTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const QString headers[] {QStringLiteral("Button"), QStringLiteral("Titel"), QStringLiteral("Titel - Pfad")};
    return section >= 0 && section < 3 ? headers[section] : QVariant();
}

PadRow PadTable::row(int pad) const { return pad >= 1 && pad <= kPadCount ? rows_[pad - 1] : PadRow {}; }

void PadTable::setRows(const QList<PadRow>& rows)
{
    beginResetModel();
    // Fills all ten entries whatever the length of the input, because row() and data() index rows_
    // by pad without asking its size.
    for (int i = 0; i < kPadCount; ++i)
        rows_[i] = i < rows.size() ? PadRow {rows[i].title.trimmed(), rows[i].path.trimmed()} : PadRow {};
    endResetModel();
}

void PadTable::setTitle(int pad, const QString& title)
{
    // Compared after trimming, so adding blanks around a title does not notify the views.
    if (pad < 1 || pad > kPadCount || rows_[pad - 1].title == title.trimmed())
        return;
    rows_[pad - 1].title = title.trimmed();
    emit dataChanged(index(pad - 1, 1), index(pad - 1, 1));
}

void PadTable::setPath(int pad, const QString& path)
{
    if (pad < 1 || pad > kPadCount || rows_[pad - 1].path == path.trimmed())
        return;
    rows_[pad - 1].path = path.trimmed();
    emit dataChanged(index(pad - 1, 2), index(pad - 1, 2));
}

SamplePads::SamplePads(const Config& settings, QString padFile, QObject* parent)
    : QObject(parent),
      settings_(settings),
      padFile_(padFile.isEmpty() ? settings.DataFolder + QStringLiteral("/sample.dll") : std::move(padFile)),
      timer_(std::make_unique<QTimer>())
{
    // Sets the interval only; the timer stands still until repeatWhileLoaded().
    timer_->setInterval(100);
    connect(timer_.get(), &QTimer::timeout, this, &SamplePads::tick);
}

void SamplePads::repeatWhileLoaded(QObject* sampler)
{
    timer_->start();
    // With this as the context object, the connection ends with SamplePads, so a sampler that
    // outlives it cannot reach a deleted timer.
    connect(sampler, &QObject::destroyed, this, [this] { timer_->stop(); });
}

// The stream is a plain handle and must be freed by hand; the table goes as a QObject child and
// the timer with its unique_ptr.
SamplePads::~SamplePads() { audio::StreamFree(stream_); }

PadTable& SamplePads::table()
{
    if (!table_) {
        table_ = new PadTable(this);
        table_->setRows(readPadFile(padFile_));
    }
    return *table_;
}

void SamplePads::save(std::function<void(bool written)> answered)
{
    // table() loads the file if nothing has asked for it yet, so an early save writes back the
    // stored pads.
    writePadFile(padFile_, table().rows());
    // Does not wait for the outcome of the write; only answered hears that.
    emit padsSaved();
    if (answered)
        whenWritten(*this, {padFile_},
                    [answered = std::move(answered)](const QList<FailedWrite>& failed) { answered(failed.isEmpty()); });
}

int SamplePads::reduction()
{
    // The clamp below keeps a loaded value at 0 or more, so -1 can only mean that nothing was read
    // or set yet.
    if (reduction_ < 0) {
        const int stored =
            readIntSetting(settings_, samplepads::kSection, samplepads::kReductionKey, samplepads::kDefaultReduction)
                .value_or(samplepads::kDefaultReduction);
        reduction_ = std::clamp(stored, 0, 100);
    }
    return reduction_;
}

void SamplePads::setReduction(int percent)
{
    percent = std::clamp(percent, 0, 100);
    // Before the first read reduction_ is -1, so even setting the stored value emits the signal,
    // and the settings are then no longer consulted.
    if (reduction_ == percent)
        return;
    reduction_ = percent;
    emit reductionChanged(percent);
}

void SamplePads::storeReduction()
{
    writeSetting(settings_, samplepads::kSection, samplepads::kReductionKey, QString::number(reduction()));
}

void SamplePads::pressKey(int pad, int crossfader)
{
    // press() returns true once the open is requested, so the caption does not wait for the sound.
    if (press(pad, crossfader))
        emit captionAsked(QStringLiteral("Name des Sampler: ") + table().row(pad).title);
}

bool SamplePads::press(int pad, int crossfader)
{
    const QString path = table().row(pad).path;
    // Checked before anything is changed: an unassigned pad leaves the decks and a running sound
    // alone.
    if (path.isEmpty())
        return false;
    applyVolumes(padPressVolumes(crossfader, reduction()));
    start(path, true);
    return true;
}

void SamplePads::release(int crossfader)
{
    applyVolumes(padReleaseVolumes(crossfader));
    freeStream();
}

void SamplePads::preview(const QString& path)
{
    if (!path.isEmpty())
        start(path, false);
}

void SamplePads::setOpen(const audio::DecoderOpen& open, std::chrono::milliseconds deadline)
{
    open_.setOpen(open, deadline);
}

void SamplePads::freeStream()
{
    // Cancelled first, so that a file still opening cannot start a stream after this one is freed.
    // follow() then finds neither and reports 0 percent and silence.
    open_.cancel();
    audio::StreamFree(stream_);
    stream_ = 0;
    follow(false);
}

bool SamplePads::sounding() const { return audio::ChannelIsActive(stream_) == audio::kActivePlaying; }

void SamplePads::tick() { follow(true); }

void SamplePads::follow(bool repeat)
{
    // The loop flag comes with the first tick after a start: every sound on the shared stream repeats
    // while the sampler window is loaded.
    const bool playing = stream_ && (repeat ? audio::StreamPlay(stream_, false, audio::kLoop) : sounding());
    int percent = 0;
    if (playing) {
        // Only the ratio counts: position 100 of length 400 gives 25. The check on the length also
        // prevents a division by zero.
        const qint64 length = audio::StreamGetLength(stream_);
        const qint64 position = audio::ChannelGetPosition(stream_);
        if (length > 0 && position >= 0)
            percent = std::clamp(int(double(position) / double(length) * 100.0), 0, 100);
    }
    emit progressChanged(percent);
    // A sound whose file is still opening counts: the decks stay pulled down for it.
    const bool now = open_.pending() || sounding();
    // Progress goes out on every call, the sounding state only when it changes, so listeners are
    // not told again at each tick.
    if (now != sounding_) {
        sounding_ = now;
        emit soundingChanged(now);
    }
}

void SamplePads::start(const QString& path, bool setAttributes)
{
    // The old sound stops at once, not when the new file is ready; the zeroed handle keeps a later
    // free from using it again.
    audio::StreamFree(stream_);
    stream_ = 0;
    open_.open(path, [this, setAttributes](std::unique_ptr<audio::Decoder> decoder) {
        play(std::move(decoder), setAttributes);
    });
    // The pending open already counts as sounding here, so soundingChanged(true) can go out before
    // any stream exists.
    follow(false);
}

void SamplePads::play(std::unique_ptr<audio::Decoder> decoder, bool setAttributes)
{
    stream_ = audio::StreamCreateDecoder(std::move(decoder), 0);
    if (setAttributes)
        audio::ChannelSetAttributes(stream_, audio::kOwnRate, 100, 0);
    // Started without the loop flag: if the timer is not running, the sound plays once.
    if (!audio::StreamPlay(stream_, false, 0)) {
        seams().dialogs->messageBox(QApplication::activeWindow(), QMessageBox::Warning, programName(),
                                    QStringLiteral("Kann diese Datei nicht wiedergeben!"), QMessageBox::Ok,
                                    QMessageBox::Ok);
    }
    // Also reached after a failure, so the sounding state taken up while the file was opening is
    // checked again.
    follow(false);
}

void SamplePads::applyVolumes(const QList<std::pair<int, int>>& volumes)
{
    for (const auto& [deck, volume] : volumes)
        emit deckVolumeRequested(deck, volume);
}

} // namespace sonavi
