#pragma once
// The main window's closing: the quit question and, when the user confirms, saving the program's state; the
// same saving where no one is asked (a signal, the session's end).

class QGuiApplication;

namespace sonavi {

struct Config;
class Form1;
class QuitSignals;

// The query-unload of the main window: asks "Wollen Sie Sonavi wirklich beenden?". True when the closing
// is cancelled ("Nein", or the question closed without an answer); otherwise the state is saved, the
// audio engine released and every other window closed.
bool Form1_QueryUnload(Form1& form);

// A quit that nobody is asked about (a signal, the session's end): the steps after "Ja" once, then the end.
// A main window still loading ends without them.
void Form1_QuitWithoutQuestion(Form1& form);
// The same for the program's main window; without one the program just ends.
void QuitWithoutQuestion();
// A save that nobody is asked about (a session manager's checkpoint): what "Ja" saves for the next start (the
// window state, the settings, the playlists), and the program runs on. Nothing while the window loads or quits.
void Form1_SaveWithoutQuestion(Form1& form);
// The same for the program's main window, where there is one.
void SaveWithoutQuestion();
// SIGTERM, SIGHUP, SIGINT and the session manager's end of the session run QuitWithoutQuestion; its requests to
// save run SaveWithoutQuestion.
void quitWithoutQuestionOn(const QuitSignals& quitSignals, QGuiApplication& app);

// The unload of the main window: ends the program at once.
void Form1_Unload();

// Runs the program's event loop to its end and gives the program's status; after every end with status 0 the
// now-playing file of settings (once it is known) says that the program ended.
int RunUntilTheEnd(const Config& settings);

} // namespace sonavi
