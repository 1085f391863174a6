#pragma once
// The settings file: a profile file whose values are stored scrambled by a reversible character shift.
// Every read is DecodeIniValue(ReadINI(section, key, EncodeIniValue(default), IniPath)) and every write
// WriteINI(section, key, EncodeIniValue(value), IniPath); readSetting and writeSetting do exactly that.

#include <QString>
#include <optional>

namespace sonavi {

// The stored value, or the default when the file, section or key is missing; at most 254 characters.
// An empty file name means DefaultIniPath().
QString ReadINI(const QString& section, const QString& key, const QString& defaultValue, const QString& file);
// Stores the value, creating file, section and key as needed; a failing write is not reported.
void WriteINI(const QString& section, const QString& key, const QString& value, const QString& file);
// DataFolder, "/", the executable's name without extension, ".ini"; fixed at the first call.
QString DefaultIniPath();

// The scrambled form, or nullopt when a character cannot be shifted (it would leave the range 0..255, or
// become CR, LF or NUL and break the file's lines, or has no single-byte code).
std::optional<QString> EncodeIniValue(const QString& value);
std::optional<QString> EncodeIniValue(long long number);
std::optional<QString> DecodeIniValue(const QString& value);

// A setting's plain value, or nullopt when it cannot be decoded (the caller keeps its earlier value).
std::optional<QString> readSetting(const QString& section, const QString& key, const QString& plainDefault);
// Like readSetting, for a default that the program holds in scrambled form.
std::optional<QString> readSettingScrambledDefault(const QString& section, const QString& key,
                                                   const QString& scrambledDefault);
// A setting that must be a whole number; nullopt when it is not one.
std::optional<int> readIntSetting(const QString& section, const QString& key, int plainDefault);
// False (and nothing written) when the value cannot be stored.
bool writeSetting(const QString& section, const QString& key, const QString& value);

} // namespace sonavi
