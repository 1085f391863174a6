#pragma once
// The scheduled-play file "TerminPlayNeu.dll" in the data folder: 20 fixed 299-byte records, one per
// entry, each with a file, an active flag and five time slots. The list window keeps the entries as rows
// of text cells; the runner reads the file by itself.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace sonavi {

struct TerminPlayRecord {
    static constexpr int Length = 299;
    static constexpr int Slots = 5;
    static constexpr int ModeWidth = 12;
    static constexpr int TimeWidth = 5;
    static constexpr int PathWidth = 150;

    qint16 Nr = 0;
    std::array<QString, Slots> Modus;
    std::array<QString, Slots> Wochentag;
    std::array<QString, Slots> Uhrzeit;
    QString Pfad;
    qint16 Aktiv = 0; // -1 active, 0 inactive; the runner takes any non-zero value as active

    QByteArray encode() const;
    static TerminPlayRecord decode(const QByteArray& bytes);
};

inline constexpr int kTerminPlayEntries = 20;

// The modes and weekdays as the editor offers them; fixed German texts whatever the system's language.
inline const QString kModeDaily = QStringLiteral("Täglich");
inline const QString kModeWeekly = QStringLiteral("Wöchentlich");
inline const QString kModeOff = QStringLiteral("Deaktiviert");
QStringList terminPlayModes();
// "Montag" .. "Sonntag" and the blank choice " ".
QStringList terminPlayWeekdays();
// The German name of the date's weekday.
QString germanWeekday(int dayOfWeek); // 1 = Monday .. 7 = Sunday

// The data folder + "/TerminPlayNeu.dll".
QString terminPlayPath(const QString& dataFolder);
// The 20 entries; records missing at the end read as empty entries. None when the file exists but cannot
// be read (a missing file holds 20 empty entries).
std::optional<QList<TerminPlayRecord>> readTerminPlayFile(const QString& dataFolder);
// Writes exactly the given records, numbered 1 to n, as the whole file, beside the window (filewrites.h): a write
// that fails keeps the old file, and is named there.
void writeTerminPlayFile(const QString& dataFolder, const QList<TerminPlayRecord>& records);

// A row of the list window: 18 text cells. Cell 0 the entry number, 1 the path, 2 "Ja"/"Nein", and for
// slot k (1 to 5) cell 3k the time, 3k + 1 the mode and 3k + 2 the weekday.
inline constexpr int kTerminPlayCells = 18;
inline int timeCell(int slot) { return 3 * slot; }
inline int modeCell(int slot) { return 3 * slot + 1; }
inline int weekdayCell(int slot) { return 3 * slot + 2; }
QStringList terminPlayCells(const TerminPlayRecord& record, int number);
// The record stored from a row: active only when cell 2 is exactly "Ja".
TerminPlayRecord terminPlayRecordFromCells(const QStringList& cells, int number);
// The row of an empty entry: the number, "Nein" and empty texts.
QStringList emptyTerminPlayCells(int number);

} // namespace sonavi
