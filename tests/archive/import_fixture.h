#pragma once
// Audio files for the import tests: one short MP3 made by lame per test, copied under other names,
// tagged through TagLib, its stated length changed in its Info header.

#include "archive/titleimport.h"
#include "archive_fixture.h"

#include <QList>
#include <QPair>

namespace sonavi::test {

// The tag fields a test writes; empty ones are left out.
struct TagTexts {
    QString title, artist, album, year, genre, track, bpm, comment;
    QList<QPair<QString, QString>> comments; // ID3v2 comment frames: description, text

    bool isEmpty() const;
};

// Writes an ID3v1 tag from v1 and an ID3v2 tag (version 2.3) from v2 into the MP3 at path; an empty
// one is not written.
bool writeTags(const QString& path, const TagTexts& v1, const TagTexts& v2);

// Sets the length that the LAME Info header of the MP3 at path states (8000 Hz, 576 samples a frame); the
// file grows to hold that length at 8 kbit/s, and the header states its bytes.
bool setStatedSamples(const QString& path, qint64 samples);

// Writes a file of the given bytes.
bool writeBytes(const QString& path, const QByteArray& bytes);

class ImportTest : public ArchiveTest {
protected:
    void SetUp() override;

    // A copy of the short MP3 at path (its folder made when missing).
    QString copyMp3(const QString& path);
    // The archive record of path; an invalid one when there is none.
    ArchiveRecord recordOf(const QString& path);
    int recordCount();

    QString music; // a folder for the test's files, ending in "/"
    QString base;  // the short MP3
};

} // namespace sonavi::test
