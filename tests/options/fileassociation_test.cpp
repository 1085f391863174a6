#include "options/fileassociation.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace sonavi;

namespace {

QString assocRead(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The value of key in the [section] of an ini-like text.
QString assocValue(const QString& text, const QString& section, const QString& key)
{
    bool inSection = false;
    for (const QString& line : text.split(u'\n')) {
        if (line.startsWith(u'['))
            inSection = line == u'[' + section + u']';
        else if (inSection && line.section(u'=', 0, 0) == key)
            return line.section(u'=', 1);
    }
    return {};
}

} // namespace

TEST(FileAssociation, ExecQuotesThePathOnlyWhereNeededAndKeepsTheFieldCodeBare)
{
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
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    // Another program's defaults and other sections stay.
    QDir().mkpath(home.path() + "/config");
    QFile other(home.path() + "/config/mimeapps.list");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("[Added Associations]\naudio/mpeg=vlc.desktop;\n\n[Default Applications]\naudio/mpeg=vlc.desktop\n"
                "video/mp4=vlc.desktop\n");
    other.close();

    const QString program = QStringLiteral("/opt/Mein Player/sonavi-bin");
    for (int click = 0; click < 2; ++click) {
        ASSERT_TRUE(registerFileTypes(program));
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
        EXPECT_EQ(mimeapps.count("audio/ogg="), 1);
    }
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");
}
