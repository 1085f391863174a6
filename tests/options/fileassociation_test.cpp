/*
 * Checks the registration of the program as default player, from the helpers that build texts up
 * to the files written on disk. desktopExecValue and withDefaultApplications are pure and run over
 * tables of inputs and expected results. registerFileTypes is run against real files, and its
 * returned text is the verdict: empty on success, otherwise the paths that failed. Where those
 * files go depends on two XDG environment variables that belong to the whole process, so a test
 * that changes them has to put them back.
 */
#include "options/fileassociation.h"

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace sonavi;

namespace {

// A file that can't be opened reads as empty text, so a missing file shows up as a failed
// comparison later on and not as an error here.
QString assocRead(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The value of key in the [section] of an ini-like text.
QString assocValue(const QString& text, const QString& section, const QString& key)
{
    // Keys above the first header belong to no section and are passed over.
    bool inSection = false;
    for (const QString& line : text.split(u'\n')) {
        // The header has to fill the whole line, so one with a trailing blank would not be found.
        // Every header sets the flag anew, and the first match wins. The value is all that follows
        // the first "=", including further "=" signs.
        if (line.startsWith(u'['))
            inSection = line == u'[' + section + u']';
        else if (inSection && line.section(u'=', 0, 0) == key)
            return line.section(u'=', 1);
    }
    // A null string differs from any non-empty expected value, so a missing key fails the
    // comparison.
    return {};
}

} // namespace

TEST(FileAssociation, ExecQuotesThePathOnlyWhereNeededAndKeepsTheFieldCodeBare)
{
    // The third path needs two layers of escaping: the quoting puts a backslash before " and $,
    // and a desktop entry's string value doubles each backslash, so a"b$c ends up with two
    // backslashes before each of the two characters. A percent sign starts a field code and is
    // doubled, but calls for no quotes. %f stays outside the quotes because field codes aren't
    // expanded inside them.
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/sonavi", "/usr/bin/sonavi %f"},
        {"/opt/Mein Player/sonavi", "\"/opt/Mein Player/sonavi\" %f"},
        {"/opt/a\"b$c/sonavi", "\"/opt/a\\\\\"b\\\\$c/sonavi\" %f"},
        {"/opt/100%/sonavi", "/opt/100%%/sonavi %f"},
    };
    for (const auto& [path, exec] : cases)
        EXPECT_EQ(desktopExecValue(QString::fromUtf8(path)), QString::fromUtf8(exec)) << path;
}

TEST(FileAssociation, WritesTheDesktopEntryAndTheDefaultsTwiceTheSame)
{
    QTemporaryDir home;
    // Both folders are set before the first call, so the files land in the temporary folder.
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    // Another program's defaults and other sections stay.
    QDir().mkpath(home.path() + "/config");
    QFile other(home.path() + "/config/mimeapps.list");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    // audio/mpeg stands in both groups on purpose: only the one under the defaults may change.
    // audio/ogg is missing and has to be added.
    other.write("[Added Associations]\naudio/mpeg=vlc.desktop;\n\n[Default Applications]\naudio/mpeg=vlc.desktop\n"
                "video/mp4=vlc.desktop\n");
    // Closing flushes the text to disk before registerFileTypes reads it.
    other.close();

    const QString program = QStringLiteral("/opt/Mein Player/sonavi-bin");
    // The second round starts from a file that already holds the program's own entries, which is
    // where doubled keys would appear.
    for (int click = 0; click < 2; ++click) {
        ASSERT_EQ(registerFileTypes(program), QString());
        const QString entry = assocRead(home.path() + "/data/applications/sonavi.desktop");
        EXPECT_EQ(assocValue(entry, "Desktop Entry", "Exec"), "\"/opt/Mein Player/sonavi-bin\" %f");
        EXPECT_EQ(assocValue(entry, "Desktop Entry", "MimeType"), "audio/mpeg;audio/ogg;audio/x-vorbis+ogg;");
        EXPECT_EQ(assocValue(entry, "Desktop Entry", "Icon"), "sonavi");
        EXPECT_TRUE(QFile::exists(home.path() + "/data/icons/hicolor/scalable/apps/sonavi.svg"));

        const QString mimeapps = assocRead(home.path() + "/config/mimeapps.list");
        for (const char* type : {"audio/mpeg", "audio/ogg", "audio/x-vorbis+ogg"})
            EXPECT_EQ(assocValue(mimeapps, "Default Applications", type), "sonavi.desktop") << type;
        EXPECT_EQ(assocValue(mimeapps, "Default Applications", "video/mp4"), "vlc.desktop");
        EXPECT_EQ(assocValue(mimeapps, "Added Associations", "audio/mpeg"), "vlc.desktop;");
        // Counts over the whole text, since assocValue stops at the first match and would miss a
        // second entry. The audio/x-vorbis+ogg line doesn't contain this text and isn't counted.
        EXPECT_EQ(mimeapps.count("audio/ogg="), 1);
    }
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");
}

// Only the program's keys change, in every group of defaults; every other byte (a byte order mark, CR LF line ends,
// comments, bytes that are no UTF-8, other groups) stays as it was. New keys follow a group's last entry.
TEST(FileAssociation, OnlyTheProgramsKeysChangeInEveryGroupOfDefaults)
{
    // Missing keys are added in this order, while keys already there keep their place.
    const char* const entries = "audio/mpeg=sonavi.desktop\naudio/ogg=sonavi.desktop\naudio/x-vorbis+ogg=sonavi.desktop\n";
    // In the third case the first group has only audio/mpeg: it is replaced in place, and the two
    // missing keys go after the caf\xE9 entry, before the blank line. The second group lacks only
    // audio/x-vorbis+ogg, and its " audio/ogg = " line is rewritten without the blanks. In the
    // second case a line end and a blank line come before the new group.
    const struct {
        const char* name;
        QByteArray before;
        QByteArray after;
    } cases[] {
        {"no file", "", QByteArray("[Default Applications]\n") + entries},
        {"another group without a line end", "[Added Associations]\nvideo/mp4=vlc.desktop;",
         QByteArray("[Added Associations]\nvideo/mp4=vlc.desktop;\n\n[Default Applications]\n") + entries},
        {"a byte order mark, CR LF, two groups of defaults, Latin-1 bytes",
         "\xEF\xBB\xBF# Ger\xE4te und Programme\r\n[Default Applications]\r\naudio/mpeg=vlc.desktop\r\n"
         "x-scheme-handler/caf\xE9=caf\xE9.desktop\r\n\r\n[Added Associations]\r\naudio/mpeg=vlc.desktop;\r\n\r\n"
         "[Default Applications]\r\n# f\xFCr Musik\r\n audio/ogg = vlc.desktop\r\naudio/mpeg=vlc.desktop\r\n",
         "\xEF\xBB\xBF# Ger\xE4te und Programme\r\n[Default Applications]\r\naudio/mpeg=sonavi.desktop\r\n"
         "x-scheme-handler/caf\xE9=caf\xE9.desktop\r\naudio/ogg=sonavi.desktop\r\naudio/x-vorbis+ogg=sonavi.desktop\r\n"
         "\r\n[Added Associations]\r\naudio/mpeg=vlc.desktop;\r\n\r\n"
         "[Default Applications]\r\n# f\xFCr Musik\r\naudio/ogg=sonavi.desktop\r\naudio/mpeg=sonavi.desktop\r\n"
         "audio/x-vorbis+ogg=sonavi.desktop\r\n"},
        {"a commented key and the group's header with blanks",
         "[Default Applications] \n#audio/mpeg=vlc.desktop\naudio/mpeg=sonavi.desktop\naudio/ogg=sonavi.desktop\n"
         "audio/x-vorbis+ogg=sonavi.desktop\n",
         "[Default Applications] \n#audio/mpeg=vlc.desktop\naudio/mpeg=sonavi.desktop\naudio/ogg=sonavi.desktop\n"
         "audio/x-vorbis+ogg=sonavi.desktop\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray after = withDefaultApplications(c.before);
        EXPECT_EQ(after.toStdString(), c.after.toStdString());
        // The result is fed back in, so the function must recognise its own output.
        EXPECT_EQ(withDefaultApplications(after).toStdString(), c.after.toStdString()) << "a second click changes nothing";
    }
}

namespace {

// Undecoded bytes, for comparisons that must notice any change; a missing file gives an empty
// array.
QByteArray assocBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// $XDG_CONFIG_HOME and $XDG_DATA_HOME for the length of a test.
struct XdgHomes {
    XdgHomes(const QByteArray& config, const QByteArray& data)
    {
        qputenv("XDG_CONFIG_HOME", config);
        qputenv("XDG_DATA_HOME", data);
    }
    ~XdgHomes()
    {
        // Sets the standard default folders below the home instead of bringing back earlier
        // values, so code that runs afterwards finds absolute paths there.
        qputenv("XDG_CONFIG_HOME", QDir::homePath().toUtf8() + "/.config");
        qputenv("XDG_DATA_HOME", QDir::homePath().toUtf8() + "/.local/share");
    }
};

} // namespace

// A mimeapps.list that can't be changed is named with the reason, and stays as it was; the other files are still
// written.
TEST(FileAssociation, AFileThatCannotBeWrittenIsNamedWithItsReason)
{
    const QString config = QDir::homePath() + "/.config";
    const QString mimeapps = config + "/mimeapps.list";
    const QByteArray before("[Default Applications]\naudio/mpeg=vlc.desktop\n");
    // lock returns false where the obstacle can't be set up. The user is checked first, so as
    // superuser the permissions aren't touched. Mode 0500 leaves the file itself writable but lets
    // nothing be created or renamed in its folder, and that has to be reported too.
    const struct {
        const char* name;
        std::function<bool()> lock;
        std::function<void()> unlock;
    } cases[] {
        {"read-only", [&] { return ::geteuid() != 0 && QFile::setPermissions(mimeapps, QFile::ReadOwner); },
         [&] { QFile::setPermissions(mimeapps, QFile::ReadOwner | QFile::WriteOwner); }},
        {"immutable",
         [&] { return QProcess::execute("chattr", {"+i", mimeapps}) == 0; },
         [&] { QProcess::execute("chattr", {"-i", mimeapps}); }},
        {"in a folder the user may not write", [&] { return ::geteuid() != 0 && ::chmod(QFile::encodeName(config).constData(), 0500) == 0; },
         [&] { ::chmod(QFile::encodeName(config).constData(), 0700); }},
    };
    int tried = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir().mkpath(config);
        QFile file(mimeapps);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(before);
        file.close();
        if (!c.lock())
            continue; // the superuser writes anyway, or the file system takes no such flag
        ++tried;
        const QString failures = registerFileTypes(QStringLiteral("/usr/bin/sonavi"));
        // Unlocked right after the call, because the next round opens the same file for writing.
        c.unlock();
        EXPECT_TRUE(failures.contains(mimeapps)) << failures.toStdString();
        EXPECT_FALSE(failures.contains(QStringLiteral("sonavi.desktop"))) << "the desktop entry was written";
        EXPECT_EQ(assocBytes(mimeapps), before);
        EXPECT_TRUE(fileAssociationFailureText(failures).contains(failures));
    }
    // Without this the test would pass although no case had run.
    if (tried == 0)
        GTEST_SKIP() << "no way to keep this user from writing here";
}

// A relative $XDG_CONFIG_HOME or $XDG_DATA_HOME is ignored as the base directory rules say: the files go into the
// home's own folders, none under the working folder.
TEST(FileAssociation, ARelativeXdgFolderIsIgnored)
{
    QTemporaryDir work;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    {
        // The inner block ends this object's life before the checks, so the relative values are
        // gone by then.
        const XdgHomes relative("einstellungen", "daten");
        EXPECT_EQ(registerFileTypes(QStringLiteral("/usr/bin/sonavi")), QString());
    }
    // Leaves the temporary folder before it is removed at the end of the test.
    QDir::setCurrent(previous);
    EXPECT_TRUE(QFile::exists(QDir::homePath() + "/.config/mimeapps.list"));
    EXPECT_TRUE(QFile::exists(QDir::homePath() + "/.local/share/applications/sonavi.desktop"));
    // Hidden entries count as well, so a dot file left behind would be noticed.
    EXPECT_TRUE(QDir(work.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}
