/*
 * Picks the data folder by comparing two candidates, one in the documents folder and one in the
 * home folder, by when their files were last modified. chooseDataFolder works only on the paths it
 * is given and the files found there; dataFolderChoice feeds it the user's real folders. Nothing
 * is created or moved here, and dataFolderProblem checks a folder separately.
 */
#include "core/datafolder.h"

#include "core/writewholefile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace sonavi {

namespace {

const QString kDataFolderName = QStringLiteral("Sonavi");

// When the program last wrote its files into folder; invalid where it holds none of them.
QDateTime lastWorkedIn(const QString& folder)
{
    QDateTime last;
    for (const QString& file : {QStringLiteral("/sonavi.ini"), QStringLiteral("/Musikarchiv/default.mav")}) {
        const QFileInfo info(folder + file);
        // The first file found is taken whatever its time, since last is still invalid then; after
        // that only a newer one replaces it.
        if (info.isFile() && (!last.isValid() || info.lastModified() > last))
            last = info.lastModified();
    }
    return last;
}

QString shown(const QString& folder) { return QDir::toNativeSeparators(folder); }

} // namespace

DataFolderChoice chooseDataFolder(const QString& documents, const QString& home)
{
    const QString inHome = QDir::cleanPath(home) + u'/' + kDataFolderName;
    const QString named = documents.trimmed().isEmpty() ? QString() : QDir::cleanPath(documents.trimmed());
    // A documents folder that is the home itself counts as none: both candidates would be the same
    // folder and be reported as two.
    const bool ownFolder = !named.isEmpty() && named != QDir::cleanPath(home);
    const bool documentsThere = ownFolder && QFileInfo(named).isDir();
    // Without a documents folder this is "/Sonavi", but it goes unused: the branches that pick it
    // need documentsThere.
    const QString inDocuments = named + u'/' + kDataFolderName;

    DataFolderChoice choice;
    if (ownFolder && !documentsThere && named != QDir::cleanPath(home) + QStringLiteral("/Documents"))
        choice.notice = QStringLiteral("Der Dokumentenordner „%1“ ist nicht vorhanden. ").arg(shown(named));
    const QDateTime homeUse = lastWorkedIn(inHome);
    const QDateTime documentsUse = documentsThere ? lastWorkedIn(inDocuments) : QDateTime();
    if (homeUse.isValid() && documentsUse.isValid()) {
        // With equal times the documents folder wins.
        choice.path = homeUse > documentsUse ? inHome : inDocuments;
        const QString other = choice.path == inHome ? inDocuments : inHome;
        // Appended, as the notice may already hold a sentence. The two-argument arg() fills all
        // places in one pass, so a "%2" within a folder name is not taken for a placeholder.
        choice.notice += QStringLiteral("Die Ordner „%1“ und „%2“ enthalten beide Daten von Sonavi. Sonavi verwendet "
                                        "„%1“, in dem zuletzt gearbeitet wurde; „%2“ bleibt unverändert.")
                             .arg(shown(choice.path), shown(other));
        return choice;
    }
    if (homeUse.isValid())
        choice.path = inHome;
    else if (documentsUse.isValid() || documentsThere)
        choice.path = inDocuments;
    else
        choice.path = inHome;
    // Here the notice can only be the one about the missing documents folder, so the folder used
    // instead is added.
    if (!choice.notice.isEmpty())
        choice.notice += QStringLiteral("Sonavi verwendet den Datenordner „%1“.").arg(shown(choice.path));
    return choice;
}

DataFolderChoice dataFolderChoice()
{
    return chooseDataFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QDir::homePath());
}

QString dataFolderProblem(const QString& folder)
{
    const QFileInfo info(folder);
    // exists() follows the link, so a link without its target is a symlink that does not exist.
    // Tested before canWrite so that the message names the target.
    if (info.isSymLink() && !info.exists())
        return QStringLiteral("Der Datenordner „%1“ ist eine Verknüpfung auf „%2“, das es nicht gibt: Einstellungen, "
                              "Wiedergabelisten und Statistiken können nicht gespeichert werden.")
            .arg(shown(folder), shown(info.symLinkTarget()));
    if (!canWrite(folder))
        return QStringLiteral("Der Datenordner „%1“ ist schreibgeschützt: Einstellungen, Wiedergabelisten und "
                              "Statistiken können nicht gespeichert werden.")
            .arg(shown(folder));
    return {};
}

} // namespace sonavi
