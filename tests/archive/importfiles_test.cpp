// Finding the files of the import window: one folder, and the two scans of a tree.
#include "archive/importfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace sonavi;

namespace {

// Creates empty files, so the tests show that files are found by name and kind, not by content. A
// name ending in "/" makes only a folder: absolutePath drops just the last slash, so mkpath
// creates the folder itself.
QString makeTree(const QStringList& files)
{
    const QString root = QDir::homePath() + QStringLiteral("/Baum/");
    for (const QString& name : files) {
        const QString path = root + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (name.endsWith(u'/'))
            continue;
        QFile file(path);
        // EXPECT, since ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    }
    return root;
}

QStringList relative(const QString& root, const QStringList& paths)
{
    QStringList out;
    // A path outside root gets a "?" in front, so it fails the comparison instead of passing for a
    // relative one.
    for (const QString& path : paths)
        out << (path.startsWith(root) ? path.mid(root.size()) : QStringLiteral("?") + path);
    return out;
}

} // namespace

TEST(ImportFiles, AFolderListsItsMp3AndOggFilesOfAnyCaseByName)
{
    // "Alt.mp3" is a folder despite its name, so neither it nor the file inside may be listed.
    const QString root = makeTree({"Lied.MP3", "Lied2.Ogg", "lied3.mp3x", "liste.txt", ".mp3", "Alt.mp3/innen.mp3",
                                   "aber.mp3"});
    const QStringList found = listAudioFiles(root.chopped(1)); // without the trailing "/"
    // Case is ignored in the order: by character code "Lied.MP3" would come before "aber.mp3".
    EXPECT_EQ(relative(root, found), QStringList({".mp3", "aber.mp3", "Lied.MP3", "Lied2.Ogg"}));
    QStringList texts;
    for (const QString& path : found)
        texts << importRowText(path);
    // The row text is the name without folder and extension, so nothing is left of ".mp3".
    EXPECT_EQ(texts, QStringList({"", "aber", "Lied", "Lied2"}));
    EXPECT_TRUE(listAudioFiles(root + QStringLiteral("fehlt/")).isEmpty());
}

TEST(ImportFiles, BothScansGoDepthFirstAndLeaveLinkedFoldersAlone)
{
    const QString root = makeTree({"b.mp3", "A.OGG", "notiz.txt", "Alt.mp3/x.mp3", "Alt.mp3/Sub/y.ogg",
                                   "Alt.mp3/Sub/tief/", "z/w.Mp3", "leer/"});
    // A link back to the root would loop for ever if it were followed; a link to a file is a file; a
    // broken link and a pipe are no files.
    ASSERT_TRUE(QFile::link(root, root + QStringLiteral("z/schleife")));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("b.mp3"), root + QStringLiteral("z/verweis.mp3")));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("fehlt.mp3"), root + QStringLiteral("z/kaputt.mp3")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + QStringLiteral("z/rohr.mp3")).constData(), 0644), 0);

    // A folder's own files come before those of its subfolders, so "b.mp3" precedes
    // "Alt.mp3/x.mp3".
    const QStringList files {"A.OGG",     "b.mp3",   "Alt.mp3/x.mp3", "Alt.mp3/Sub/y.ogg",
                             "z/verweis.mp3", "z/w.Mp3"};
    QStringList entered;
    EXPECT_EQ(relative(root, scanFolderTree(root, [&](const QString& f) { entered << f; })), files);
    // Folders without audio files are reported too, the root first; the linked "z/schleife" is
    // missing because it is not entered.
    EXPECT_EQ(relative(root, entered),
              QStringList({"", "Alt.mp3/", "Alt.mp3/Sub/", "Alt.mp3/Sub/tief/", "leer/", "z/"}));

    const QStringList folders = scanSubFolders(root);
    EXPECT_EQ(relative(root, folders), relative(root, entered));
    // Listing the folders of scanSubFolders one by one must give the same files in the same order
    // as the single walk, so the two ways are interchangeable.
    QStringList alternative;
    for (const QString& folder : folders)
        alternative << listAudioFiles(folder);
    EXPECT_EQ(relative(root, alternative), files);
}

TEST(ImportFiles, OnlyAnAbsoluteFolderCanBeScanned)
{
    EXPECT_FALSE(isScanFolderText(QStringLiteral("bitte warten ...")));
    EXPECT_FALSE(isScanFolderText(QString()));
    EXPECT_TRUE(isScanFolderText(QStringLiteral("/home/musik/")));
    EXPECT_TRUE(isImportExtension(QStringLiteral("x.oGg")));
    // The check wants a file name with a dot and extension, not the bare extension.
    EXPECT_FALSE(isImportExtension(QStringLiteral("mp3")));
}

TEST(ImportFiles, NamesThatAreNotUtf8AreFoundApart)
{
    const QString root = makeTree({"gut.mp3", "leer/"});
    // The files are made through POSIX calls on raw bytes, since a QString cannot carry these
    // names: a byte like 0xE4 before "." is not valid UTF-8.
    const QByteArray native = QFile::encodeName(root);
    // Latin-1 names as an old copy tool leaves them; a folder is no file.
    for (const char* name : {"Lied \xE4.mp3", "\xFC.OGG", "Notiz \xE4.txt"}) {
        const int fd = ::open((native + name).constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0) << name;
        ::close(fd);
    }
    ASSERT_EQ(::mkdir((native + "Ordner \xE4.mp3").constData(), 0755), 0);
    // Lies one folder down, so listing the root must miss it and only the walk of the tree reports
    // it.
    const int inside = ::open((native + "leer/\xF6.mp3").constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(inside, 0);
    ::close(inside);

    EXPECT_EQ(relative(root, listAudioFiles(root)), QStringList({"gut.mp3"}));
    // Each undecodable byte shows as U+FFFD. Such a text is for display: encoded again it gives
    // other bytes and no longer names the file.
    EXPECT_EQ(relative(root, undecodableAudioFiles(root.chopped(1))),
              QStringList({QStringLiteral("Lied \uFFFD.mp3"), QStringLiteral("\uFFFD.OGG")}));
    EXPECT_TRUE(undecodableAudioFiles(root + QStringLiteral("fehlt")).isEmpty());

    // The listing and the walk find them in the same pass, in the order of the folders walked.
    QStringList apart;
    EXPECT_EQ(relative(root, listAudioFiles(root, &apart)), QStringList({"gut.mp3"}));
    EXPECT_EQ(apart, undecodableAudioFiles(root));
    // Emptied so that the walk's finds are compared alone.
    apart.clear();
    // An empty callback is allowed when the caller does not follow the folders.
    EXPECT_EQ(relative(root, scanFolderTree(root, {}, &apart)), QStringList({"gut.mp3"}));
    EXPECT_EQ(relative(root, apart), QStringList({QStringLiteral("Lied \uFFFD.mp3"), QStringLiteral("\uFFFD.OGG"),
                                                  QStringLiteral("leer/\uFFFD.mp3")}));
}

TEST(ImportFiles, TheProgramsWorkingFilesAreLeftOutButLookAlikesAreNot)
{
    // Two names are to vanish, one of them in a subfolder. The look-alikes each lack one trait:
    // ".Lied.sicher.mp3" has the leading dot but not the "sonavi-" part, "Lied.sonavi-aBcDeF.mp3"
    // has that part but no dot.
    const QString root = makeTree({"Lied.mp3", ".Lied.sonavi-aBcDeF.mp3", "Sub/.x.sonavi-QwErTy.ogg",
                                   ".Lied.sicher.mp3", "Lied.sonavi-aBcDeF.mp3", "Sub/b.ogg"});
    const QStringList mine = {".Lied.sicher.mp3", "Lied.mp3", "Lied.sonavi-aBcDeF.mp3"};
    EXPECT_EQ(relative(root, listAudioFiles(root)), mine);
    EXPECT_EQ(relative(root, scanFolderTree(root)), mine + QStringList {"Sub/b.ogg"});
}
