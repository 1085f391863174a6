#pragma once
// The tag editor's rules that need no window: the mode rule, the drive word, the information lines, the
// rename proposal and the field value histories.

#include <QString>
#include <QStringList>

class QFontMetrics;

namespace sonavi {

class clsAudioGenie;

// Several files are edited together when more than one row is selected, whichever row is current: the look
// follows the selection.
bool isMultiFileMode(int selectedRows);

// The German word for the kind of file system the path lies on; "" when the path lies on none.
QString GetDriveTypeName(const QString& path);
// "Yes" for a non-zero flag, "No" otherwise.
QString BoolToYesNo(qint16 flag);

// Whole seconds as minutes ":" seconds, each with at least two digits.
QString minutesSeconds(qint64 seconds);
// The nine lines of the "Info - Audio" list for the file the tags analysed last.
QStringList audioInfoLines(clsAudioGenie& tags);

// The characters a file name built from the tags may not hold.
inline constexpr char16_t kRefusedNameCharacters[] = u"?\\/:*<>!";
bool holdsRefusedCharacter(const QString& text);
// The message for a refused character in the field named field ("Titel", "Interpret").
QString refusedCharacterMessage(const QString& field);
// artist " - " title ".mp3" in the folder of oldPath.
QString renameProposal(const QString& oldPath, const QString& artist, const QString& title);

// A message box's text that stays inside a screen screenWidth pixels wide: a word (a path without blanks)
// too wide for the box, in metrics' font, wraps anywhere.
QString messageBoxText(const QString& text, const QFontMetrics& metrics, int screenWidth);

// The question asked before saving a file whose owner or group a save by this account can't keep; "" when
// it keeps them.
QString foreignOwnerQuestion(const QString& path);

// The values of a category file (its first line split at line feeds, empty parts skipped); none when the
// file is missing or holds no line.
QStringList categoryValues(const QString& path);
// year, year - 1, ..., year - 70.
QStringList yearList(int year);
// The list sorted as the editor's sorted boxes show it (letter case ignored).
QStringList sortedForBox(QStringList values);

} // namespace sonavi
