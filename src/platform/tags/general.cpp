/*
 * Serves what belongs to no tag family: numeric settings and a log file kept by the session, a
 * version text, and the MD5 of a file's bytes.
 */
#include "platform/tags/general.h"

#include "platform/tags/tagsession.h"

#include <QCryptographicHash>
#include <QFile>
#include <taglib/taglib.h>

namespace sonavi::platform::tags {

qint32 GetConfigValueW(TagSession& s, qint32 key)
{
    // Looked up with find rather than [], so that asking for an unset key gives 0 without adding
    // it.
    const auto it = s.config().find(key);
    return it == s.config().end() ? 0 : it->second;
}

void SetConfigValueW(TagSession& s, qint32 key, qint32 value) { s.config()[key] = value; }

QString GetAudioGenieVersionW(TagSession&)
{
    return QStringLiteral("Sonavi Tags 1.0 (TagLib %1.%2.%3)")
        .arg(TAGLIB_MAJOR_VERSION)
        .arg(TAGLIB_MINOR_VERSION)
        .arg(TAGLIB_PATCH_VERSION);
}

QString md5OfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Md5);
    // A read that fails midway gives "" as well, not the hash of a part.
    if (!hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

QString GetMD5ValueFromFileW(TagSession&, const QString& Filename) { return md5OfFile(Filename); }

void SetLogFileW(TagSession& s, const QString& Filename) { s.setLogFile(Filename); }

} // namespace sonavi::platform::tags
