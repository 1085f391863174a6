#pragma once
// Where the program's data folder lies. The data stays where it is: a folder that holds the program's files (its
// settings file or its archive) is used at every start, whatever documents folder the desktop names since.
//
// The candidates are "Sonavi" in the user's documents folder and "Sonavi" in the home folder (where the program
// works while there is no documents folder):
// - one of them holds data: that one;
// - both hold data: the one worked in last (its settings file or archive written last), and the start says so;
// - neither holds data: the one in the documents folder, or the one in the home while there is no documents folder.
// A documents folder the desktop names that is not there (a drive that is gone) is said as well, with the folder
// used instead; a desktop's own ~/Documents that does not exist yet is no such folder.

#include <QString>

namespace sonavi {

struct DataFolderChoice {
    QString path;
    QString notice; // what the start says about it; "" where there was nothing to say
};

// The choice for a documents folder (as the desktop names it; "" for none) and a home folder.
DataFolderChoice chooseDataFolder(const QString& documents, const QString& home);
// The choice for this process's user.
DataFolderChoice dataFolderChoice();

// Why the data folder can't take the program's files, in the user's words: "" where it can. A link that leads
// nowhere is named as such.
QString dataFolderProblem(const QString& folder);

} // namespace sonavi
