#pragma once
// An archive in the test's private HOME with records whose files exist (or not), read by a Data1 of its own.

#include "archive/archive_fixture.h"
#include "archive/archiveview.h"

#include <memory>

namespace sonavi::test {

class ArchiveToolsTest : public ArchiveTest {
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        createArchive();
    }
    void TearDown() override
    {
        data1.reset();
        ArchiveTest::TearDown();
    }

    // An empty archive and no music files, in place of what was there.
    void freshArchive()
    {
        data1.reset();
        archiveDatabase().close();
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(settings.ArchivPfad + QLatin1String(suffix));
        QDir(settings.DataFolder + QStringLiteral("/Musik")).removeRecursively();
        createArchive();
    }

    // A record whose file (below the data folder's "Musik", folders made as needed) exists unless missing.
    qint64 addTitle(const QString& relativePath, const QString& titel, bool missing = false)
    {
        const QString path = settings.DataFolder + QStringLiteral("/Musik/") + relativePath;
        if (!missing) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(2048, 'x'));
        }
        return addRecord(titel, QStringLiteral("Artist of ") + titel, path);
    }
    QString musicPath(const QString& relativePath) const
    {
        return settings.DataFolder + QStringLiteral("/Musik/") + relativePath;
    }
    // The path below "Musik", as the tables of cases give it.
    QString relative(const QString& path) const
    {
        return path.mid(settings.DataFolder.size() + QStringLiteral("/Musik/").size());
    }

    ArchiveView& openData1()
    {
        data1 = std::make_unique<ArchiveView>(archiveDatabase());
        data1->setDatabaseName(settings.ArchivPfad);
        EXPECT_TRUE(data1->refresh());
        return *data1;
    }

    std::unique_ptr<ArchiveView> data1;
};

} // namespace sonavi::test
