// The binding object and the members that belong to no tag family.
#include "tags/clsAudioGenie.h"

#include "platform/tags/general.h"
#include "platform/tags/tagsession.h"

namespace sonavi {

namespace pt = platform::tags;

clsAudioGenie::clsAudioGenie() : s_(std::make_unique<pt::TagSession>()) {}

// Defaulted here because unique_ptr needs the complete TagSession to delete it, and the header
// only forward-declares that class.
clsAudioGenie::~clsAudioGenie() = default;

// Constness stops at the unique_ptr: *s_ is still a mutable session, so a const getter can pass it
// to the library.
qint32 clsAudioGenie::ConfigValue(qint32 key) const { return pt::GetConfigValueW(*s_, key); }
void clsAudioGenie::ConfigValue(qint32 key, qint32 value) { pt::SetConfigValueW(*s_, key, value); }

QString clsAudioGenie::GetAudioGenieVersion() { return pt::GetAudioGenieVersionW(*s_); }
QString clsAudioGenie::GetMD5ValueFromFile(const QString& Filename) { return pt::GetMD5ValueFromFileW(*s_, Filename); }
void clsAudioGenie::SetLogFile(const QString& Filename) { pt::SetLogFileW(*s_, Filename); }

} // namespace sonavi
