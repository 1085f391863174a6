#pragma once
// The rarer ID3v2 frames whose bodies TagLib keeps as raw bytes, and two it parses (ETCO, RVA2): audio
// encryption (AENC), seek point index (ASPI), commercial (COMR), encryption method (ENCR), equalisation
// (EQU2, and the adjustment bits of the 2.3 form EQUA), group identification (GRID), linked information
// (LINK), MPEG location lookup table (MLLT), music CD identifier (MCDI), relative volume (RVA2), reverb (RVRB),
// signature (SIGN), synchronised tempo (SYTC) and event timing codes (ETCO).
//
// Members with Index address the Index-th frame of their kind (from 1); the others the one frame of their
// kind, which adding replaces. A field that does not fit its frame (a byte value outside 0-255, a length
// beyond the array) is refused with 0 and an error text; a body shorter than its fields reads as 0 or empty
// text with an error text.

#include <QByteArray>
#include <QString>

namespace sonavi::platform::tags {

class TagSession;

qint16 ID3V2AddAudioEncryptionW(TagSession& s, const QByteArray& arr, qint32 maxLen, const QString& URL, qint16 PreviewStart, qint16 PreviewLength);
QString ID3V2GetAudioEncryptionURLW(TagSession& s, qint16 Index);
qint16 ID3V2GetAudioEncryptionPreviewStartW(TagSession& s, qint16 Index);
qint16 ID3V2GetAudioEncryptionPreviewLengthW(TagSession& s, qint16 Index);
qint32 ID3V2GetAudioEncryptionDataW(TagSession& s, QByteArray& arr, qint32 maxLen, qint16 Index);

qint16 ID3V2AddAudioSeekPointW(TagSession& s, const QByteArray& arr, qint32 maxLen, qint32 start, qint32 Length, qint16 numbers, qint16 BitsPerPoint);
qint32 ID3V2GetAudioSeekPointStartW(TagSession& s);
qint32 ID3V2GetAudioSeekPointLengthW(TagSession& s);
qint32 ID3V2GetAudioSeekPointNumberW(TagSession& s);
qint32 ID3V2GetAudioSeekPointBitsPerIndexpointW(TagSession& s);
qint32 ID3V2GetAudioSeekPointDataW(TagSession& s, QByteArray& arr, qint32 maxLen);

// validUntil is a date of eight digits, YYYYMMDD; the logo in arr is a PNG or JPEG picture (or none).
qint16 ID3V2AddCommercialFrameW(TagSession& s, const QByteArray& arr, qint32 maxLen, const QString& Price, const QString& validUntil,
                                const QString& contactUrl, qint16 receivedAs, const QString& Seller, const QString& Description);
QString ID3V2GetCommercialFramePriceW(TagSession& s, qint16 Index);
QString ID3V2GetCommercialFrameValidUntilW(TagSession& s, qint16 Index);
QString ID3V2GetCommercialFrameContactURLW(TagSession& s, qint16 Index);
qint16 ID3V2GetCommercialFrameReceivedAsW(TagSession& s, qint16 Index);
QString ID3V2GetCommercialFrameSellerNameW(TagSession& s, qint16 Index);
QString ID3V2GetCommercialFrameDescriptionW(TagSession& s, qint16 Index);
QString ID3V2GetCommercialFramePictureMimeW(TagSession& s, qint16 Index);
qint32 ID3V2GetCommercialFramePictureW(TagSession& s, QByteArray& arr, qint32 maxLen, qint16 Index);

qint16 ID3V2AddEncryptionW(TagSession& s, const QByteArray& arr, qint32 maxLen, const QString& URL, qint16 symbol);
QString ID3V2GetEncryptionURLW(TagSession& s, qint16 Index);
qint16 ID3V2GetEncryptionSymbolW(TagSession& s, qint16 Index);
qint32 ID3V2GetEncryptionDataW(TagSession& s, QByteArray& arr, qint32 maxLen, qint16 Index);

qint16 ID3V2AddEqualisationW(TagSession& s, const QByteArray& arr, qint32 maxLen, qint16 Interpolationmethod, const QString& Identification);
qint16 ID3V2GetEqualisationInterpolationW(TagSession& s, qint16 Index);
QString ID3V2GetEqualisationIdentificationW(TagSession& s, qint16 Index);
qint16 ID3V2GetEqualisationAdjustmentBitsW(TagSession& s, qint16 Index);
qint32 ID3V2GetEqualisationDataW(TagSession& s, QByteArray& arr, qint32 maxLen, qint16 Index);

qint16 ID3V2AddGroupIdentificationW(TagSession& s, const QByteArray& arr, qint32 Length, const QString& URL, qint16 symbol);
QString ID3V2GetGroupIdentificationURLW(TagSession& s, qint16 Index);
qint16 ID3V2GetGroupIdentificationSymbolW(TagSession& s, qint16 Index);
qint32 ID3V2GetGroupIdentificationDataW(TagSession& s, QByteArray& arr, qint32 maxLen, qint16 Index);

qint16 ID3V2AddLinkedInformationW(TagSession& s, qint32 FrameIdentifier, const QString& URL, const QString& additionalData);
qint32 ID3V2GetLinkedInformationFrameIdentifierW(TagSession& s, qint16 Index);
QString ID3V2GetLinkedInformationURLW(TagSession& s, qint16 Index);
QString ID3V2GetLinkedInformationAdditionalDataW(TagSession& s, qint16 Index);

qint16 ID3V2AddMpegLocationLookupTableW(TagSession& s, const QByteArray& arr, qint32 Length, qint32 Frames, qint32 Bytes, qint32 Milliseconds,
                                        qint16 BytesDeviation, qint16 MillisecondsDeviation);
qint32 ID3V2GetMpegLocationLookupTableFramesW(TagSession& s);
qint32 ID3V2GetMpegLocationLookupTableBytesW(TagSession& s);
qint32 ID3V2GetMpegLocationLookupTableMillisecondsW(TagSession& s);
qint32 ID3V2GetMpegLocationLookupTableBytesDeviationW(TagSession& s);
qint32 ID3V2GetMpegLocationLookupTableMillisecondsDeviationW(TagSession& s);
qint32 ID3V2GetMpegLocationLookupTableDataW(TagSession& s, QByteArray& arr, qint32 maxLen);

qint16 ID3V2AddMusicCdIdentifierW(TagSession& s, const QByteArray& arr, qint32 Length);
qint32 ID3V2GetMusicCdIdentifierDataW(TagSession& s, QByteArray& arr, qint32 maxLen);

qint16 ID3V2AddRelativeVolumeAdjustmentW(TagSession& s, const QByteArray& arr, qint32 Length, const QString& Identifier);
QString ID3V2GetRelativeVolumeAdjustmentIdentifierW(TagSession& s, qint16 Index);
qint32 ID3V2GetRelativeVolumeAdjustmentDataW(TagSession& s, QByteArray& arr, qint32 maxLen, qint16 Index);

// The ten reverb values in the order of the frame: left and right (16 bit), then eight byte values.
qint16 ID3V2AddReverbW(TagSession& s, qint16 reverbLeft, qint16 reverbRight, qint16 bouncesLeft, qint16 bouncesRight,
                       qint16 feedbackLeftToLeft, qint16 feedbackLeftToRight, qint16 feedbackRightToRight,
                       qint16 feedbackRightToLeft, qint16 premixLeftToRight, qint16 premixRightToLeft);
// Field 0 .. 9 of the reverb frame in that order.
qint16 ID3V2GetReverbValueW(TagSession& s, int field);

qint16 ID3V2AddSignatureFrameW(TagSession& s, const QByteArray& arr, qint32 Length, qint16 GroupSymbol);
qint16 ID3V2GetSignatureFrameGroupSymbolW(TagSession& s, qint16 Index);
qint32 ID3V2GetSignatureFrameDataW(TagSession& s, QByteArray& arr, qint32 maxLen, qint16 Index);

qint16 ID3V2AddSynchronizedTempoW(TagSession& s, const QByteArray& arr, qint32 Length, qint16 format);
qint16 ID3V2GetSynchronizedTempoFormatW(TagSession& s);
qint32 ID3V2GetSynchronizedTempoDataW(TagSession& s, QByteArray& arr, qint32 maxLen);

// arr holds whole events of five bytes: the event type and a 32-bit time stamp.
qint16 ID3V2AddEventTimingCodesW(TagSession& s, const QByteArray& arr, qint32 maxLen, qint16 TimestampFormat);
qint16 ID3V2GetEventTimingCodesTimestampFormatW(TagSession& s);
qint32 ID3V2GetEventTimingCodesDataW(TagSession& s, QByteArray& arr, qint32 maxLen);

} // namespace sonavi::platform::tags
