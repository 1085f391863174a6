/*
 * Works out what the converter needs apart from its window: bitrates, target names, encoder
 * arguments, readable console output and the folders chosen. plainConsoleText walks the text once
 * and leaves the skipping of escape sequences to helpers that return the next index to read.
 * ConverterFolders keeps source and target in step and remembers one folder per drive for both
 * sides. listConverterFolders then reads the chosen folders through the folder seam.
 */
#include "soundtools/converterrules.h"

#include "soundtools/soundtooldrives.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace sonavi {

// Step 8 gives 256 and step 9 gives 320. The step is not range-checked.
int bitrateOfStep(int step) { return step == 9 ? 320 : 32 * step; }

QString bitrateText(int step) { return QStringLiteral("Bitrate: %1 kbit").arg(bitrateOfStep(step)); }

QString convertedTarget(const QString& targetFolder, const QString& name, const QString& extension)
{
    // "song.wav" with ".mp3" becomes "song.mp3". The clamp matters for names under four
    // characters, since left() with a negative length returns the whole name.
    return targetFolder + name.left(std::max<qsizetype>(0, name.size() - 4)) + extension;
}

namespace {

// Where an escape sequence that starts at i (after its introducer) ends: the index after it.
qsizetype skipControlString(const QString& text, qsizetype i)
{
    // Operating-system commands and the other strings: up to BEL or the string terminator (ESC \ or U+009C).
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == 0x07 || c == 0x9C)
            return i + 1;
        if (c == 0x1B)
            return i + 1 < text.size() && text[i + 1] == QLatin1Char('\\') ? i + 2 : i + 1;
    }
    // A string without a terminator swallows the rest of the text.
    return i;
}

qsizetype skipControlSequence(const QString& text, qsizetype i)
{
    // Parameters and intermediates, then one final character.
    while (i < text.size() && text[i].unicode() >= 0x20 && text[i].unicode() <= 0x3F)
        ++i;
    // In ESC [ 31m the loop passes "31" and the final "m" is skipped too. Any other character is
    // left in place for the caller to treat as ordinary text.
    return i < text.size() && text[i].unicode() >= 0x40 && text[i].unicode() <= 0x7E ? i + 1 : i;
}

// After ESC these open an operating-system command, device control string, start of string,
// privacy message and application program command.
bool isStringIntroducer(char16_t c) { return c == ']' || c == 'P' || c == 'X' || c == '^' || c == '_'; }

// Characters that change how the text around them is shown: directional embeddings, overrides and isolates.
bool isDirectionControl(char16_t c) { return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); }

} // namespace

// For example, ESC [32m, "OK", ESC [0m, CR, LF comes out as "OK" and one line break. The loop
// header does not advance i, so each branch must, or the loop would hang.
QString plainConsoleText(const QString& text)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const char16_t c = text[i].unicode();
        if (c == 0x1B) {
            // Zero stands for an ESC at the very end, which falls through to the last branch.
            const char16_t next = i + 1 < text.size() ? text[i + 1].unicode() : 0;
            if (next == '[')
                i = skipControlSequence(text, i + 2);
            else if (isStringIntroducer(next))
                i = skipControlString(text, i + 2);
            else if (next >= 0x20 && next <= 0x2F) // character-set choices and the like: ESC ( B
                i = std::min(i + 3, text.size());
            else if (next >= 0x30 && next <= 0x7E)
                i += 2;
            else
                ++i; // a lone ESC
            continue;
        }
        // Steps past the character first, because the helpers expect the index after the
        // introducer. The values tested next are the single-character forms of the ESC
        // introducers.
        ++i;
        if (c == 0x9B)
            i = skipControlSequence(text, i);
        else if (c == 0x9D || c == 0x90 || c == 0x98 || c == 0x9E || c == 0x9F)
            i = skipControlString(text, i);
        else if (c == '\r') {
            // CR LF yields one line break, not two.
            if (i < text.size() && text[i] == QLatin1Char('\n'))
                ++i;
            plain += QLatin1Char('\n');
        } else if (c == '\n')
            plain += QLatin1Char('\n');
        else if (c == '\t')
            plain += QLatin1Char(' ');
        else if (c >= 0x20 && (c < 0x7F || c > 0x9F) && !isDirectionControl(c))
            plain += QChar(c);
    }
    return plain;
}

QString tagTitle(const QString& target)
{
    const QString name = QFileInfo(target).fileName();
    return name.left(std::max<qsizetype>(0, name.size() - 4));
}

QStringList lameArguments(int kbit, const QDate& today, const QString& title, const QString& source,
                          const QString& target)
{
    // Each option must stand directly before its value. The empty artist keeps its place, or
    // "--ta" would take "--tc" as its value.
    return {QStringLiteral("-b"), QString::number(kbit),
            QStringLiteral("--ty"), today.toString(QStringLiteral("yyyy")),
            QStringLiteral("--tt"), title.left(30),
            QStringLiteral("--ta"), QString(),
            QStringLiteral("--tc"), QStringLiteral("Encode With Sonavi"),
            source, QStringLiteral("--resample"), QStringLiteral("44.1"), target};
}

namespace {

// The folder without "." and ".." (a ".." above the root stays at the root), told from its name alone: a look at
// the folder would wait on a share that does not answer.
QString plainFolder(const QString& folder)
{
    return QDir::cleanPath(folder);
}

} // namespace

ConverterFolders::ConverterFolders(const QString& start, const QList<MountedDrive>& drives)
    : drives_(drives)
{
    // Sets all four public fields; it needs drives_, which is already initialised here.
    changeSourceFolder(start);
}

QString ConverterFolders::driveOf(const QString& folder) const
{
    const std::optional<MountedDrive> drive = driveHolding(folder, drives_);
    // A folder on none of the known drives counts as lying on the root.
    return drive ? drive->root : QStringLiteral("/");
}

// A drive not visited yet opens at its own path.
QString ConverterFolders::currentFolderOf(const QString& drive) const { return current_.value(drive, drive); }

void ConverterFolders::changeSourceDrive(const QString& drive)
{
    sourceDrive = targetDrive = drive;
    sourceFolder = targetFolder = currentFolderOf(drive);
}

void ConverterFolders::changeSourceFolder(const QString& folder)
{
    // The path is cleaned before the drive lookup, so "/music/rock/.." is looked up and remembered
    // as "/music".
    sourceFolder = targetFolder = plainFolder(folder);
    sourceDrive = targetDrive = driveOf(sourceFolder);
    current_.insert(sourceDrive, sourceFolder);
}

void ConverterFolders::changeTargetDrive(const QString& drive)
{
    targetDrive = drive;
    targetFolder = currentFolderOf(drive);
}

void ConverterFolders::changeTargetFolder(const QString& folder)
{
    targetFolder = plainFolder(folder);
    targetDrive = driveOf(targetFolder);
    // The memory is shared: a source drive chosen later also opens at the folder last picked as
    // target there.
    current_.insert(targetDrive, targetFolder);
}

QString ConverterFolders::targetPrefix() const
{
    // Only a root still ends in a slash after cleaning; a second one is avoided here.
    return targetFolder.endsWith(u'/') ? targetFolder : targetFolder + u'/';
}

namespace {

QStringList subfolders(const QString& folder)
{
    QStringList names = seams().folders->list(folder, {}, QDir::AllDirs | QDir::NoDotAndDotDot);
    // A root has nothing above it, so it gets no entry for going up.
    if (!QDir(folder).isRoot())
        names.prepend(QStringLiteral(".."));
    return names;
}

QStringList filesOfType(const QString& folder, const QString& type)
{
    return seams().folders->list(folder, {QStringLiteral("*.") + type}, QDir::Files);
}

} // namespace

ConverterListing listConverterFolders(const ConverterFolders& folders, const QString& sourceType,
                                      const QString& targetType)
{
    return {subfolders(folders.sourceFolder), subfolders(folders.targetFolder),
            filesOfType(folders.sourceFolder, sourceType), filesOfType(folders.targetFolder, targetType)};
}

} // namespace sonavi
