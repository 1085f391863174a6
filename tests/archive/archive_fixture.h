#pragma once
// A data folder with an archive in the test's private HOME, the fake seams, and fake playlists.

#include "core/config.h"
#include "core/statefiles.h"
#include "archive/archivedatabase.h"
#include "archive/archivedatabases.h"
#include "archive/archiveschema.h"
#include "archive/archivestate.h"
#include "archive/archiveview.h"
#include "archive/playlistseam.h"
#include "support/fake_seams.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPoint>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace sonavi::test {

// Lets a search of data1 run to its first rows and its count (they come from threads of their own).
inline void waitForSearch(const ArchiveView& data1)
{
    while (data1.searching() || !data1.countKnown())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// Lets a find of data1 end (it runs on a thread of its own).
inline void waitForFind(const ArchiveView& data1)
{
    while (data1.finding())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

class FakePlaylists final : public ArchivePlaylists {
public:
    FakePlaylists() { saved_ = setArchivePlaylists(this); }
    ~FakePlaylists() override { setArchivePlaylists(saved_); }

    QStringList lists[3]; // paths of list 1 and list 2
    QList<QPair<int, QString>> added; // list and path of each record added
    QStringList dragEvents;

    int rowCount(int list) const override { return static_cast<int>(lists[list].size()); }
    QString rowPath(int list, int row) const override { return lists[list].at(row); }
    void AddtoList(int list, const ArchiveRecord& record) override { added.append({list, record.value(Field::Pfad)}); }
    void dragOverArchive(const QPoint&) override { dragEvents << QStringLiteral("over"); }
    void dragLeftArchive() override { dragEvents << QStringLiteral("left"); }
    void dragDroppedOnArchive() override { dragEvents << QStringLiteral("drop"); }
    void startArchiveDrag(const QString& label) override { dragEvents << QStringLiteral("start:") + label; }

private:
    ArchivePlaylists* saved_;
};

// Another program writing to the archive: it holds the write lock for as long as it lives.
class OtherProgramLock {
public:
    explicit OtherProgramLock(const QString& archivePath)
        : connection_(archivePath)
    {
        EXPECT_TRUE(QSqlQuery(connection_.database()).exec(QStringLiteral("BEGIN IMMEDIATE")));
    }
    ~OtherProgramLock() { QSqlQuery(connection_.database()).exec(QStringLiteral("ROLLBACK")); }

private:
    SqliteConnection connection_;
};

class ArchiveTest : public ::testing::Test {
protected:
    // The test's own settings; a test of the main window hands in the program's, which the window reads.
    ArchiveTest() : settings(ownSettings_) {}
    explicit ArchiveTest(Config& programSettings) : settings(programSettings) {}

    void SetUp() override
    {
        settings.DataFolder = QDir::homePath() + QStringLiteral("/Documents/Sonavi");
        QDir().mkpath(settings.DataFolder + QStringLiteral("/Musikarchiv"));
        QDir().mkpath(settings.DataFolder + QStringLiteral("/Wiedergabeliste"));
        settings.IniPath = settings.DataFolder + QStringLiteral("/sonavi.ini");
        settings.ArchivPfad = defaultArchivePath(settings);
        settings.WiedergabelistePfad = defaultPlaylistDatabasePath(settings);
    }
    void TearDown() override { archiveDatabase().close(); }

    // A new archive at ArchivPfad, open in the shared connection.
    void createArchive()
    {
        ASSERT_TRUE(createDatabaseFile(settings.ArchivPfad, DatabaseKind::Archive));
        ASSERT_TRUE(archiveDatabase().open(settings.ArchivPfad));
    }

    qint64 addRecord(const QString& titel, const QString& interpret, const QString& pfad = {})
    {
        FieldValues values;
        values.set(Field::Titel, titel);
        values.set(Field::Interpret, interpret);
        values.set(Field::Pfad, pfad);
        const auto nr = archiveDatabase().append(values);
        EXPECT_TRUE(nr.has_value()) << archiveDatabase().lastError().toStdString();
        return nr.value_or(0);
    }

    // An existing audio file for records whose file must be found.
    QString makeFile(const QString& name)
    {
        const QString path = settings.DataFolder + QStringLiteral("/Musik/") + name;
        QDir().mkpath(settings.DataFolder + QStringLiteral("/Musik"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("ID3");
        return path;
    }

private:
    Config ownSettings_;

protected:
    Config& settings;
    FakeSeams fakes;
};

} // namespace sonavi::test
