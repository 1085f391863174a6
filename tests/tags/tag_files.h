#pragma once
// Encoded files for the tag tests: made once per test process, handed to each test as a fresh copy in
// its private HOME.

#include "support/bytes_read.h"
#include "support/tag_fixtures.h"
#include "support/test_folders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <taglib/tstring.h>

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace sonavi::test {

struct AudioForm {
    bool ogg;
    int sampleRate;
    int channels;
    QStringList encoderArguments;
};

inline QString freshCopy(const AudioForm& form, const QString& name)
{
    static QTemporaryDir pristineDir(processTempFolder() + QStringLiteral("/sonavi-pristine-XXXXXX"));
    static std::map<QString, QString> pristine;
    const QString key = QString("%1-%2-%3-%4").arg(form.ogg).arg(form.sampleRate).arg(form.channels).arg(form.encoderArguments.join('_'));
    auto it = pristine.find(key);
    if (it == pristine.end()) {
        const QString path = pristineDir.filePath(QString::number(pristine.size()) + (form.ogg ? ".ogg" : ".mp3"));
        const bool made = form.ogg ? makeOgg(path, form.sampleRate, form.channels, form.encoderArguments)
                                   : makeMp3(path, form.sampleRate, form.channels, form.encoderArguments);
        if (!made)
            return {};
        it = pristine.emplace(key, path).first;
    }
    const QString copy = QDir::homePath() + "/" + name;
    QFile::remove(copy);
    return QFile::copy(it->second, copy) ? copy : QString();
}

// A 1-second 44.1 kHz joint-stereo MP3 at 128 kbit/s without tags.
inline QString freshMp3(const QString& name = "title.mp3")
{
    return freshCopy({false, 44100, 2, {"-m", "j", "-b", "128"}}, name);
}

// A 1-second 44.1 kHz stereo Ogg Vorbis file.
inline QString freshOgg(const QString& name = "title.ogg") { return freshCopy({true, 44100, 2, {"-b", "128"}}, name); }

// TagLib text from a UTF-8 literal.
inline TagLib::String tl(const char* utf8) { return TagLib::String(utf8, TagLib::String::UTF8); }

inline QString writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = QDir::homePath() + "/" + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    return path;
}

} // namespace sonavi::test
