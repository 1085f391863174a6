#pragma once
// Small file, path and list routines that every part of the program uses.

#include <QList>
#include <QString>
#include <QStringList>

class QColor;
class QLabel;
class QLineEdit;
class QPushButton;
class QListWidget;
class QTreeWidget;
class QWidget;

namespace sonavi {

// --- Files and folders ---

// True when path names an existing file (not a folder).
bool DateiExistiert(const QString& path);

// True when one of the program's own streams holds the file open (see FileHold); false for a missing file.
bool DateiInBenutzung(const QString& path);

// The program's streams register the files they hold open, so that writers can ask DateiInBenutzung
// before they rewrite a file that is playing. Holds are counted: each holdFileOpen needs its releaseFile.
void holdFileOpen(const QString& path);
void releaseFile(const QString& path);

// Holds a file open for its own lifetime.
class FileHold {
public:
    explicit FileHold(const QString& path);
    ~FileHold();
    FileHold(FileHold&& other) noexcept;
    FileHold& operator=(FileHold&& other) noexcept;
    FileHold(const FileHold&) = delete;
    FileHold& operator=(const FileHold&) = delete;

private:
    QString key_;
};

bool DirExists(const QString& path);

// The path of a special folder by its shell number; only 5 (the user's documents, or the home folder when
// there is no documents folder) is known; "" for every other number.
QString GetSpecialFolder(int folder);
// The program's data folder: "Sonavi" in the user's documents folder, or where its data is (core/datafolder.h).
QString StandardDataFolder();

// The absolute form of an existing path; "" when the path does not exist.
QString GetLongPath(const QString& path);

// --- Path names ---

// The part after the last "\", "/" or ":"; the whole text when it has none.
QString DateinameAusPfad(const QString& path);

// The part after the last "\" or "/" (a colon does not separate), without its extension unless
// keepExtension; path receives the result as well.
QString DateiTitelAusPfad(QString& path, bool keepExtension = true);

// --- Components ---

// Runs the registration entry ("DllRegisterServer", or "DllUnregisterServer" when doRegister is false) of a
// library in the program folder on a thread of its own and waits at most waitMs for it. True when the entry
// ran to its end in time. A library whose entry still runs after the wait stays loaded for good.
bool RegisterServer(const QString& library, bool doRegister, int waitMs = 10000);

// --- Waiting ---

// Lets window events run for the given number of seconds (over the clock seam; safe across midnight).
void Warten(float seconds);

// --- Lists and pictures ---

// Tab stops of a list box in dialog units (a quarter of the average character width). One position gives
// stops at every multiple of it; none restores the default stops (every 32 units).
void ListBoxTabStops(QListWidget* list, const QList<int>& positions = {});

// Text colour of list-view rows. column 0: the whole row; 1: the first column only; c >= 2: column c - 1
// only. row <= 0: every row; otherwise row number row (from 1), nothing when there is none.
void LvwForeColor(QTreeWidget* list, const QColor& colour, int column, int row);

// Tiles the source's picture over the target's inner area as the target's background, from its top left
// corner; the source is moved to the top left of its container.
void BildKacheln(QLabel* source, QWidget* target);

// Mouse tracking over a control, called on each mouse move: 0 when the pointer has just entered it, 2 while
// it stays, 1 once it is elsewhere. While the pointer is over it, the control also receives a mouse move
// when the pointer leaves, so that the call that answers 1 always comes.
int TrackHover(QWidget* control);
// The same, with the widget under the pointer given.
int TrackHover(QWidget* control, QWidget* underPointer);

// Puts a text into a one-line box showing its start: a path or a name longer than the box is read from
// the left, where a plain setText would scroll to its end.
void setTextFromStart(QLineEdit* box, const QString& text);

// The width in pixels a push button needs to show each of the captions it takes in turn whole.
int buttonWidthFor(const QPushButton* button, const QStringList& captions);

} // namespace sonavi
