// An image of a made tree read by outside ISO 9660 readers and by our own reader.
#include "iso/VX_ISO9660Reader.h"
#include "iso/VX_ISO9660Writer.h"
#include "iso/isotext.h"
#include "iso_fixtures.h"

#include <QDirIterator>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

namespace discwright::test {
namespace {

// Deep folders, 1000 files, long names, names with umlauts, an empty file and a 3 MB file.
class IsoOutsideReaders : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString source;
    QString imagePath;
    QMap<QString, QByteArray> contents; // ISO path -> bytes

    void SetUp() override
    {
        source = tmp.path() + "/Sammlung";
        imagePath = tmp.path() + "/out.iso";
        // Writes the file and notes its bytes under the path it should have in the image. AddDir
        // keeps the scanned folder's own name, hence the prefix.
        auto add = [&](const QString& relative, const QByteArray& bytes) {
            makeFile(source + "/" + relative, bytes);
            contents.insert("\\Sammlung\\" + QString(relative).replace('/', '\\'), bytes);
        };
        // A hundred files in each of ten folders. Sizes run from 0 to below 4000 bytes, and the
        // seed differs per file, so contents swapped between files would be noticed.
        for (int i = 0; i < 1000; ++i)
            add(QString("Titel/T%1/track_%2.mp3").arg(i % 10).arg(i, 4, 10, QChar('0')), patternBytes(i * 7 % 4000, i));
        QString deep = "tief";
        // Eleven levels below "tief", which itself lies in the source folder: thirteen nested
        // directories.
        for (int level = 1; level < 12; ++level)
            deep += QString("/ebene%1").arg(level);
        add(deep + "/ganz_unten.txt", "unten");
        add("Lange Namen/" + QString("Ein sehr langer Dateiname eines Titels ").repeated(4) + "Ende.mp3",
            patternBytes(5000, 7));
        add("Größen/Über Äpfel und Öl – süß.mp3", patternBytes(12345, 8));
        add("Größen/leer.dat", QByteArray());
        add("Größen/gross.bin", patternBytes(3 * 1024 * 1024, 9));
        ASSERT_EQ(contents.size(), 1005);
    }

    bool buildImage()
    {
        VX_ISO9660Writer writer;
        writer.setVolumeID("Sonavi Test");
        if (!writer.AddDir(source, "\\"))
            return false;
        // AddDir also returns true when single files were refused, so the count has to be checked
        // separately.
        EXPECT_EQ(writer.files().size(), contents.size());
        return writer.CreateISO(imagePath, false);
    }
};

// Extracts one file with libcdio's iso-read. Names go to it as the image's own Windows-1252 bytes, which an
// argument list cannot carry past the UTF-8 of the process: printf makes them from octal escapes.
QByteArray isoRead(const QString& image, const QString& isoPath, const QString& out)
{
    QString format;
    for (const char c : toImageBytes(QString(isoPath).replace('\\', '/'))) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes from 0x80 up become three octal digits, for example ö (0xF6) the text \366.
        // Percent sign and backslash are escaped too, since printf would interpret them in its
        // format.
        format += b >= 0x80 || c == '%' || c == '\\' ? QString("\\%1").arg(b, 3, 8, QChar('0')) : QString(QChar(b));
    }
    // The "sh" after the script fills $0, so image, format and output path arrive as $1 to $3 and
    // need no quoting of their own. exec puts iso-read in the shell's place, so a kill after a
    // time-out reaches it.
    const ToolRun run = runTool("sh", {"-c", "exec iso-read -i \"$1\" -e \"$(printf \"$2\")\" -o \"$3\"", "sh", image,
                                       format, out});
    EXPECT_EQ(run.exitCode, 0) << isoPath.toStdString() << run.output.toStdString();
    return readAll(out);
}

bool isAscii(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

TEST_F(IsoOutsideReaders, AcceptTheImageAndExtractEveryFileUnchanged)
{
    ASSERT_TRUE(buildImage());

    const ToolRun descriptor = runTool("isoinfo", {"-d", "-i", imagePath});
    EXPECT_EQ(descriptor.exitCode, 0) << descriptor.output.toStdString();
    EXPECT_TRUE(descriptor.output.contains("Volume id: SONAVITEST")) << descriptor.output.toStdString();
    EXPECT_TRUE(descriptor.output.contains("Volume size is: " + QByteArray::number(QFileInfo(imagePath).size() / 2048)));
    const ToolRun listing = runTool("isoinfo", {"-l", "-i", imagePath});
    EXPECT_EQ(listing.exitCode, 0) << listing.output.toStdString();
    // File names end in the version ";1" while directory names have none, so this counts the
    // files.
    EXPECT_EQ(listing.output.count(";1 "), contents.size());
    EXPECT_TRUE(listing.output.contains("Directory listing of /Sammlung/tief/ebene1/ebene2/ebene3/ebene4/ebene5/"
                                        "ebene6/ebene7/ebene8/ebene9/ebene10/ebene11/"));

    const ToolRun find = runTool("xorriso", {"-abort_on", "FAILURE", "-indev", imagePath, "-find", "/", "-type", "f"});
    EXPECT_EQ(find.exitCode, 0) << find.output.toStdString();
    // The leading line break ties the match to the start of an output line, where a path is
    // printed.
    EXPECT_EQ(find.output.count("\n'/Sammlung/"), contents.size()) << find.output.right(3000).toStdString();

    // xorriso shows names outside ASCII in a mangled form of its own: those files are taken out with iso-read.
    const QString extracted = tmp.path() + "/osirrox";
    const ToolRun osirrox = runTool("osirrox", {"-abort_on", "FAILURE", "-indev", imagePath, "-extract", "/", extracted});
    EXPECT_EQ(osirrox.exitCode, 0) << osirrox.output.toStdString();
    int byOsirrox = 0;
    int byIsoRead = 0;
    for (auto it = contents.cbegin(); it != contents.cend(); ++it) {
        if (isAscii(it.key())) {
            const QString local = extracted + QString(it.key()).replace('\\', '/');
            EXPECT_EQ(readAll(local), it.value()) << local.toStdString();
            ++byOsirrox;
        }
        // Files outside ASCII need iso-read. The size condition sends the 3 MB file there whatever
        // its name.
        if (!isAscii(it.key()) || it.value().size() > 1000000) {
            EXPECT_EQ(isoRead(imagePath, it.key(), tmp.path() + "/iso-read.out"), it.value()) << it.key().toStdString();
            ++byIsoRead;
        }
    }
    // Three of the 1005 files lie under "Größen" and go to iso-read alone; the other 1002 are
    // compared through osirrox, so none is left out.
    EXPECT_EQ(byOsirrox, 1002);
    EXPECT_EQ(byIsoRead, 3);
}

TEST_F(IsoOutsideReaders, OwnReaderListsTheProjectTree)
{
    VX_ISO9660Writer writer;
    ASSERT_TRUE(writer.AddDir(source, "\\"));
    ASSERT_TRUE(writer.CreateISO(imagePath, false));
    VX_ISO9660Reader reader;
    ASSERT_TRUE(reader.ReadISO(imagePath));

    QStringList projectDirs;
    for (const IsoDirEntry& dir : writer.dirs())
        projectDirs.append(dir.isoPath);
    // The reader's list has one entry ahead of the project's directories, which mid(1) drops. The
    // rest must agree in order as well.
    EXPECT_EQ(reader.directories().mid(1), projectDirs);
    QMap<QString, QByteArray> read;
    for (const VX_ISO9660Reader::FileRecord& file : reader.files())
        read.insert(file.path, reader.ReadFileToStr(file.path));
    // Comparing the whole maps finds missing and surplus files as well as changed bytes.
    EXPECT_EQ(read, contents);
    // Capitals sort before small letters, so "tief" comes last.
    EXPECT_EQ(reader.GetSubDirs("\\Sammlung\\"),
              QStringList({"\\Sammlung\\Größen\\", "\\Sammlung\\Lange Namen\\", "\\Sammlung\\Titel\\",
                           "\\Sammlung\\tief\\"}));
    // The lookup ignores case, for Ö too, and does without the trailing backslash.
    EXPECT_EQ(reader.GetSubFiles("\\sammlung\\GRÖßEN"), QStringList({"gross.bin", "leer.dat", "Über Äpfel und Öl – süß.mp3"}));
}

} // namespace
} // namespace discwright::test
