#pragma once
// ID3v2 frames of which a tag holds one: ownership (OWNE), seek (SEEK), position synchronisation (POSS)
// and recommended buffer size (RBUF). Adding one replaces the one there; a body shorter than its fields
// reads as 0 with an error text.

#include <QString>
#include <taglib/tbytevector.h>

namespace sonavi::platform::tags {

class TagSession;

// Puts body as the one frame id of the current tag, in place of any there; 1, or 0 without a tag.
qint16 replaceSingleFrame(TagSession& s, const char* id, const TagLib::ByteVector& body);
// A date as the frames hold it: eight ASCII digits, YYYYMMDD.
bool isEightDigitDate(const QString& date);

// dateString is the purchase date as eight digits, YYYYMMDD.
qint16 ID3V2AddOwnershipW(TagSession& s, const QString& Price, const QString& dateString, const QString& Seller);
QString ID3V2GetOwnershipPriceW(TagSession& s);
QString ID3V2GetOwnershipDateW(TagSession& s);
QString ID3V2GetOwnershipSellerW(TagSession& s);

qint16 ID3V2AddSeekOffsetW(TagSession& s, qint32 Counter);
qint32 ID3V2GetSeekOffsetW(TagSession& s);

qint16 ID3V2AddPositionSynchronisationW(TagSession& s, qint16 TimestampFormat, qint32 Position);
qint16 ID3V2GetPositionSynchronisationTimestampFormatW(TagSession& s);
qint32 ID3V2GetPositionSynchronisationValueW(TagSession& s);

qint16 ID3V2AddRecommendedBufferSizeW(TagSession& s, qint32 BufferSize, qint16 EmbeddedInfoFlag, qint32 offset);
qint32 ID3V2GetRecommendedBufferSizeValueW(TagSession& s);
qint16 ID3V2GetRecommendedBufferSizeFlagW(TagSession& s);
qint32 ID3V2GetRecommendedBufferSizeOffsetW(TagSession& s);

} // namespace sonavi::platform::tags
