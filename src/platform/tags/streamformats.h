#pragma once
// Stream headers of formats TagLib 1.13 does not read or reads only in part: AAC (ADTS, ADIF), Monkey's
// Audio and Musepack. Each reader takes the first bytes of a file and answers valid = false for anything
// else; every length it follows is checked against the bytes it has.

#include <QByteArray>
#include <QString>

namespace sonavi::platform::tags {

// Offset just past an ID3v2 tag at the start of data (0 when there is none).
qsizetype skipLeadingId3v2(const QByteArray& data);

struct AacFacts {
    bool valid = false;
    QString headerType;  // "ADTS", "ADIF"
    QString profile;     // "Main", "LC", "SSR", "LTP"
    QString bitrateType; // "CBR", "VBR"
};
AacFacts readAacFacts(const QByteArray& data);

struct MonkeyFacts {
    bool valid = false;
    int version = 0;
    int compressionLevel = 0; // 1000 .. 5000
    int bits = 0;
    int channels = 0;
    qint32 sampleRate = 0;
    qint32 frames = 0;
    qint32 samplesPerFrame = 0;
    qint32 samples = 0;
    float peak = 0; // share of full scale, 0 when the header keeps none
};
MonkeyFacts readMonkeyFacts(const QByteArray& data);
QString monkeyCompressionName(int level);

struct MusepackFacts {
    bool valid = false;
    int streamVersion = 0;
    qint32 frames = 0;
};
MusepackFacts readMusepackFacts(const QByteArray& data);

} // namespace sonavi::platform::tags
