/*
 * Gathers what the audio engine, the tag library and the file system report about one audio file,
 * and turns it, together with the texts of its list row, into display lines. readFileFacts does
 * all the file access and returns a plain value; the other functions only format what they are
 * given.
 */
#include "archivetools/duplicatedetails.h"

#include "archivetools/duplicatesearch.h"
#include "platform/audio/audio.h"
#include "platform/audio/decoder.h"
#include "tags/clsAudioGenie.h"

#include <QFileInfo>
#include <cmath>

namespace sonavi {

DuplicateFileFacts readFileFacts(const QString& path, std::unique_ptr<audio::Decoder> decoder)
{
    DuplicateFileFacts facts;
    // The decoder goes over to the engine here and must not be used afterwards. Without a stream
    // the length stays 0 and the remaining facts are still read.
    if (const audio::Handle stream = audio::StreamCreateDecoder(std::move(decoder), audio::kStreamDecode)) {
        const qint64 bytes = audio::StreamGetLength(stream);
        // A negative result would become a huge length in the cast to quint64.
        if (bytes > 0)
            facts.seconds = std::max(0.0f, audio::ChannelBytes2Seconds(stream, quint64(bytes)));
        audio::StreamFree(stream);
    }
    // A tag session of its own: this runs beside the window, which keeps the program's.
    clsAudioGenie tags;
    // Must come before the getters: they take no path and report on the file this session has
    // analysed.
    tags.AUDIOAnalyzeFile(path);
    facts.bitrate = tags.AUDIOGetBitrate();
    facts.version = tags.AUDIOGetVersion();
    facts.sampleRate = tags.AUDIOGetSampleRate();
    facts.channelMode = tags.AUDIOGetChannelMode();
    const QFileInfo info(path);
    facts.created = info.birthTime();
    facts.modified = info.lastModified();
    return facts;
}

QString duplicatePlayingTime(double seconds)
{
    // Minutes are not carried into hours: 7384.9 gives 123 minutes, leaves 4.9 seconds and reads
    // "123:04".
    const auto minutes = static_cast<qint64>(std::floor(seconds / 60));
    const auto rest = static_cast<qint64>(std::floor(seconds - 60.0 * double(minutes)));
    return QStringLiteral("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(rest, 2, 10, QLatin1Char('0'));
}

QString FileTimeToText(const QDateTime& time)
{
    if (!time.isValid())
        return {};
    return time.toUTC().toString(QStringLiteral("dd.MM.yyyy  HH:mm:ss"));
}

QStringList duplicateDetailLines(const DuplicateRow& row, const DuplicateFileFacts& facts)
{
    const QChar tab(u'\t');
    // Playing time and both file times follow their label after a space, not a tab. Split at tabs,
    // the lines give 2, 2, 2, 5, 5 and 1 pieces, as long as no value holds a tab.
    return {
        QStringLiteral("Datei-Pfad:") + tab + row.pfad,
        QStringLiteral("Interpret:") + tab + row.interpret,
        QStringLiteral("Titel:") + tab + row.titel,
        QStringLiteral("Bitrate:") + tab + QString::number(facts.bitrate) + QStringLiteral("kbit ") + tab +
            QStringLiteral("Dateigröße:") + tab + row.size + tab + QStringLiteral("Spielzeit: ") +
            duplicatePlayingTime(facts.seconds),
        QStringLiteral("Version:") + tab + facts.version + tab + QStringLiteral("Samplerate:") + tab +
            QString::number(facts.sampleRate) + QStringLiteral("hz, ") + facts.channelMode + tab +
            QStringLiteral("Erstellt: ") + FileTimeToText(facts.created),
        QStringLiteral("Zuletzt geändert: ") + FileTimeToText(facts.modified),
    };
}

} // namespace sonavi
