#pragma once
// The recording date and the other tags of an MP3 file as two other programs read them: mutagen (python3-mutagen)
// and ffprobe.

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace sonavi::test {

// mutagen's lines: each date frame as the tag holds it ("TDAT 1205"), and the recording time it makes of
// them ("recorded 1999-05-12"); ffprobe's: each tag it shows ("ffprobe date=1999-05-12").
QStringList datesReadByOthers(const QString& path);

// Whether both read one recording date of year (none when year is empty), and no text of gone (parts of the
// date the file held before) anywhere.
::testing::AssertionResult othersReadOneDate(const QString& path, const QString& year, const QStringList& gone);

// mutagen's frames ("TLEN 2000", "COMM Mitschnitt") and ffprobe's tags ("ffprobe comment=Mitschnitt"); a line
// "warning: ..." for each that either wrote to its error output, "failed: ..." where one could not read the file.
QStringList tagsReadByOthers(const QString& path);

} // namespace sonavi::test
