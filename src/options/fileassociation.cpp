#include "options/fileassociation.h"

#include "core/writewholefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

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
    value.replace(u'\\', QStringLiteral("\\\\"));
    value.replace(u'\n', QStringLiteral("\\n"));
    value.replace(u'\t', QStringLiteral("\\t"));
    value.replace(u'\r', QStringLiteral("\\r"));
    return value;
}

bool writeText(const QString& path, const QString& text)
{
    return QDir().mkpath(QFileInfo(path).absolutePath()) && writeWholeFile(path, text.toUtf8());
}

} // namespace

const QStringList& associatedMediaTypes()
{
    static const QStringList types {QStringLiteral("audio/mpeg"), QStringLiteral("audio/ogg"),
                                    QStringLiteral("audio/x-vorbis+ogg")};
    return types;
}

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

QString withDefaultApplications(const QString& mimeapps)
{
    QStringList lines = mimeapps.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    qsizetype section = lines.indexOf(kDefaultsSection);
    if (section < 0) {
        if (!lines.isEmpty())
            lines << QString();
        lines << kDefaultsSection;
        section = lines.size() - 1;
    }
    qsizetype end = section + 1;
    while (end < lines.size() && !lines[end].startsWith(u'['))
        ++end;
    for (const QString& type : associatedMediaTypes()) {
        const QString entry = type + u'=' + kDesktopFileName;
        qsizetype found = -1;
        for (qsizetype i = section + 1; i < end; ++i)
            if (lines[i].section(u'=', 0, 0).trimmed() == type)
                found = i;
        if (found >= 0) {
            lines[found] = entry;
        } else {
            // After the section's last entry, before the blank lines that close it.
            qsizetype at = end;
            while (at > section + 1 && lines[at - 1].trimmed().isEmpty())
                --at;
            lines.insert(at, entry);
            ++end;
        }
    }
    return lines.join(u'\n') + u'\n';
}

bool registerFileTypes(const QString& programPath)
{
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    bool all = writeText(dataHome + QStringLiteral("/applications/") + kDesktopFileName, desktopEntryText(programPath));

    QFile icon(QStringLiteral(":/shell/logo.svg"));
    all = icon.open(QIODevice::ReadOnly)
          && writeText(dataHome + QStringLiteral("/icons/hicolor/scalable/apps/sonavi.svg"),
                       QString::fromUtf8(icon.readAll()))
          && all;

    const QString mimeappsPath = configHome + QStringLiteral("/mimeapps.list");
    QFile mimeapps(mimeappsPath);
    QString content;
    if (mimeapps.exists()) {
        if (!mimeapps.open(QIODevice::ReadOnly))
            return false;
        content = QString::fromUtf8(mimeapps.readAll());
        mimeapps.close();
    }
    return writeText(mimeappsPath, withDefaultApplications(content)) && all;
}

void AlsStandardPlayer() { registerFileTypes(QCoreApplication::applicationFilePath()); }

} // namespace sonavi
