#include "core/datafolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace sonavi;

namespace {

// Leaves the program's settings file in folder, written at the given time.
void workedIn(const QString& folder, const QDateTime& when)
{
    QDir().mkpath(folder);
    QFile ini(folder + QStringLiteral("/sonavi.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Einstellungen]\n");
    ASSERT_TRUE(ini.flush()); // a write at the close would make the time now
    ASSERT_TRUE(ini.setFileTime(when, QFileDevice::FileModificationTime));
}

} // namespace

// The data stays where it is: a folder that holds the program's files is used whichever documents folder appears,
// and where the choice is not plain (both hold data, the documents folder named is gone) the start says which one
// it uses.
TEST(DataFolder, StaysWhereTheDataIsAndSaysWhereItHadToChoose)
{
    const QDateTime earlier = QDateTime::currentDateTime().addDays(-2);
    const QDateTime later = earlier.addDays(1);
    const struct {
        const char* name;
        bool documentsThere;
        const char* documents; // relative to the home; "" for the desktop's ~/Documents
        bool dataInHome, dataInDocuments;
        bool homeLater;
        const char* used; // relative to the home
        std::vector<const char*> said;
    } cases[] {
        {"a first start without a documents folder", false, "", false, false, false, "Sonavi", {}},
        {"a first start with one", true, "", false, false, false, "Documents/Sonavi", {}},
        {"data in the home, then a documents folder appears", true, "", true, false, false, "Sonavi", {}},
        {"data in the documents folder", true, "", false, true, false, "Documents/Sonavi", {}},
        {"both, the documents folder's written last", true, "", true, true, false, "Documents/Sonavi",
         {"beide", "Sonavi verwendet", "zuletzt"}},
        {"both, the home's written last", true, "", true, true, true, "Sonavi", {"beide", "zuletzt"}},
        {"a documents folder named on a drive that is gone", false, "Laufwerk/Dokumente", false, false, false, "Sonavi",
         {"Laufwerk/Dokumente", "nicht vorhanden"}},
        {"the same with data in the home", false, "Laufwerk/Dokumente", true, false, false, "Sonavi",
         {"Laufwerk/Dokumente", "nicht vorhanden"}},
        {"a documents folder that is the home", true, ".", true, false, false, "Sonavi", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir homeDir;
        const QString home = homeDir.path();
        const QString documents = home + u'/' + (*c.documents ? QString::fromUtf8(c.documents) : QStringLiteral("Documents"));
        if (c.documentsThere)
            QDir().mkpath(documents);
        if (c.dataInHome)
            workedIn(home + QStringLiteral("/Sonavi"), c.homeLater ? later : earlier);
        if (c.dataInDocuments)
            workedIn(documents + QStringLiteral("/Sonavi"), c.homeLater ? earlier : later);

        const DataFolderChoice choice = chooseDataFolder(documents, home);
        EXPECT_EQ(choice.path, QDir::cleanPath(home + u'/' + QString::fromUtf8(c.used)));
        EXPECT_EQ(choice.notice.isEmpty(), c.said.empty()) << choice.notice.toStdString();
        for (const char* words : c.said)
            EXPECT_TRUE(choice.notice.contains(QString::fromUtf8(words))) << words << ": " << choice.notice.toStdString();
        if (!c.said.empty())
            EXPECT_TRUE(choice.notice.contains(choice.path)) << "the folder used is named";
        EXPECT_FALSE(QFile::exists(home + QStringLiteral("/Documents/Sonavi")) && !c.dataInDocuments)
            << "the choice makes no folder";
    }
}

// A data folder that is a link into a folder that is not there is named as such, not as read-only.
TEST(DataFolder, ALinkThatLeadsNowhereIsNamedAsSuch)
{
    QTemporaryDir home;
    const QString link = home.filePath(QStringLiteral("Sonavi"));
    const QString target = home.filePath(QStringLiteral("dotfiles/Sonavi"));
    ASSERT_TRUE(QFile::link(target, link));
    const QString problem = dataFolderProblem(link);
    EXPECT_TRUE(problem.contains(QStringLiteral("Verknüpfung"))) << problem.toStdString();
    EXPECT_TRUE(problem.contains(target)) << problem.toStdString();
    EXPECT_FALSE(problem.contains(QStringLiteral("schreibgeschützt"))) << problem.toStdString();

    ASSERT_TRUE(QDir().mkpath(target));
    EXPECT_EQ(dataFolderProblem(link), QString()) << "a link to a folder is a folder";
}
