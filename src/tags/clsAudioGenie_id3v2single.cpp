// The ID3V2 members of frames a tag holds once: ownership, seek, position synchronisation, buffer size.
#include "tags/clsAudioGenie.h"

#include "platform/tags/id3v2_singleframes.h"

namespace sonavi {

namespace pt = platform::tags;

// Forwards the ID3v2 ownership, seek, position synchronisation and recommended buffer size frames
// to the tag library. Each frame has one add call that takes all its fields at once, and one
// getter per field to read them back. Every call passes *s_ first and returns the library's result
// unchanged; s_ is dereferenced without a test, so it must be valid beforehand.
qint16 clsAudioGenie::ID3V2AddOwnership(const QString& Price, const QString& dateString, const QString& Seller) { return pt::ID3V2AddOwnershipW(*s_, Price, dateString, Seller); }
QString clsAudioGenie::ID3V2GetOwnershipPrice() { return pt::ID3V2GetOwnershipPriceW(*s_); }
QString clsAudioGenie::ID3V2GetOwnershipDate() { return pt::ID3V2GetOwnershipDateW(*s_); }
QString clsAudioGenie::ID3V2GetOwnershipSeller() { return pt::ID3V2GetOwnershipSellerW(*s_); }
qint16 clsAudioGenie::ID3V2AddSeekOffset(qint32 Counter) { return pt::ID3V2AddSeekOffsetW(*s_, Counter); }
qint32 clsAudioGenie::ID3V2GetSeekOffset() { return pt::ID3V2GetSeekOffsetW(*s_); }
qint16 clsAudioGenie::ID3V2AddPositionSynchronisation(qint16 TimestampFormat, qint32 Position) { return pt::ID3V2AddPositionSynchronisationW(*s_, TimestampFormat, Position); }
// Gives the unit of the position returned by the next getter, so the two results have to be read
// together.
qint16 clsAudioGenie::ID3V2GetPositionSynchronisationTimestampFormat() { return pt::ID3V2GetPositionSynchronisationTimestampFormatW(*s_); }
qint32 clsAudioGenie::ID3V2GetPositionSynchronisationValue() { return pt::ID3V2GetPositionSynchronisationValueW(*s_); }
// Size, flag and offset are integers that convert into one another, so swapped arguments still
// compile; keep this order in step with the library call.
qint16 clsAudioGenie::ID3V2AddRecommendedBufferSize(qint32 BufferSize, qint16 EmbeddedInfoFlag, qint32 offset) { return pt::ID3V2AddRecommendedBufferSizeW(*s_, BufferSize, EmbeddedInfoFlag, offset); }
qint32 clsAudioGenie::ID3V2GetRecommendedBufferSizeValue() { return pt::ID3V2GetRecommendedBufferSizeValueW(*s_); }
qint16 clsAudioGenie::ID3V2GetRecommendedBufferSizeFlag() { return pt::ID3V2GetRecommendedBufferSizeFlagW(*s_); }
qint32 clsAudioGenie::ID3V2GetRecommendedBufferSizeOffset() { return pt::ID3V2GetRecommendedBufferSizeOffsetW(*s_); }

} // namespace sonavi
