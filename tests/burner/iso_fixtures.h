/*
 * Makes source files with reproducible content, reads finished images back by sector and number,
 * and runs command-line programs for comparison. A test writes its input with patternBytes and
 * makeFile, builds an image, loads it with readAll and picks fields out of sectorOf by byte
 * offset. Nothing is shared between calls, and the functions are inline so that several test
 * sources can include them.
 */
#pragma once
// Small helpers of the ISO tests: files made in a temporary folder, image bytes, outside tools.

#include "support/audio_fixtures.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QtEndian>

#include <chrono>
#include <gtest/gtest.h>

namespace discwright::test {

inline QByteArray patternBytes(qint64 size, int seed = 1)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // Adding 1 keeps the start value from being zero for seed 0, and different seeds give
    // different contents.
    quint32 x = 2654435761u * quint32(seed + 1);
    for (qint64 i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        bytes[i] = char(x >> 24);
    }
    return bytes;
}

inline QString makeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
    return path;
}

inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    // An unreadable file gives the same empty array as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QByteArray sectorOf(const QByteArray& image, qint64 sector)
{
    return image.mid(sector * 2048, 2048);
}

inline quint32 le32At(const QByteArray& bytes, qint64 at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

inline quint32 be32At(const QByteArray& bytes, qint64 at)
{
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

inline void putLe32(QByteArray& bytes, qint64 at, quint32 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

inline QDateTime fixedTime()
{
    return QDateTime(QDate(2026, 12, 14), QTime(21, 34, 5), QTimeZone::utc()); // stated as it is on every machine
}

struct ToolRun {
    // Stays -1 if the program does not start, runs out of time or crashes, so a check for 0 covers
    // these too.
    int exitCode = -1;
    QByteArray output;
};

inline ToolRun runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ToolRun run;
    const int limit = int(std::chrono::milliseconds(sonavi::test::kToolWait).count());
    if (!process.waitForStarted(limit)) {
        run.output = (program + QStringLiteral(" did not start: ") + process.errorString()).toUtf8();
        return run;
    }
    if (!process.waitForFinished(limit)) {
        process.kill();
        // Waits for the killed process to end before its QProcess is destroyed.
        process.waitForFinished();
        run.output = QStringLiteral("a time-out: %1 had not ended after %2 s").arg(program).arg(limit / 1000).toUtf8();
        return run;
    }
    run.output = process.readAll();
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

} // namespace discwright::test
