/*
 * Checks the reader and the writer of playlist files on byte strings held in memory. The reader
 * takes plain path lists, extended M3U and PLS, and picks the kind from the file name if that is
 * known and otherwise from the first line with text. Most tests are tables whose cases pair a
 * content with the entries expected from it, in the order path, title, artist, duration. Another
 * test sends exported rows back through the reader, so both sides must agree on what a line means.
 */
#include "playlists/playlistfile.h"

#include <gtest/gtest.h>

using namespace sonavi;

namespace {
struct Case {
    const char* name;
    QByteArray content;
    QList<PlaylistFileEntry> expected;
};
} // namespace

namespace sonavi {
// Has to stand in the namespace of the entry type, where GoogleTest finds it by argument lookup; a
// failed comparison then prints the fields as text.
void PrintTo(const PlaylistFileEntry& e, std::ostream* os)
{
    *os << e.path.toStdString() << " | " << e.title.toStdString() << " | " << e.artist.toStdString() << " | "
        << e.duration.toStdString();
}

// Needed for comparing whole lists of entries, and found the same way through the namespace. The
// duration is compared as text, so "" and "0" are different results.
bool operator==(const PlaylistFileEntry& a, const PlaylistFileEntry& b)
{
    return a.path == b.path && a.title == b.title && a.artist == b.artist && a.duration == b.duration;
}
} // namespace sonavi

TEST(PlaylistFileReader, ReadsPlainExtendedAndPlsEntries)
{
    const QString folder = QStringLiteral("/listen/");
    // Relative paths are put under the folder and get forward slashes, also with a leading
    // backslash; drive, network and Linux paths stay as written. An entry that is dropped, such as
    // a stream or a WAV file, takes its #EXTINF text along, so "Radio" does not end up on the next
    // path. PLS pairs go by number and not by position: Title3 stands before File3 and still
    // belongs to it. Length3 is not taken over, so the duration stays empty.
    const Case cases[] {
        {"plain absolute", "C:\\Musik\\Band - Lied.mp3\r\n", {{"C:\\Musik\\Band - Lied.mp3", "Lied", "Band", "0"}}},
        {"plain relative", "Lied.mp3\r\n\\Pop\\Lied.mp3\nRock/a.OGG\n",
         {{"/listen/Lied.mp3", "Lied.mp3", "", "0"},
          {"/listen/Pop/Lied.mp3", "Lied.mp3", "", "0"},
          {"/listen/Rock/a.OGG", "a.OGG", "", "0"}}},
        {"plain linux and network paths", "/musik/A - B.mp3\n\\\\server\\x.mp3\nhttp://radio/x.mp3\n",
         {{"/musik/A - B.mp3", "B", "A", "0"}, {"\\\\server\\x.mp3", "x.mp3", "", "0"}}},
        {"extended", "#EXTM3U\r\n#extinf:215,Band - Lied\r\nC:\\Musik\\l.mp3\r\n",
         {{"C:\\Musik\\l.mp3", "Lied", "Band", "215"}}},
        {"extended with dropped entries between good ones",
         "#EXTM3U\n#EXTINF:100,A - Eins\n/m/1.mp3\n#EXTINF:-1,Radio\nhttp://radio.example/stream.mp3\n"
         "#EXTINF:50,B - Wav\n/m/x.wav\n#EXTINF:200,C - Zwei\n/m/2.ogg\n",
         {{"/m/1.mp3", "Eins", "A", "100"}, {"/m/2.ogg", "Zwei", "C", "200"}}},
        {"pls pairs by number", "[playlist]\nFile1=C:\\Musik\\l.mp3\nTitle1=Band - Lied\nFile2=http://x/s.mp3\n"
                                "Title2=Stream\nTitle3=C - Drei\nFile3=/m/3.mp3\nLength3=215\n",
         {{"C:\\Musik\\l.mp3", "Lied", "Band", ""}, {"/m/3.mp3", "Drei", "C", ""}}},
        {"pls wins over extended", "[playlist]\n#EXTINF:1,x\nFile1=/a/b.mp3\n", {{"/a/b.mp3", "b.mp3", "", ""}}},
        {"windows-1252 text", "#EXTINF:5,Die \xc4rzte - \xdc\n/m/\xe4.mp3\n", {{"/m/ä.mp3", "Ü", "Die Ärzte", "5"}}},
    };
    for (const auto& c : cases) {
        // No file name is passed, so the content alone decides the kind.
        const PlaylistFileResult r = parsePlaylist(c.content, folder);
        EXPECT_EQ(r.status, PlaylistFileResult::Ok) << c.name;
        EXPECT_EQ(r.entries, c.expected) << c.name;
    }
}

TEST(PlaylistFileReader, FailuresAndFilesWithoutEntries)
{
    EXPECT_EQ(parsePlaylist("", "/").status, PlaylistFileResult::NoEntries);
    // Readable content without a playable path is not an error; it has a status of its own, the
    // same as an empty file.
    EXPECT_EQ(parsePlaylist("a.wav\nb.wma\n", "/").status, PlaylistFileResult::NoEntries);
    // An #EXTINF line without a comma makes the whole file fail, although the path below it would
    // be usable.
    EXPECT_EQ(parsePlaylist("#EXTINF:215 no comma\n/a.mp3\n", "/").status, PlaylistFileResult::ReadFailed);
    EXPECT_EQ(readPlaylistFile("/does/not/exist.m3u").status, PlaylistFileResult::ReadFailed);
}

TEST(PlaylistFileWriter, WritesExtendedM3uWithCrLf)
{
    // A row holds seconds, artist, title and path. An empty artist still leaves the separator, so
    // the reader can tell the title from the artist again.
    const QByteArray out = formatExtendedM3u({{215, "Band", "Lied", "/m/l.mp3"},
                                              {-1, "", "Ohne", "/m/o.mp3"},
                                              {2, "Ä", "Ü", "/m/ä.mp3"}});
    // The text is written as UTF-8: Ä becomes the two bytes c3 84.
    EXPECT_EQ(out, QByteArray("#EXTM3U\r\n#EXTINF:215,Band - Lied\r\n/m/l.mp3\r\n#EXTINF:-1, - Ohne\r\n/m/o.mp3\r\n"
                              "#EXTINF:2,\xc3\x84 - \xc3\x9c\r\n/m/\xc3\xa4.mp3\r\n"));
}

TEST(PlaylistFileReader, ReadsBackEveryPathItExports)
{
    const QStringList paths {QStringLiteral("/m/It's [live] #1 *mix*.mp3"),
                             QStringLiteral("/m/httpd-logs/Song.mp3"),
                             QStringLiteral("/m/www.radio.de/Lied.ogg"),
                             QStringLiteral("/m/#hash/start #EXTINF:1,x.mp3"),
                             QStringLiteral("/m/Über & Ärger 100%.MP3"),
                             QStringLiteral("/m/a,b;c=d File1=x.mp3"),
                             QStringLiteral("C:\\Musik\\http\\x.mp3"),
                             QStringLiteral("\\\\server\\www.share\\x.mp3")};
    QList<M3uExportRow> rows;
    // Title and artist carry the same pieces. The export row has the artist before the title, the
    // expected entry below has them the other way round.
    for (const QString& p : paths)
        rows.append({7, QStringLiteral("The #1s"), QStringLiteral("www.song http"), p});
    const PlaylistFileResult r = parsePlaylist(formatExtendedM3u(rows), QStringLiteral("/listen/"));
    ASSERT_EQ(r.status, PlaylistFileResult::Ok);
    QList<PlaylistFileEntry> expected;
    for (const QString& p : paths)
        expected.append({p, QStringLiteral("www.song http"), QStringLiteral("The #1s"), QStringLiteral("7")});
    EXPECT_EQ(r.entries, expected);
}

TEST(PlaylistFileReader, CommentsAndStreamAddressesBeginTheLine)
{
    const Case cases[] {
        {"plain", "#Kommentar /m/k.mp3\n/m/#1.mp3\nhttp://radio/x.mp3\nHTTPS://radio/y.mp3\nmms://radio/z.mp3\n"
                  "rtsp://radio/r.ogg\nwww.radio.de/w.mp3\nWWW.Radio.de/v.mp3\n/m/http.mp3\n",
         {{"/m/#1.mp3", "#1.mp3", "", "0"}, {"/m/http.mp3", "http.mp3", "", "0"}}},
        {"extended", "#EXTM3U\n#EXTINF:5,A - B\nhttps://radio/x.mp3\n#EXTINF:6,C - D\n/m/www.x.mp3\n"
                     "#EXTINF:7,E - F\nwww.radio.de/a.mp3\n/m/#2.mp3\n",
         {{"/m/www.x.mp3", "D", "C", "6"}, {"/m/#2.mp3", "#2.mp3", "", ""}}},
        {"pls", "[playlist]\nFile1=http://radio/x.mp3\nFile2=/m/httpd/a.mp3\nTitle2=A - B\nFile3=mms://r/s.mp3\n",
         {{"/m/httpd/a.mp3", "B", "A", ""}}},
    };
    for (const auto& c : cases) {
        const PlaylistFileResult r = parsePlaylist(c.content, QStringLiteral("/listen/"));
        EXPECT_EQ(r.status, PlaylistFileResult::Ok) << c.name;
        EXPECT_EQ(r.entries, c.expected) << c.name;
    }
}

TEST(PlaylistFileWriter, LineBreaksInTitleAndArtistBecomeBlanks)
{
    // Each CR and each LF becomes one blank, so CR LF gives two. Left in, a break would end the
    // #EXTINF line early and the rest of the title would be read as a path.
    const QByteArray out = formatExtendedM3u({{5, "Band\nB", "Erste\r\nZeile\r", "/m/a.mp3"}, {6, "C", "D", "/m/b.mp3"}});
    EXPECT_EQ(out, QByteArray("#EXTM3U\r\n#EXTINF:5,Band B - Erste  Zeile \r\n/m/a.mp3\r\n#EXTINF:6,C - D\r\n/m/b.mp3\r\n"));
    const PlaylistFileResult r = parsePlaylist(out, QStringLiteral("/"));
    // Reading trims the blank at the end of the title but keeps the two inside it.
    EXPECT_EQ(r.entries, (QList<PlaylistFileEntry> {{"/m/a.mp3", "Erste  Zeile", "Band B", "5"},
                                                    {"/m/b.mp3", "D", "C", "6"}}));
}

TEST(PlaylistFileReader, KindComesFromTheNameThenFromTheFirstLine)
{
    // Like the cases above, with the file name added, since here it takes part in the decision.
    struct NamedCase {
        const char* name;
        const char* fileName;
        QByteArray content;
        QList<PlaylistFileEntry> expected;
    };
    // A known ending wins in any case of letters, so [playlist] inside an M3U path changes
    // nothing. Without one, the first line with text decides, after a byte order mark, empty lines
    // and leading blanks. If that line is a path, the list is plain and later #EXTINF lines are
    // comments: /m/e.mp3 gets the title e.mp3 and not D. In a PLS file the key must begin the
    // line, so the "file" in Profile.mp3 opens no entry, while blanks around the number and the
    // equals sign are accepted.
    const NamedCase cases[] {
        {"m3u by name with [playlist] in a path", "x.m3u", "/m/[playlist] live.mp3\n/m/b.mp3\n",
         {{"/m/[playlist] live.mp3", "[playlist] live.mp3", "", "0"}, {"/m/b.mp3", "b.mp3", "", "0"}}},
        {"m3u by name, first line a path: #EXTINF is a comment", "x.M3U",
         "/m/a.mp3\n#EXTINF:5,C - D\n/m/e.mp3\n",
         {{"/m/a.mp3", "a.mp3", "", "0"}, {"/m/e.mp3", "e.mp3", "", "0"}}},
        {"pls by name", "x.PLS", "\n[playlist]\nFile1=/m/a.mp3\nTitle1=Jay-Z - Song\n",
         {{"/m/a.mp3", "Song", "Jay-Z", ""}}},
        {"m3u8 by name", "x.m3u8", "#EXTM3U\n#EXTINF:3,A - B\n/m/[playlist].mp3\n",
         {{"/m/[playlist].mp3", "B", "A", "3"}}},
        {"unknown name, first line decides: pls", "x.txt", "\xef\xbb\xbf\r\n  [Playlist]\nFile1=/m/a.mp3\n",
         {{"/m/a.mp3", "a.mp3", "", ""}}},
        {"unknown name, first line decides: extended", "", "\n#EXTINF:4,A - B\n/m/a.mp3\n# [playlist]\n",
         {{"/m/a.mp3", "B", "A", "4"}}},
        {"unknown name, first line decides: plain", "", "/m/a.mp3\n[playlist]\n#EXTINF:4,A - B\n/m/b.mp3\n",
         {{"/m/a.mp3", "a.mp3", "", "0"}, {"/m/b.mp3", "b.mp3", "", "0"}}},
        {"pls keys begin the line", "x.pls", "[playlist]\nTitle1=Profile.mp3\nFile1=/m/a.mp3\nFile2 = /m/b.mp3\nTitle 2 = X - Y\n",
         {{"/m/a.mp3", "Profile.mp3", "", ""}, {"/m/b.mp3", "Y", "X", ""}}},
    };
    for (const auto& c : cases) {
        const PlaylistFileResult r = parsePlaylist(c.content, QStringLiteral("/listen/"), QString::fromUtf8(c.fileName));
        EXPECT_EQ(r.status, PlaylistFileResult::Ok) << c.name;
        EXPECT_EQ(r.entries, c.expected) << c.name;
    }
}

TEST(PlaylistFileReader, ArtistAndTitleSplitAtBlankHyphenBlankFirst)
{
    // The first blank-hyphen-blank splits, so AC-DC keeps its hyphen and the second separator
    // stays in the title "Back - in Black". A bare hyphen splits if there is no such separator, as
    // in Band-Lied. A file name that splits loses its ending; one that does not, such as Solo.mp3,
    // becomes the title with the ending on.
    const Case cases[] {
        {"file names", "/m/Jay-Z - Song.mp3\n/m/AC-DC - Back - in Black.mp3\n/m/Band-Lied.mp3\n/m/Solo.mp3\n",
         {{"/m/Jay-Z - Song.mp3", "Song", "Jay-Z", "0"},
          {"/m/AC-DC - Back - in Black.mp3", "Back - in Black", "AC-DC", "0"},
          {"/m/Band-Lied.mp3", "Lied", "Band", "0"},
          {"/m/Solo.mp3", "Solo.mp3", "", "0"}}},
        {"extended", "#EXTM3U\n#EXTINF:1,Jay-Z - Song\n/m/a.mp3\n#EXTINF:2, - Ohne-Band\n/m/b.mp3\n",
         {{"/m/a.mp3", "Song", "Jay-Z", "1"}, {"/m/b.mp3", "Ohne-Band", "", "2"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parsePlaylist(c.content, QStringLiteral("/listen/")).entries, c.expected) << c.name;
}
