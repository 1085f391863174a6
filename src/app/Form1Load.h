#pragma once
// The main window's loading: everything between the start window's "Weiter" and the visible main window,
// behind the splash window in four stages.

#include <QString>
#include <QStringList>
#include <optional>

namespace sonavi {

struct Config;
class Form1;

// The file named on the command line: nothing without arguments; the one path given made absolute against the
// working folder, unlooked at (whether it exists is looked at beside the window); "" when more than one argument
// was given.
std::optional<QString> commandLineFile(const QStringList& arguments);

// The main window needs a screen of at least 11100 x 8100 twips.
bool screenLargeEnough(double widthTwips, double heightTwips);

// The splash texts of the four stages.
inline const QString kStage1Text = QStringLiteral("Grundparameter setzen...");
inline const QString kStage2Text = QStringLiteral("Skin setzen...");
inline const QString kStage3Text = QStringLiteral("Soundkarten suchen...");
QString stage4Text(int titles); // "<n> Titel im Musikarchiv..."

// Loads the main window; arguments are the program's command-line arguments without the program, a path
// among them relative to the working folder at the call.
void Form1_Load(Form1& form, const QStringList& arguments);

// The start window's "Weiter": makes the main window, loads it and shows it.
Form1* ShowMainWindow(Config& settings);

} // namespace sonavi
