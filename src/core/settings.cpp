#include "core/settings.h"

#include <QDir>
#include <mutex>

#include "core/config.h"
#include "core/filenumber.h"
#include "core/filewrites.h"
#include "core/textcodec.h"
#include "core/utilities.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace sonavi {

namespace {

constexpr int kMaxValueLength = 254;

// The profile file as lines; sections and keys compare without regard to case.
// What a write handed over beside the window gives the file counts before the file itself.
QStringList readLines(const QString& path)
{
    std::optional<QByteArray> bytes = pendingWholeFile(path);
    if (!bytes) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        bytes = file.readAll();
    }
    QStringList lines;
    for (QByteArray line : bytes->split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        lines.append(fromSystemBytes(line));
    }
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool isSectionHeader(const QString& line, QString* name = nullptr)
{
    const QString t = line.trimmed();
    if (!t.startsWith(u'[') || !t.endsWith(u']'))
        return false;
    if (name)
        *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Index of the line holding the key within the section, -1 if absent; sectionEnd receives the index where
// a new key of the section would go (-1 when the section does not exist).
int findKey(const QStringList& lines, const QString& section, const QString& key, int* sectionEnd)
{
    *sectionEnd = -1;
    bool inSection = false;
    for (int i = 0; i < lines.size(); ++i) {
        QString name;
        if (isSectionHeader(lines[i], &name)) {
            if (inSection)
                return -1;
            inSection = sameName(name, section);
            if (inSection)
                *sectionEnd = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        const int eq = lines[i].indexOf(u'=');
        if (eq > 0 && sameName(lines[i].left(eq).trimmed(), key))
            return i;
        if (!lines[i].trimmed().isEmpty())
            *sectionEnd = i + 1;
    }
    return -1;
}

// Shifts each byte by +step at odd positions (k = 0 is position 1) and -step at even ones.
std::optional<QByteArray> shift(const QByteArray& bytes, int step, bool forFile)
{
    QByteArray result(bytes.size(), Qt::Uninitialized);
    for (qsizetype k = 0; k < bytes.size(); ++k) {
        const int shifted = static_cast<unsigned char>(bytes[k]) + ((k % 2 == 0) ? step : -step);
        if (shifted < 0 || shifted > 255 || (forFile && (shifted == 0 || shifted == '\n' || shifted == '\r')))
            return std::nullopt;
        result[k] = static_cast<char>(shifted);
    }
    return result;
}

// The stored text cut to its first kMaxValueLength characters. A scrambled value holds one character per
// byte of its UTF-8 text, so the cut counts the characters of the unscrambled UTF-8 and never splits one;
// bytes that are not UTF-8 (values from the Windows program) count one each.
QString cutStoredValue(const QString& stored)
{
    if (stored.size() <= kMaxValueLength)
        return stored;
    auto plainByte = [&](qsizetype k) {
        const int code = windows1252Code(stored[k]);
        return code < 0 ? -1 : code + ((k % 2 == 0) ? -1 : +1);
    };
    qsizetype at = 0;
    for (int characters = 0; characters < kMaxValueLength && at < stored.size(); ++characters) {
        const int lead = plainByte(at);
        const int length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 && lead <= 0xEF ? 3
                                                          : lead >= 0xC2 && lead <= 0xDF ? 2 : 1;
        int n = 1;
        while (n < length && at + n < stored.size() && (plainByte(at + n) & 0xC0) == 0x80)
            ++n;
        at += n == length ? length : 1;
    }
    return stored.left(at);
}

} // namespace

QString DefaultIniPath(const QString& dataFolder)
{
    QString folder = dataFolder;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + ".ini";
}

QString DefaultIniPath()
{
    // Looked up once per home folder: a later home (a test's own) gets its own file, not the first one's.
    static std::mutex mutex;
    static QString home;
    static QString path;
    const QString now = QDir::homePath();
    std::lock_guard lock(mutex);
    if (path.isEmpty() || now != home) {
        home = now;
        path = DefaultIniPath(StandardDataFolder());
    }
    return path;
}

QString ReadINI(const QString& section, const QString& key, const QString& defaultValue, const QString& file)
{
    const QStringList lines = readLines(file.isEmpty() ? DefaultIniPath() : file);
    int sectionEnd = -1;
    const int at = findKey(lines, section, key, &sectionEnd);
    const QString value = at < 0 ? defaultValue : lines[at].mid(lines[at].indexOf(u'=') + 1);
    return cutStoredValue(value);
}

namespace {

void putEntry(QStringList& lines, const QString& section, const QString& key, const QString& value)
{
    int sectionEnd = -1;
    const int at = findKey(lines, section, key, &sectionEnd);
    const QString entry = key + u'=' + value;
    if (at >= 0) {
        lines[at] = entry;
    } else if (sectionEnd >= 0) {
        lines.insert(sectionEnd, entry);
    } else {
        lines.append(u'[' + section + u']');
        lines.append(entry);
    }
}

bool writeLines(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += toSystemBytes(line) + "\r\n";
    // Written beside the window, noted beside the settings file, in the data folder, whose notes the next start
    // reads: what a killed write left goes then. A failure is named at the end (takeFailedWrites).
    writeWholeFileBeside(path, bytes, QFileInfo(path).absolutePath());
    return true;
}

} // namespace

bool WriteINI(const QString& section, const QString& key, const QString& value, const QString& file)
{
    const QString path = file.isEmpty() ? DefaultIniPath() : file;
    QStringList lines = readLines(path);
    putEntry(lines, section, key, value);
    return writeLines(path, lines);
}

std::optional<QString> EncodeIniValue(const QString& value)
{
    const auto bytes = shift(toSystemBytes(value), +1, true);
    if (!bytes)
        return std::nullopt;
    return fromWindows1252(*bytes);
}

std::optional<QString> EncodeIniValue(long long number) { return EncodeIniValue(QString::number(number)); }

std::optional<QString> DecodeIniValue(const QString& value)
{
    QByteArray codes(value.size(), Qt::Uninitialized);
    for (qsizetype k = 0; k < value.size(); ++k) {
        const int code = windows1252Code(value[k]);
        if (code < 0)
            return std::nullopt;
        codes[k] = static_cast<char>(code);
    }
    const auto bytes = shift(codes, -1, false);
    if (!bytes)
        return std::nullopt;
    return fromSystemBytes(*bytes);
}

std::optional<QString> readSettingScrambledDefault(const Config& settings, const QString& section,
                                                   const QString& key, const QString& scrambledDefault)
{
    return DecodeIniValue(ReadINI(section, key, scrambledDefault, settings.IniPath));
}

std::optional<QString> readSetting(const Config& settings, const QString& section, const QString& key,
                                   const QString& plainDefault)
{
    const auto scrambled = EncodeIniValue(plainDefault);
    if (!scrambled)
        return std::nullopt;
    return readSettingScrambledDefault(settings, section, key, *scrambled);
}

std::optional<int> readIntSetting(const Config& settings, const QString& section, const QString& key,
                                  int plainDefault)
{
    const auto text = readSetting(settings, section, key, QString::number(plainDefault));
    if (!text)
        return std::nullopt;
    return fileInt(*text);
}

bool writeSetting(const Config& settings, const QString& section, const QString& key, const QString& value)
{
    const auto scrambled = EncodeIniValue(value);
    if (!scrambled)
        return false;
    return WriteINI(section, key, *scrambled, settings.IniPath);
}

bool writeSettings(const Config& settings, const QList<SettingEntry>& entries)
{
    const QString& path = settings.IniPath;
    QStringList lines = readLines(path);
    for (const SettingEntry& entry : entries) {
        const auto scrambled = EncodeIniValue(entry.value);
        if (!scrambled)
            return false;
        putEntry(lines, entry.section, entry.key, *scrambled);
    }
    return writeLines(path, lines);
}

} // namespace sonavi
