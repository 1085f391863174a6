// A write of the settings file killed part way leaves the old file whole and, beside it, at most its working
// file, named in a note of the data folder: the next start removes those, and nothing of the user's, whatever it
// is called.
#include "core/config.h"
#include "core/leftovernote.h"
#include "core/settings.h"
#include "core/workingfiles.h"
#include "support/child_process.h"
#include "support/data_folder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace sonavi;
using namespace sonavi::test;

namespace {

// Files of the user's beside the settings file that look like the writer's working files but are not.
const QStringList kLookAlikes {
    QStringLiteral("sonavi.ini.backup"),          QStringLiteral("sonavi.ini.Ab12Cd"),
    QStringLiteral(".sonavi.ini.Ab12Cd"),         QStringLiteral("sonavi.sonavi-Ab12Cd.ini"),
    QStringLiteral(".sonavi.sonavi-Ab12C.ini"),   QStringLiteral(".sonavi.sonavi-Ab12Cd.ini.bak"),
    QStringLiteral(".andere.sonavi-Ab12Cd.ini"),  QStringLiteral(".sonavi.sonavi-Ab-2Cd.ini"),
    QStringLiteral(".sonavi.sonavi-Ab12Cd.dll"),   QStringLiteral(".sonavi.sonavi-Ab12Cd.ini"),
};

QStringList entries(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// The settings of the data folder named first.
Config settingsIn(const QString& folder)
{
    Config settings;
    settings.DataFolder = folder;
    settings.IniPath = folder + QStringLiteral("/sonavi.ini");
    return settings;
}

// Writes the settings file of the data folder named first over and over, a value of the length named second;
// writes "r" before it starts.
SONAVI_CHILD_WORK(writeSettingsForEver)
{
    const Config settings = settingsIn(arguments.value(0));
    const QString value(arguments.value(1).toInt(), QLatin1Char('w'));
    [[maybe_unused]] const auto sent = ::write(STDOUT_FILENO, "r", 1);
    for (;;)
        writeSetting(settings, QStringLiteral("Mixer"), QStringLiteral("Lang"), value);
}

} // namespace

TEST(SettingsLeftovers, WhatKilledWritesLeaveIsToldFromTheUsersFilesAndRemoved)
{
    Config settings;
    const QString folder = useFreshDataFolder(settings);
    // Long enough that a write of the file takes a while.
    const QString value(1 << 20, QLatin1Char('w'));
    ASSERT_TRUE(writeSetting(settings, QStringLiteral("Mixer"), QStringLiteral("Lang"), value));
    const QByteArray whole = fileBytes(settings.IniPath);
    for (const QString& name : kLookAlikes) {
        QFile file(folder + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        file.write("des Benutzers");
    }
    // A folder and a link with a working file's name are no working files either.
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral(".sonavi.sonavi-Ordner.ini")));
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("/sonavi.ini.backup"),
                            folder + QStringLiteral("/.sonavi.sonavi-Link12.ini")));
    const QStringList users = entries(folder);

    // Each child writes the file over and over; it is killed as soon as a write of it is under way.
    for (int kill = 0; kill < 20; ++kill) {
        const qsizetype before = entries(folder).size();
        Child writer("writeSettingsForEver", {folder, QString::number(value.size())});
        ASSERT_EQ(writer.read(1), "r") << "the writer did not start";
        const QDeadlineTimer end(kGenerousWait);
        while (entries(folder).size() == before && !end.hasExpired()) {
        }
        writer.kill();
    }

    EXPECT_EQ(fileBytes(settings.IniPath), whole) << "the settings file is whole";
    QStringList left = entries(folder);
    for (const QString& name : users)
        left.removeOne(name);
    EXPECT_FALSE(left.isEmpty()) << "no kill landed within a write";
    for (const QString& name : left)
        EXPECT_TRUE(isWorkingFileOf(name, settings.IniPath) || name.startsWith(".sonavi-leftovers-"))
            << name.toStdString();

    removeLeftoversOfGoneRuns(folder);
    EXPECT_EQ(entries(folder), users);
    EXPECT_EQ(fileBytes(settings.IniPath), whole);
}

// A settings file that is a link stays one: the file it leads to takes the new settings, and the start looks
// for leftovers beside that file.
TEST(SettingsLeftovers, ALinkedSettingsFileStaysALink)
{
    Config settings;
    const QString folder = useFreshDataFolder(settings);
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("echt")));
    const QString real = folder + QStringLiteral("/echt/sonavi.ini");
    ASSERT_TRUE(QFile::link(real, settings.IniPath));
    ASSERT_TRUE(writeSetting(settings, QStringLiteral("Mixer"), QStringLiteral("Umschaltzeitpunkt"), QStringLiteral("12")));
    EXPECT_TRUE(QFileInfo(settings.IniPath).isSymLink());
    EXPECT_EQ(readSetting(settings, QStringLiteral("Mixer"), QStringLiteral("Umschaltzeitpunkt"), QStringLiteral("9")),
              QStringLiteral("12"));
    EXPECT_FALSE(fileBytes(real).isEmpty());

    // A write killed before its rename: its working file lies beside the file the link leads to.
    ASSERT_TRUE(Child("makeWorkingFile", {folder, real}).output());
    ASSERT_EQ(entries(folder + QStringLiteral("/echt")).size(), 2);
    removeLeftoversOfGoneRuns(folder);
    EXPECT_EQ(entries(folder + QStringLiteral("/echt")), QStringList {QStringLiteral("sonavi.ini")});
    EXPECT_EQ(entries(folder).filter(QStringLiteral(".sonavi-leftovers-")), QStringList());
}
