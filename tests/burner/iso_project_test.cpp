// The burn project: directories and files, their lookups, the folder scan and the project file.
#include "iso/isolayout.h"
#include "iso/isoproject.h"
#include "iso_fixtures.h"
#include "support/full_disk.h"

#include <QTemporaryDir>

#include <limits>

#include <gtest/gtest.h>

namespace discwright::test {
namespace {

class IsoProjectTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    IsoProject project;

    // The default content is one byte, for tests that care about names and not sizes.
    QString local(const QString& name, const QByteArray& content = "x") { return makeFile(tmp.path() + "/" + name, content); }
};

TEST_F(IsoProjectTest, AddFileRecordsNameFoldersAndSize)
{
    ASSERT_TRUE(project.NewDir("\\", "MUSIC", "/somewhere/MUSIC"));
    const QString path = local("sub/a.mp3", QByteArray(5000, 'a'));
    ASSERT_TRUE(project.AddFile(path, "\\MUSIC"));
    EXPECT_EQ(project.lastError(), IsoError::None);
    EXPECT_EQ(project.GetFiles("\\MUSIC\\"), QStringList {"a.mp3"});
    EXPECT_EQ(project.FileCount("\\MUSIC"), 1);
    // The lookup ignores case but returns the name as stored. The fields are 0 name, 1 ISO folder,
    // 2 ISO path, 3 local folder and 4 size.
    EXPECT_EQ(project.GetFileDetailByPath("\\music\\A.MP3", 0), "a.mp3");
    EXPECT_EQ(project.GetFileDetailByPath("\\MUSIC\\a.mp3", 1), "\\MUSIC\\");
    EXPECT_EQ(project.GetFileDetailByPath("\\MUSIC\\a.mp3", 2), "\\MUSIC\\a.mp3");
    EXPECT_EQ(project.GetFileDetailByPath("\\MUSIC\\a.mp3", 3), tmp.path() + "/sub/");
    EXPECT_EQ(project.GetFileDetailByPath("\\MUSIC\\a.mp3", 4), "5000");
    // The first sector exists only during a build, and a field number past the last one gives an
    // empty text as well.
    EXPECT_EQ(project.GetFileDetailByPath("\\MUSIC\\a.mp3", 5), "");
    EXPECT_EQ(project.GetFileDetailByPath("\\MUSIC\\a.mp3", 6), "");
    // An empty string leads the list, so the paths start at index 1.
    EXPECT_EQ(project.GetLocalFiles(), QStringList({"", path}));
    // The local folder comes back with a trailing slash although it was given without one. A lone
    // backslash is the answer both for the root and for a directory that does not exist.
    EXPECT_EQ(project.GetLocalDir("\\music"), "/somewhere/MUSIC/");
    EXPECT_EQ(project.GetLocalDir("\\"), "\\");
    EXPECT_EQ(project.GetLocalDir("\\NONE\\"), "\\");
}

TEST_F(IsoProjectTest, AFolderNamedInAnotherCaseStoresIntoTheDirectoryAsItIs)
{
    ASSERT_TRUE(project.NewDir("\\", "MUSIC", ""));
    ASSERT_TRUE(project.AddFile(local("a.mp3"), "\\music"));
    EXPECT_EQ(project.GetFiles("\\MUSIC\\"), QStringList {"a.mp3"});
    EXPECT_TRUE(project.ISOFileExists("\\MUSIC\\a.mp3"));
    ASSERT_TRUE(project.NewDir("\\music\\", "Sub", ""));
    // The parent's stored spelling is used in the new path, not the one in the call. Otherwise one
    // directory would appear under two spellings.
    EXPECT_EQ(project.dirs().last().isoPath, "\\MUSIC\\Sub\\");
}

TEST_F(IsoProjectTest, RefusalsSayWhyAndChangeNothing)
{
    ASSERT_TRUE(project.NewDir("\\", "Dir", ""));
    ASSERT_TRUE(project.AddFile(local("A.MP3"), "\\"));
    local("other/a.mp3");
    local("other/A.MP3");
    local("other/Dir");
    // Neither Ω nor ψ exists in Windows-1252, so both names would become x_.mp3 in the image. The
    // first is accepted and the second clashes with it.
    local("other/xΩ.mp3");
    local("other/xψ.mp3");
    ASSERT_TRUE(project.AddFile(tmp.path() + "/other/xΩ.mp3", "\\"));
    local(".hidden.mp3");
    // NameExists means the very same name is taken, by a file or a directory. NameClash means the
    // names differ in the project but would be the same in the image, such as a.mp3 and A.MP3.
    // Hidden files and folders count as missing files.
    const struct {
        QString localFile, isoFolder;
        IsoError error;
    } cases[] = {
        {tmp.path() + "/missing.mp3", "\\", IsoError::LocalFileMissing},
        {tmp.path() + "/.hidden.mp3", "\\", IsoError::LocalFileMissing},
        {tmp.path() + "/other", "\\", IsoError::LocalFileMissing},
        {tmp.path() + "/other/a.mp3", "\\NONE\\", IsoError::IsoFolderMissing},
        {tmp.path() + "/other/A.MP3", "\\", IsoError::NameExists},
        {tmp.path() + "/other/a.mp3", "\\", IsoError::NameClash},
        {tmp.path() + "/other/Dir", "\\", IsoError::NameExists},
        {tmp.path() + "/other/xψ.mp3", "\\", IsoError::NameClash},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(project.AddFile(c.localFile, c.isoFolder)) << c.localFile.toStdString();
        EXPECT_EQ(project.lastError(), c.error) << c.localFile.toStdString();
        EXPECT_FALSE(project.lastErrorText().isEmpty());
    }
    EXPECT_EQ(project.GetFiles("\\"), QStringList({"A.MP3", "xΩ.mp3"}));
    EXPECT_TRUE(project.ISOFileExists("\\A.MP3"));
    // File lookup respects case, unlike the directory lookup and the check for clashes.
    EXPECT_FALSE(project.ISOFileExists("\\a.mp3"));

    EXPECT_FALSE(project.NewDir("\\NONE", "x", ""));
    EXPECT_EQ(project.lastError(), IsoError::IsoFolderMissing);
    // Between two directories a difference in case alone already counts as the same name, so this
    // is NameExists; against the file A.MP3 below it is NameClash.
    EXPECT_FALSE(project.NewDir("\\", "DIR", ""));
    EXPECT_EQ(project.lastError(), IsoError::NameExists);
    EXPECT_FALSE(project.NewDir("\\", "a.mp3", ""));
    EXPECT_EQ(project.lastError(), IsoError::NameClash);
    // Refused are empty names, the two names with a special meaning, names holding either
    // separator, and 256 characters.
    for (const QString& name : QStringList {"", ".", "..", "a\\b", "a/b", QString(256, QChar(0x6E))}) {
        EXPECT_FALSE(project.NewDir("\\", name, "")) << name.toStdString();
        EXPECT_EQ(project.lastError(), IsoError::NameInvalid);
    }
    // One trailing backslash is dropped from the name and does not count as a separator in it.
    EXPECT_TRUE(project.NewDir("\\", "Neu\\", ""));
    EXPECT_EQ(project.GetDirs("\\"), QStringList({"Dir", "Neu"}));
}

TEST_F(IsoProjectTest, DirectoryLookupsIgnoreCaseButWantTheTrailingBackslash)
{
    ASSERT_TRUE(project.NewDir("\\", "MUSIC", ""));
    EXPECT_TRUE(project.ISODirExists("\\music\\"));
    // Without the backslash at the end the path is not recognised as a directory, and the listing
    // below is empty instead of an error.
    EXPECT_FALSE(project.ISODirExists("\\MUSIC"));
    EXPECT_EQ(project.DirCount("\\"), 1);
    EXPECT_EQ(project.GetDirs("\\Music"), QStringList());
    EXPECT_EQ(project.DirCount("\\MUSIC\\"), 0);
}

TEST_F(IsoProjectTest, RemovingAFolderTakesItsTreeButNotItsNamesakes)
{
    // AB shares its first letters with A but does not lie below it. Removal must compare against
    // "\A\" with the closing backslash, or AB would go too.
    for (const auto& [parent, name] : {std::pair {"\\", "A"}, {"\\A\\", "B"}, {"\\", "AB"}, {"\\A\\B\\", "C"}})
        ASSERT_TRUE(project.NewDir(parent, name, ""));
    ASSERT_TRUE(project.AddFile(local("1.mp3"), "\\A\\B\\C"));
    ASSERT_TRUE(project.AddFile(local("2.mp3"), "\\AB\\"));
    ASSERT_TRUE(project.AddFile(local("3.mp3"), "\\"));

    EXPECT_FALSE(project.RemDir("\\"));
    EXPECT_EQ(project.lastError(), IsoError::RootNotRemovable);
    EXPECT_FALSE(project.RemDir("\\X\\"));
    EXPECT_EQ(project.lastError(), IsoError::NoSuchDirectory);
    // RemDir accepts another case and a missing backslash, and takes B, C and the file in C along.
    ASSERT_TRUE(project.RemDir("\\a"));
    QStringList paths;
    for (const IsoDirEntry& dir : project.dirs())
        paths.append(dir.isoPath);
    EXPECT_EQ(paths, QStringList({"\\", "\\AB\\"}));
    EXPECT_EQ(project.GetLocalFiles(), QStringList({"", tmp.path() + "/2.mp3", tmp.path() + "/3.mp3"}));
    // The name is free again.
    EXPECT_TRUE(project.NewDir("\\", "a", ""));

    // RemFile, in contrast, wants the exact case.
    EXPECT_FALSE(project.RemFile("\\3.MP3"));
    EXPECT_EQ(project.lastError(), IsoError::NoSuchFile);
    EXPECT_TRUE(project.RemFile("\\3.mp3"));
    EXPECT_TRUE(project.RemFile("\\AB\\2.mp3"));
    EXPECT_EQ(project.GetLocalFiles(), QStringList {""});

    project.ClearDirsFiles();
    // The root remains after clearing; a project is never without it.
    EXPECT_EQ(project.dirs().size(), 1);
    EXPECT_TRUE(project.files().isEmpty());
}

TEST_F(IsoProjectTest, AddDirScansDepthFirstAndLeavesOutHiddenFilesAndLinkLoops)
{
    const QString root = tmp.path() + "/Musik";
    makeFile(root + "/b.mp3", "b");
    makeFile(root + "/a.mp3", "a");
    makeFile(root + "/.versteckt", "h");
    makeFile(root + "/Alben/x/1.mp3", "1");
    makeFile(root + "/Alben/2.mp3", "2");
    makeFile(root + "/Zeug/3.mp3", "3");
    QDir().mkpath(root + "/Leer");
    // The first link leads from inside the tree back to its top and would make the scan endless.
    // The second makes no loop, yet Zeug2 is not expected in the result either, since its folder
    // is already there as Zeug.
    ASSERT_TRUE(QFile::link(root, root + "/Alben/x/zurück"));
    ASSERT_TRUE(QFile::link(root + "/Zeug", root + "/Zeug2"));

    // The trailing slash must not matter: the directory is still named after the folder, Musik.
    ASSERT_TRUE(project.AddDir(root + "/", "\\"));
    QStringList dirs;
    for (const IsoDirEntry& dir : project.dirs())
        dirs.append(dir.isoPath);
    // Alben is followed by its own subfolder x before Leer is reached, and the empty folder is
    // kept.
    EXPECT_EQ(dirs, QStringList({"\\", "\\Musik\\", "\\Musik\\Alben\\", "\\Musik\\Alben\\x\\", "\\Musik\\Leer\\",
                                 "\\Musik\\Zeug\\"}));
    QStringList files;
    for (const IsoFileEntry& file : project.files())
        files.append(file.isoPath());
    // A folder's own files come in name order ahead of those in its subfolders.
    EXPECT_EQ(files, QStringList({"\\Musik\\a.mp3", "\\Musik\\b.mp3", "\\Musik\\Alben\\2.mp3",
                                  "\\Musik\\Alben\\x\\1.mp3", "\\Musik\\Zeug\\3.mp3"}));
    EXPECT_EQ(project.GetLocalDir("\\Musik\\Alben"), root + "/Alben/");

    // Again: the folder exists, every file is refused one by one, and the new one is added.
    makeFile(root + "/c.mp3", "c");
    EXPECT_TRUE(project.AddDir(root, "\\"));
    // Five files from the first scan and c.mp3; the refusals of the five did not stop the scan.
    EXPECT_EQ(project.files().size(), 6);
    EXPECT_EQ(project.files().last().isoPath(), "\\Musik\\c.mp3");

    // An existing path that is a file counts as a missing folder.
    EXPECT_FALSE(project.AddDir(root + "/a.mp3", "\\"));
    EXPECT_EQ(project.lastError(), IsoError::LocalFolderMissing);
    // Into a folder that does not exist nothing is added, and the call still succeeds.
    EXPECT_TRUE(project.AddDir(root, "\\NONE\\"));
    EXPECT_EQ(project.files().size(), 6);
}

TEST_F(IsoProjectTest, DirectoriesStopAtTheDepthLimit)
{
    QString parent = "\\";
    // The root does not count as a level: kMaxIsoDepth directories may lie nested below it, and
    // the next one is refused.
    for (int depth = 1; depth <= kMaxIsoDepth; ++depth) {
        ASSERT_TRUE(project.NewDir(parent, "d", "")) << depth;
        parent += "d\\";
    }
    EXPECT_FALSE(project.NewDir(parent, "d", ""));
    EXPECT_EQ(project.lastError(), IsoError::TooDeep);
}

TEST_F(IsoProjectTest, FilesAndProjectsOf2GiBAreRefused)
{
    auto sparse = [&](const QString& name, qint64 size) {
        QFile file(tmp.path() + "/" + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // Resizing gives the file its length without writing data, so the test needs hardly any
        // disk space.
        EXPECT_TRUE(file.resize(size));
        return file.fileName();
    };
    // The limit itself is already too much, before any header is added.
    EXPECT_FALSE(project.AddFile(sparse("big.bin", kIsoSizeLimit), "\\"));
    EXPECT_EQ(project.lastError(), IsoError::TooLarge);
    ASSERT_TRUE(project.AddFile(sparse("half1.bin", kIsoSizeLimit / 2), "\\"));
    // The two files leave 100 sectors. The header and the root need at least 21 of them, so 99
    // more do not fit, while the one sector of tiny.bin does.
    ASSERT_TRUE(project.AddFile(sparse("almost.bin", kIsoSizeLimit / 2 - 100 * 2048), "\\"));
    // What is left is less than the header needs.
    EXPECT_FALSE(project.AddFile(sparse("small.bin", 99 * 2048), "\\"));
    EXPECT_EQ(project.lastError(), IsoError::TooLarge);
    EXPECT_EQ(project.files().size(), 2);
    EXPECT_TRUE(project.AddFile(sparse("tiny.bin", 10), "\\"));
}

TEST_F(IsoProjectTest, TheRunningImageSizeIsTheLaidOutOne)
{
    // Computes the size anew from both lists, as the reference for the sum the project keeps up to
    // date with each change.
    auto laidOut = [&] { return computeIsoLayout(project.dirs(), project.files()).isoSize; };
    // Long names fill the root's sectors; a folder made after them pushes every file record back.
    for (int i = 0; i < 60; ++i) {
        // Name lengths vary from file to file, so the gaps at the sector ends of the root differ
        // in size.
        ASSERT_TRUE(project.AddFile(local(QString("%1_%2.mp3").arg(i).arg(QString(i % 50 + 20, 'n')), "x"), "\\"));
        ASSERT_EQ(project.imageBytes(), laidOut()) << i;
    }
    for (int i = 0; i < 30; ++i) {
        // D0 is made first in the root. After it, folders with a number divisible by 3 go into D0
        // and the rest into the root, so both directories grow. Names grow by 7 letters a step.
        ASSERT_TRUE(project.NewDir(i % 3 || i == 0 ? "\\" : "\\D0\\", QString("D%1%2").arg(i).arg(QString(i * 7, 'd')), ""));
        ASSERT_EQ(project.imageBytes(), laidOut()) << i;
    }
    ASSERT_TRUE(project.AddFile(local("late.mp3", QByteArray(5000, 'l')), "\\D0\\"));
    EXPECT_EQ(project.imageBytes(), laidOut());
    // File 7 has 7 % 50 + 20 = 27 letters n. Removing it moves the records behind it forward.
    ASSERT_TRUE(project.RemFile("\\7_" + QString(27, 'n') + ".mp3"));
    EXPECT_EQ(project.imageBytes(), laidOut());
    // Takes the nested folders and late.mp3 along, so directories, path table and file data shrink
    // at once.
    ASSERT_TRUE(project.RemDir("\\D0\\"));
    EXPECT_EQ(project.imageBytes(), laidOut());
}

// A project file that does not fit keeps the earlier one byte for byte, and nothing beside it.
TEST_F(IsoProjectTest, AFullDiskKeepsTheEarlierProjectFile)
{
    sonavi::test::FullDisk disk({}, 512);
    FULL_DISK_OR_SKIP(disk);
    for (int i = 0; i < 120; ++i) // some 10 KB of project, less than a write buffer
        ASSERT_TRUE(project.AddFile(local(QStringLiteral("%1 %2.mp3").arg(i).arg(QString(60, u'n'))), "\\"));
    // A first save on the ordinary disk gives the size needed to work out how much room to leave.
    ASSERT_TRUE(project.SaveProject(tmp.path() + "/size.iso9660"));
    const qint64 size = QFileInfo(tmp.path() + "/size.iso9660").size();
    const QString file = disk.path() + "/p.iso9660";
    const QByteArray earlier = readAll(makeFile(file, "an earlier project"));
    // With size - 4096 bytes free, the end of the file does not fit. As the text is smaller than a
    // write buffer, the failure may show up only when the buffer is flushed.
    for (const qint64 left : {qint64(0), size - 4096}) {
        SCOPED_TRACE(left);
        disk.fill(left);
        EXPECT_FALSE(project.SaveProject(file));
        disk.release();
        EXPECT_EQ(readAll(file), earlier);
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList {"p.iso9660"});
    }
    // With the space released the same project is saved, so the refusals above were due to the
    // disk.
    ASSERT_TRUE(project.SaveProject(file));
    IsoProject loaded;
    ASSERT_TRUE(loaded.LoadProject(file));
    EXPECT_EQ(loaded.files().size(), 120);
}

TEST_F(IsoProjectTest, SaveAndLoadRestoreBothListsInOrder)
{
    ASSERT_TRUE(project.NewDir("\\", "Größen", "/x"));
    ASSERT_TRUE(project.NewDir("\\Größen\\", "ÿ-Ordner", ""));
    // In Windows-1252 ÿ is the byte 0xFF, which separates the entries of a project file. In UTF-8
    // it is C3 BF, and 0xFF does not occur at all.
    ASSERT_TRUE(project.AddFile(local("Über ÿ.mp3", "12345"), "\\Größen\\ÿ-Ordner"));
    ASSERT_TRUE(project.AddFile(local("z.mp3"), "\\"));
    const QString file = tmp.path() + "/p.iso9660";
    ASSERT_TRUE(project.SaveProject(file));
    EXPECT_TRUE(readAll(file).startsWith("ISO9660"));

    IsoProject loaded;
    // Loading replaces what was there before; the last check of this test finds no trace of this
    // directory.
    ASSERT_TRUE(loaded.NewDir("\\", "alt", "/alt"));
    ASSERT_TRUE(loaded.LoadProject(file));
    ASSERT_EQ(loaded.dirs().size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(loaded.dirs()[i].isoPath, project.dirs()[i].isoPath);
        // Local folders of directories are not restored: "/x" was given for the first one and
        // comes back empty. Files keep their local paths.
        EXPECT_EQ(loaded.dirs()[i].localFolder, "");
    }
    ASSERT_EQ(loaded.files().size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(loaded.files()[i].isoPath(), project.files()[i].isoPath());
        EXPECT_EQ(loaded.files()[i].localPath(), project.files()[i].localPath());
        EXPECT_EQ(loaded.files()[i].size, project.files()[i].size);
    }
    EXPECT_EQ(loaded.GetLocalDir("\\alt\\"), "\\");
}

// Stands for "count the entries". It is a value no case passes as a real count, so that -1 stays
// free for the damaged file with a negative count.
constexpr qint32 kCountOfEntries = std::numeric_limits<qint32>::min();

// A project file from its parts; each part given as bytes.
QByteArray projectFile(const QList<QByteArray>& dirs, const QList<QByteArray>& files,
                       qint32 dirCount = kCountOfEntries, qint32 fileCount = kCountOfEntries)
{
    // A block is a little-endian count of entries, a little-endian length in bytes, and the
    // entries joined by 0xFF. Zero bytes separate the fields of an entry: name and parent for a
    // directory; name, ISO folder, local folder and size for a file.
    auto block = [](const QList<QByteArray>& entries, qint32 count) {
        const QByteArray joined = entries.join('\xFF');
        QByteArray out(8, '\0');
        qToLittleEndian(count == kCountOfEntries ? qint32(entries.size()) : count, out.data());
        qToLittleEndian(qint32(joined.size()), out.data() + 4);
        return out + joined;
    };
    return "ISO9660" + block(dirs, dirCount) + block(files, fileCount);
}

TEST_F(IsoProjectTest, LoadingAProjectNearTheSizeLimitPlacesEachRecordOnce)
{
    // One large file, then small ones that bring the image close to 2 GiB: every entry is checked against the
    // limit as it is loaded, and laying the image out again for each of them would place about kFiles² / 5
    // records.
    constexpr int kFiles = 3000;
    QList<QByteArray> files;
    for (int i = 0; i < kFiles; ++i) {
        // The first file stays 3200 sectors below the limit and the other 2999 take one each. That
        // leaves 201 sectors for the header and the root, so the project just fits.
        const QByteArray size = i == 0 ? QByteArray::number(kIsoSizeLimit - qint64(kFiles + 200) * 2048) : "1";
        // The explicit length of 11 keeps the zero bytes between the fields. Nothing exists under
        // /m/: loading does not look for the local files.
        files << "t" + QByteArray::number(i) + QByteArray(".mp3\0\\\0/m/\0", 11) + size;
    }
    const QString path = makeFile(tmp.path() + "/near.iso9660", projectFile({QByteArray("\0\\", 2)}, files));
    // The counter is read before and after because it may already hold placements from earlier
    // work.
    const quint64 before = isoRecordPlacements();
    ASSERT_TRUE(project.LoadProject(path)) << project.lastErrorText().toStdString();
    // Two placements per file leave some room above the one expected, yet stay far below the 1.8
    // million of laying out anew for each file.
    EXPECT_LT(isoRecordPlacements() - before, quint64(2 * kFiles));
    ASSERT_EQ(project.files().size(), kFiles);
    EXPECT_GT(project.imageBytes(), kIsoSizeLimit - 500 * 2048);
    EXPECT_EQ(project.imageBytes(), computeIsoLayout(project.dirs(), project.files()).isoSize);
}

TEST_F(IsoProjectTest, DamagedProjectFilesAreRefusedAndChangeNothing)
{
    // The root's entry has an empty name and a lone backslash as its parent.
    const QByteArray root("\0\\", 2);
    const QByteArray music("Music\0\\", 7);
    // The literal is split before 12, or \0 and the digits would be read as one octal escape.
    const QByteArray file("a.mp3\0\\Music\\\0/x/\0" "12", 20);
    QByteArray deep = root;
    QList<QByteArray> deepDirs {root};
    QString parent = "\\";
    // Runs one level past the limit, each entry naming the directory before it as its parent, so
    // that depth is the only thing wrong with this list.
    for (int i = 0; i <= kMaxIsoDepth; ++i) {
        deepDirs.append(QByteArray("d\0", 2) + parent.toUtf8());
        parent += "d\\";
    }
    QByteArray truncated = projectFile({root, music}, {file});
    truncated.chop(3);
    QByteArray hugeLength = projectFile({root}, {});
    // Offset 11 lies behind the 7 bytes of the signature and the 4 of the count, which is the
    // length of the directory block.
    qToLittleEndian(qint32(0x7FFFFFFF), hugeLength.data() + 11);
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"signature", "ISO9661" + projectFile({root}, {}).mid(7)},
        {"short", "ISO9660\1\0"},
        {"count differs", projectFile({root, music}, {file}, 3)},
        {"negative count", projectFile({root, music}, {file}, 2, -1)},
        {"truncated block", truncated},
        {"length past the end", hugeLength},
        {"no root", projectFile({music}, {})},
        {"missing parent", projectFile({root, QByteArray("x\0\\Nope\\", 8)}, {})},
        {"case twins", projectFile({root, music, QByteArray("MUSIC\0\\", 7)}, {})},
        {"too deep", projectFile(deepDirs, {})},
        {"file folder missing", projectFile({root}, {file})},
        {"size not a number", projectFile({root, music}, {QByteArray("a.mp3\0\\Music\\\0/x/\0zwölf", 24)})},
        {"size of 2 GiB", projectFile({root, music}, {QByteArray("a.mp3\0\\Music\\\0/x/\0" "2147483648", 28)})},
        {"fields missing", projectFile({root, music}, {QByteArray("a.mp3\0\\Music\\", 13)})},
    };
    IsoProject target;
    // This directory must survive all the refused loads, so a file has to be checked completely
    // before the lists are replaced.
    ASSERT_TRUE(target.NewDir("\\", "Bleibt", ""));
    for (const auto& c : cases) {
        const QString path = makeFile(tmp.path() + "/bad.iso9660", c.bytes);
        EXPECT_FALSE(target.LoadProject(path)) << c.what;
        EXPECT_TRUE(target.lastError() == IsoError::ProjectFileInvalid) << c.what;
        EXPECT_EQ(target.GetDirs("\\"), QStringList {"Bleibt"}) << c.what;
    }
    EXPECT_TRUE(target.LoadProject(makeFile(tmp.path() + "/good.iso9660", projectFile({root, music}, {file}))));
    // The valid file is accepted by the same object after all the refusals, although /x/a.mp3 is
    // not there.
    EXPECT_EQ(target.GetLocalFiles(), QStringList({"", "/x/a.mp3"}));
    // Texts of older files in Windows-1252 are read as such.
    const QByteArray legacy("Gr\xF6\xDF" "e\0\\", 7);
    // The bytes F6 DF, for ö and ß, are not valid UTF-8.
    EXPECT_TRUE(target.LoadProject(makeFile(tmp.path() + "/legacy.iso9660", projectFile({root, legacy}, {}))));
    EXPECT_EQ(target.GetDirs("\\"), QStringList {"Größe"});
    EXPECT_FALSE(target.LoadProject(tmp.path() + "/none.iso9660"));
    // A file that cannot be opened has an error of its own, apart from ProjectFileInvalid for bad
    // content.
    EXPECT_EQ(target.lastError(), IsoError::ProjectFileError);
}

} // namespace
} // namespace discwright::test
