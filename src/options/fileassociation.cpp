/*
 * Makes a program the user's default player for a few audio media types by way of a desktop entry,
 * an icon and the defaults in mimeapps.list. The text builders touch no files: they take a path or
 * the present content and return the new content, while registerFileTypes reads, writes and
 * gathers the failures. A failed write does not stop the writes after it. kDesktopFileName ties
 * the parts together, being both the file name of the entry and the value that the defaults are
 * given.
 */
#include "options/fileassociation.h"

#include "core/writeerror.h"
#include "core/writewholefile.h"
#include "core/xdgfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <map>
#include <vector>

namespace sonavi {

namespace {

const QString kDefaultsSection = QStringLiteral("[Default Applications]");

// An Exec argument with any of these characters must stand in double quotes.
bool needsQuoting(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    return std::any_of(argument.begin(), argument.end(), [](QChar c) { return reserved.contains(c); });
}

// A desktop entry's string value: backslash, line end and tab escaped.
QString escapeStringValue(QString value)
{
    // The backslash goes first: replaced later, it would double the backslashes that the other
    // three escapes insert.
    value.replace(u'\\', QStringLiteral("\\\\"));
    value.replace(u'\n', QStringLiteral("\\n"));
    value.replace(u'\t', QStringLiteral("\\t"));
    value.replace(u'\r', QStringLiteral("\\r"));
    return value;
}

} // namespace

const QStringList& associatedMediaTypes()
{
    static const QStringList types {QStringLiteral("audio/mpeg"), QStringLiteral("audio/ogg"),
                                    QStringLiteral("audio/x-vorbis+ogg")};
    return types;
}

// Works in three layers whose order matters: field codes, quoting, then the escapes of a string
// value, so the backslashes added by the quoting are doubled in turn. The path /my $x/sonavi is
// first quoted as "/my \$x/sonavi" and returned as "/my \\$x/sonavi" %f. The %f is appended last
// so that its percent sign stays single.
QString desktopExecValue(const QString& programPath)
{
    QString argument = programPath;
    // A percent sign would be read as a field code.
    argument.replace(u'%', QStringLiteral("%%"));
    if (needsQuoting(argument)) {
        QString quoted;
        for (QChar c : argument) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                quoted += u'\\';
            quoted += c;
        }
        argument = u'"' + quoted + u'"';
    }
    return escapeStringValue(argument) + QStringLiteral(" %f");
}

QString desktopEntryText(const QString& programPath)
{
    // Both values go into one arg call, which fills the places in a single pass. With two chained
    // calls, a path containing %2 would have the media types put into it.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Sonavi\n"
                          "Comment=DJ- und Jukebox-Programm\n"
                          "Exec=%1\n"
                          "Icon=sonavi\n"
                          "Terminal=false\n"
                          "Categories=AudioVideo;Audio;Player;\n"
                          "MimeType=%2;\n")
        .arg(desktopExecValue(programPath), associatedMediaTypes().join(u';'));
}

// Splits the content into lines, notes replacements and additions by line index, and builds the
// output only at the end, so the offsets into mimeapps hold throughout.
QByteArray withDefaultApplications(const QByteArray& mimeapps)
{
    // Worked on as bytes: what another program wrote (a byte order mark, CR LF line ends, bytes that are no UTF-8)
    // passes through as it stands.
    const qsizetype bom = mimeapps.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    // Offsets into mimeapps. For "a=b\r\n" at offset 0, begin is 0, contentEnd 3 and end 5; a last
    // line without a line end has contentEnd equal to end.
    struct Line {
        qsizetype begin, contentEnd, end; // end after the line end
    };
    std::vector<Line> lines;
    for (qsizetype at = bom; at < mimeapps.size();) {
        const qsizetype newline = mimeapps.indexOf('\n', at);
        const qsizetype end = newline < 0 ? mimeapps.size() : newline + 1;
        qsizetype contentEnd = newline < 0 ? end : newline;
        if (contentEnd > at && mimeapps.at(contentEnd - 1) == '\r')
            --contentEnd;
        lines.push_back({at, contentEnd, end});
        at = end;
    }
    // New lines end as the file's first line does.
    QByteArray lineEnd("\n");
    // A first line without a line end gives no pattern, so "\n" stays.
    if (!lines.empty() && lines.front().contentEnd < lines.front().end)
        lineEnd = mimeapps.mid(lines.front().contentEnd, lines.front().end - lines.front().contentEnd);
    const auto content = [&mimeapps](const Line& line) {
        return QByteArrayView(mimeapps).sliced(line.begin, line.contentEnd - line.begin).trimmed();
    };
    const QByteArray value = '=' + kDesktopFileName.toUtf8();
    std::map<size_t, QByteArray> replaced; // line -> its new content
    std::map<size_t, QByteArray> added;    // line -> the lines that follow it
    // Every group of the defaults gets the program for each type: a reader that merges them takes the last one.
    bool inGroup = false;
    bool anyGroup = false;
    size_t last = 0; // the group's header or its last entry
    std::vector<bool> found;
    // Notes the types that the group just read has no entry for. It must run before found and last
    // are reset for the next header, and once more after the loop for the group that ends with the
    // file.
    const auto closeGroup = [&] {
        for (qsizetype t = 0; inGroup && t < associatedMediaTypes().size(); ++t)
            if (!found[size_t(t)])
                added[last] += associatedMediaTypes()[t].toUtf8() + value + lineEnd;
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        const QByteArrayView line = content(lines[i]);
        if (line.startsWith('[')) {
            closeGroup();
            inGroup = line == QByteArrayView(kDefaultsSection.toUtf8());
            anyGroup = anyGroup || inGroup;
            found.assign(size_t(associatedMediaTypes().size()), false);
            last = i;
            continue;
        }
        // Blank lines do not move last, so new entries land directly after the group's last entry
        // or comment, ahead of the blank lines before the next header.
        if (!inGroup || line.isEmpty())
            continue;
        last = i;
        const qsizetype equals = line.indexOf('=');
        if (line.startsWith('#') || equals < 0)
            continue;
        const QByteArrayView key = line.first(equals).trimmed();
        for (qsizetype t = 0; t < associatedMediaTypes().size(); ++t)
            if (key == QByteArrayView(associatedMediaTypes()[t].toUtf8())) {
                // The former value is dropped as a whole, also where it listed several programs. A
                // key that occurs twice is replaced at both places.
                replaced[i] = key.toByteArray() + value;
                found[size_t(t)] = true;
            }
    }
    closeGroup();

    QByteArray out = mimeapps.left(bom);
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (const auto r = replaced.find(i); r != replaced.end())
            out += r->second + mimeapps.mid(line.contentEnd, line.end - line.contentEnd);
        else
            out += mimeapps.mid(line.begin, line.end - line.begin);
        // An unterminated last line needs a line end first, or the first added entry would run on
        // from it.
        if (const auto a = added.find(i); a != added.end())
            out += (line.contentEnd == line.end ? lineEnd : QByteArray()) + a->second;
    }
    if (!anyGroup) {
        if (!lines.empty()) {
            // The first line end closes an unterminated last line, the second sets a blank line
            // before the new group unless there is one already. Empty content gets neither and
            // starts with the header.
            if (lines.back().contentEnd == lines.back().end)
                out += lineEnd;
            if (!content(lines.back()).isEmpty())
                out += lineEnd;
        }
        out += kDefaultsSection.toUtf8() + lineEnd;
        for (const QString& type : associatedMediaTypes())
            out += type.toUtf8() + value + lineEnd;
    }
    return out;
}

QString registerFileTypes(const QString& programPath)
{
    const QString dataHome = xdgDataHome();
    const QString configHome = xdgConfigHome();
    QStringList failures;
    // Creates the folder, then the file, and records at most one failure line per path. EIO stands
    // in where a failing step gave no reason, so that the failure is still reported.
    const auto write = [&failures](const QString& path, const QByteArray& bytes) {
        QString why;
        errno = 0;
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            why = createErrorText(errno ? errno : EIO, QFileInfo(path).absolutePath());
        else if (!writeWholeFile(path, bytes, &why) && why.isEmpty())
            why = systemErrorText(EIO);
        if (!why.isEmpty())
            failures << QStringLiteral("„%1“: %2").arg(QDir::toNativeSeparators(path), why);
    };
    write(dataHome + QStringLiteral("/applications/") + kDesktopFileName, desktopEntryText(programPath).toUtf8());
    QFile icon(QStringLiteral(":/shell/logo.svg"));
    if (icon.open(QIODevice::ReadOnly))
        write(dataHome + QStringLiteral("/icons/hicolor/scalable/apps/sonavi.svg"), icon.readAll());

    const QString mimeappsPath = configHome + QStringLiteral("/mimeapps.list");
    QFile mimeapps(mimeappsPath);
    // A missing file counts as empty content, but one that exists and cannot be opened is reported
    // and left alone.
    if (!mimeapps.exists()) {
        write(mimeappsPath, withDefaultApplications(QByteArray()));
    } else if (!mimeapps.open(QIODevice::ReadOnly)) {
        failures << QStringLiteral("„%1“: %2").arg(QDir::toNativeSeparators(mimeappsPath), fileErrorText(mimeapps));
    } else {
        const QByteArray content = mimeapps.readAll();
        // After a read error content may be cut short, and writing it back would lose the rest of
        // the user's defaults.
        const bool whole = mimeapps.error() == QFileDevice::NoError;
        if (!whole)
            failures << QStringLiteral("„%1“: %2").arg(QDir::toNativeSeparators(mimeappsPath), fileErrorText(mimeapps));
        mimeapps.close();
        if (whole)
            write(mimeappsPath, withDefaultApplications(content));
    }
    return failures.join(u'\n');
}

QString fileAssociationFailureText(const QString& failures)
{
    return QStringLiteral("Sonavi konnte nicht als Standard-Player eingetragen werden:\n%1").arg(failures);
}

} // namespace sonavi
