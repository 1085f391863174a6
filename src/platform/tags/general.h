#pragma once
// Routines of the tag library that belong to no tag family.

#include <QString>

namespace sonavi::platform::tags {

class TagSession;

qint32 GetConfigValueW(TagSession& s, qint32 key);
void SetConfigValueW(TagSession& s, qint32 key, qint32 value);
QString GetAudioGenieVersionW(TagSession& s);
QString GetMD5ValueFromFileW(TagSession& s, const QString& Filename);
void SetLogFileW(TagSession& s, const QString& Filename);

// Lower-case hex MD5 of a file's bytes; "" when it can't be read.
QString md5OfFile(const QString& path);

} // namespace sonavi::platform::tags
