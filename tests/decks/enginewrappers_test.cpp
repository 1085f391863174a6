/*
 * Checks the small helpers around the audio engine: splitting a 32-bit result into words, decoding
 * C strings, and looking up a path or pattern among the files on disk.
 */
#include "decks/enginewrappers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace sonavi;

namespace {

TEST(EngineWrappers, WordsAndVersion)
{
    EXPECT_EQ(HiWord(-1), 65535u);
    EXPECT_EQ(LoWord(-1), 65535u);
    // 0x80000001 splits into 0x8000 = 32768 and 1; the sign bit must not spread over the high
    // word.
    EXPECT_EQ(HiWord(qint32(0x80000001u)), 32768u);
    EXPECT_EQ(LoWord(qint32(0x80000001u)), 1u);
    EXPECT_EQ(BassVersionString(), "2.0");
}

TEST(EngineWrappers, AnsiTexts)
{
    EXPECT_EQ(AnsiPtrToString(nullptr), "");
    EXPECT_EQ(AnsiPtrToString(""), "");
    // The literal is split before the e because the hex escape would otherwise swallow it as one
    // more digit.
    EXPECT_EQ(AnsiPtrToString("Gr\xfc\xdf" "e"), QString::fromUtf8("Grüße"));
    EXPECT_EQ(AnsiPtrToString("Gr\xc3\xbc\xc3\x9f" "e"), QString::fromUtf8("Grüße"));
}

TEST(EngineWrappers, FileExistsDirSearchesForNormalFiles)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    QDir().mkpath(d + "/Ordner");
    for (const char* name : {"/Song [Remix].mp3", "/.versteckt", "/Ordner/eins.txt"}) {
        QFile f(d + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(FileExistsDir(d + "/Song [Remix].mp3"));
    EXPECT_FALSE(FileExistsDir(d + "/nichts.mp3"));
    EXPECT_FALSE(FileExistsDir(d + "/Ordner"));
    // Without the slash the folder itself is looked up and does not count as a file.
    EXPECT_TRUE(FileExistsDir(d + "/Ordner/"));
    EXPECT_TRUE(FileExistsDir(d + "/*.mp3"));
    EXPECT_TRUE(FileExistsDir(d + "/Ordner/e?ns.*"));
    EXPECT_FALSE(FileExistsDir(d + "/*.wav"));
    EXPECT_FALSE(FileExistsDir(d + "/.versteckt"));
    EXPECT_FALSE(FileExistsDir(d + "/.vers*"));
    EXPECT_FALSE(FileExistsDir(""));
    EXPECT_FALSE(FileExistsDir(d + "/fehlt/eins.txt"));
}

} // namespace
