#pragma once
// The settings file: a profile file whose values are stored scrambled by a reversible character shift.
// Every read is DecodeIniValue(ReadINI(section, key, EncodeIniValue(default), IniPath)) and every write
// WriteINI(section, key, EncodeIniValue(value), IniPath); readSetting and writeSetting do exactly that.

#include <QList>
#include <QString>
#include <optional>

namespace sonavi {

struct Config;

// The stored value, or the default when the file, section or key is missing; at most 254 characters of
// the unscrambled text, cut between characters. An empty file name means DefaultIniPath(), for writing too.
QString ReadINI(const QString& section, const QString& key, const QString& defaultValue, const QString& file);
// Stores the value, creating file, section and key as needed: the file is written beside the window
// (filewrites.h), whose later reads see the value at once; a write that fails leaves the file as it was and is named
// at the program's end.
bool WriteINI(const QString& section, const QString& key, const QString& value, const QString& file);
// The data folder, "/", the executable's name without extension, ".ini".
QString DefaultIniPath(const QString& dataFolder);
// That of the program's data folder, fixed at the first call for the rest of the run.
QString DefaultIniPath();

// The scrambled form: every byte of the value's UTF-8 text shifted, each shown as the Windows-1252
// character of its code; nullopt when a byte cannot be shifted (it would leave the range 0..255, or become
// CR, LF or NUL and break the file's lines). Decoding takes the shifted-back bytes as UTF-8, or as
// Windows-1252 where they are not valid UTF-8 (values stored one character to a byte).
std::optional<QString> EncodeIniValue(const QString& value);
std::optional<QString> EncodeIniValue(long long number);
std::optional<QString> DecodeIniValue(const QString& value);

// The settings file is the one at IniPath of the settings handed in.
// A setting's plain value, or nullopt when it cannot be decoded (the caller keeps its earlier value).
std::optional<QString> readSetting(const Config& settings, const QString& section, const QString& key,
                                   const QString& plainDefault);
// Like readSetting, for a default that the program holds in scrambled form.
std::optional<QString> readSettingScrambledDefault(const Config& settings, const QString& section,
                                                   const QString& key, const QString& scrambledDefault);
// A setting that must be a whole number; nullopt when it is not one.
std::optional<int> readIntSetting(const Config& settings, const QString& section, const QString& key,
                                  int plainDefault);
// False when the value cannot be stored (not scrambled); the file is written as WriteINI writes it.
bool writeSetting(const Config& settings, const QString& section, const QString& key, const QString& value);

struct SettingEntry {
    QString section;
    QString key;
    QString value; // plain
};
// Stores all the values in one save of the file: all of them or, when one cannot be scrambled, none (false). The
// file is written as WriteINI writes it.
bool writeSettings(const Config& settings, const QList<SettingEntry>& entries);

} // namespace sonavi
