#include "support/cd_image.h"

#include <QFile>
#include <QTextStream>

namespace sonavi::test {

qint16 cdSample(int track, qint64 frame) { return qint16((track + 1) * 1000 + frame % 733); }

QString makeCdImage(const QString& dir, const std::vector<CdImageTrack>& tracks)
{
    QFile bin(dir + QStringLiteral("/disc.bin"));
    bin.open(QIODevice::WriteOnly);
    QString cue = QStringLiteral("FILE \"disc.bin\" BINARY\n");
    int lba = 0;
    for (size_t t = 0; t < tracks.size(); ++t) {
        const CdImageTrack& track = tracks[t];
        cue += QStringLiteral("  TRACK %1 %2\n    INDEX 01 %3:%4:%5\n")
                   .arg(t + 1, 2, 10, QLatin1Char('0'))
                   .arg(track.audio ? QStringLiteral("AUDIO") : QStringLiteral("MODE1/2352"))
                   .arg(lba / 75 / 60, 2, 10, QLatin1Char('0'))
                   .arg(lba / 75 % 60, 2, 10, QLatin1Char('0'))
                   .arg(lba % 75, 2, 10, QLatin1Char('0'));
        QByteArray bytes(track.sectors * 2352, '\0');
        if (track.audio) {
            auto* samples = reinterpret_cast<qint16*>(bytes.data());
            for (qint64 i = 0; i < qint64(track.sectors) * 588; ++i) {
                samples[2 * i] = cdSample(int(t), i);
                samples[2 * i + 1] = qint16(-cdSample(int(t), i));
            }
        }
        bin.write(bytes);
        lba += track.sectors;
    }
    QFile file(dir + QStringLiteral("/disc.cue"));
    file.open(QIODevice::WriteOnly);
    file.write(cue.toLatin1());
    return file.fileName();
}

CdDrivesForTest::CdDrivesForTest(CdState& state, audio::CdDriveList drives)
{
    state.setDriveSource([drives] { return drives; });
}

} // namespace sonavi::test
