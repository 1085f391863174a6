#pragma once
// The ten sample pads: their table of titles and paths (read from "sample.dll" at first use, written when
// the pad editor closes), the level reduction, and the one shared sample stream that a pad, a keyboard
// pad or the editor's preview plays. The sampler window, the pad editor and the main window's number keys
// all work through one SamplePads; none of them reads another's controls.

#include "platform/audio/audio.h"
#include "platform/audio/openbeside.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <utility>

class QTimer;

namespace sonavi {

inline constexpr int kPadCount = 10;
inline constexpr int kPadRecordLength = 172;
inline constexpr int kPadTitleWidth = 20;  // bytes in the file, characters in the editor
inline constexpr int kPadPathWidth = 150;

struct Config;

struct PadRow {
    QString title;
    QString path; // empty: the pad is unassigned
    bool operator==(const PadRow&) const = default;
};

// Ten rows in pad order; records missing from a short or absent file are unassigned pads.
QList<PadRow> readPadFile(const QString& file);
// Ten records of 172 bytes: the pad number, the title cut to 20 bytes, the path padded to 150; written beside the
// window (filewrites.h).
void writePadFile(const QString& file, const QList<PadRow>& rows);
// Whether a path fits the file's path field whole: a cut path names no file.
bool padPathFits(const QString& path);
// "Sample hinzufügen": the file name after the last folder separator without its last four characters
// (a dot and a three-letter extension), at most 20 characters.
QString padTitleFromPath(const QString& path);

// Deck volumes as (deck, volume) in the order they are set. A press pulls the deck that plays at full
// volume down to 100 - reduction (both when the crossfader is centred); a release gives both decks the
// crossfader's volumes back.
QList<std::pair<int, int>> padPressVolumes(int crossfader, int reduction);
QList<std::pair<int, int>> padReleaseVolumes(int crossfader);

// The pad table as the editor's list shows it: columns "Button", "Titel", "Titel - Pfad".
class PadTable : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Pads count from 1; a pad outside 1..10 reads as unassigned.
    PadRow row(int pad) const;
    const QList<PadRow>& rows() const { return rows_; }
    void setRows(const QList<PadRow>& rows);
    // Leading and trailing blanks are dropped, as in the file.
    void setTitle(int pad, const QString& title);
    void setPath(int pad, const QString& path);

private:
    QList<PadRow> rows_ {QList<PadRow>(kPadCount)};
};

class SamplePads : public QObject {
    Q_OBJECT
public:
    // padFile defaults to "sample.dll" in the settings' data folder; the reduction is stored in their
    // settings file.
    explicit SamplePads(const Config& settings, QString padFile = {}, QObject* parent = nullptr);
    ~SamplePads() override;

    // Read from the pad file at the first call.
    PadTable& table();
    // Writes the table into the pad file, beside the window; the pads follow the table. answered hears, once the file
    // is written, whether it could be.
    void save(std::function<void(bool written)> answered = {});
    QString padFile() const { return padFile_; }
    const Config& settings() const { return settings_; }

    // The level reduction in percent, 0..100; read from the settings at the first call.
    int reduction();
    void setReduction(int percent);
    void storeReduction();

    // How the sounds' files are opened (tests hand in stand-ins).
    void setOpen(const audio::DecoderOpen& open, std::chrono::milliseconds deadline);

    // A pad is pressed with the crossfader at `crossfader`: the audible deck is pulled down and the pad's
    // sound starts on the shared stream once its file has opened beside the window. False when the pad
    // has no sound.
    bool press(int pad, int crossfader);
    // The pad's key on the keyboard: pressed as above; a pad that sounds names itself in the main window's
    // caption ("Name des Sampler: " and the pad's title).
    void pressKey(int pad, int crossfader);
    // The pad is released: the decks get the crossfader's volumes back and the sound ends.
    void release(int crossfader);
    // The editor's preview: plays the file once (the loop below repeats it), the decks untouched.
    void preview(const QString& path);
    void freeStream();

    audio::Handle stream() const { return stream_; }
    // A sound's file is still opening.
    bool opening() const { return open_.pending(); }
    bool sounding() const;
    QTimer* loopTimer() const { return timer_.get(); }
    // The loop timer runs from now until the sampler window goes.
    void repeatWhileLoaded(QObject* sampler);
    // Every 100 ms while the sampler is loaded: the sound on the shared stream is set to repeat, the
    // progress follows it.
    void tick();

signals:
    void deckVolumeRequested(int deck, int volume);
    // 0..100 through the sound, 0 when none plays.
    void progressChanged(int percent);
    // A sound plays on the shared stream or is on its way there.
    void soundingChanged(bool sounding);
    void captionAsked(const QString& caption);
    void reductionChanged(int percent);
    // The pad editor stored the table: the pads show the new assignments.
    void padsSaved();

private:
    void start(const QString& path, bool setAttributes);
    void play(std::unique_ptr<audio::Decoder> decoder, bool setAttributes);
    // Progress and sounding state follow the stream; with repeat, the sound is set to repeat first.
    void follow(bool repeat);
    void applyVolumes(const QList<std::pair<int, int>>& volumes);

    const Config& settings_;
    QString padFile_;
    PadTable* table_ = nullptr; // made at the first call of table()
    int reduction_ = -1;        // -1: not read yet
    audio::Handle stream_ = 0;
    bool sounding_ = false;
    std::unique_ptr<QTimer> timer_;
    // The sound on its way to the shared stream; a newer start or a free supersedes it.
    audio::LatestOpen open_ {*this};
};

} // namespace sonavi
