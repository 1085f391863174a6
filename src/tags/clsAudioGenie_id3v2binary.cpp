// The ID3V2 members of the rarer frames, from audio encryption to event timing codes.
#include "tags/clsAudioGenie.h"

#include "platform/tags/id3v2_binaryframes.h"

namespace sonavi {

namespace pt = platform::tags;

// Adds and reads the ID3V2 frames that carry raw bytes or several typed values instead of a single
// text. An Add member passes all parts of a frame in one library call, and separate getters then
// fetch the parts one at a time. Getters with an Index pick one of several frames of a kind, so
// the same Index has to be used for all parts of one frame, while getters without it ask about a
// single frame. Byte data comes back through a caller's array, and all calls share the state in
// *s_.
qint16 clsAudioGenie::ID3V2AddAudioEncryption(const QByteArray& arr, qint32 maxLen, const QString& URL, qint16 PreviewStart, qint16 PreviewLength) { return pt::ID3V2AddAudioEncryptionW(*s_, arr, maxLen, URL, PreviewStart, PreviewLength); }
QString clsAudioGenie::ID3V2GetAudioEncryptionURL(qint16 Index) { return pt::ID3V2GetAudioEncryptionURLW(*s_, Index); }
qint16 clsAudioGenie::ID3V2GetAudioEncryptionPreviewStart(qint16 Index) { return pt::ID3V2GetAudioEncryptionPreviewStartW(*s_, Index); }
qint16 clsAudioGenie::ID3V2GetAudioEncryptionPreviewLength(qint16 Index) { return pt::ID3V2GetAudioEncryptionPreviewLengthW(*s_, Index); }
// Data getters follow this form: arr is an output passed by reference, maxLen is the limit given
// to the library and the qint32 result is the library's count or status. This wrapper neither
// sizes arr nor trims it afterwards, so the caller must handle both, unlike with
// FLACGetPictureArray, which does this itself.
qint32 clsAudioGenie::ID3V2GetAudioEncryptionData(QByteArray& arr, qint32 maxLen, qint16 Index) { return pt::ID3V2GetAudioEncryptionDataW(*s_, arr, maxLen, Index); }
// start and Length are 32 bits wide, but numbers and BitsPerPoint only 16. The matching getters
// return qint32 for all four, so a value read back from a file may need a range check before it is
// given to this call again.
qint16 clsAudioGenie::ID3V2AddAudioSeekPoint(const QByteArray& arr, qint32 maxLen, qint32 start, qint32 Length, qint16 numbers, qint16 BitsPerPoint) { return pt::ID3V2AddAudioSeekPointW(*s_, arr, maxLen, start, Length, numbers, BitsPerPoint); }
qint32 clsAudioGenie::ID3V2GetAudioSeekPointStart() { return pt::ID3V2GetAudioSeekPointStartW(*s_); }
qint32 clsAudioGenie::ID3V2GetAudioSeekPointLength() { return pt::ID3V2GetAudioSeekPointLengthW(*s_); }
qint32 clsAudioGenie::ID3V2GetAudioSeekPointNumber() { return pt::ID3V2GetAudioSeekPointNumberW(*s_); }
qint32 clsAudioGenie::ID3V2GetAudioSeekPointBitsPerIndexpoint() { return pt::ID3V2GetAudioSeekPointBitsPerIndexpointW(*s_); }
// Takes no Index, like the other seek point getters, so no second frame of this kind can be
// addressed through these members.
qint32 clsAudioGenie::ID3V2GetAudioSeekPointData(QByteArray& arr, qint32 maxLen) { return pt::ID3V2GetAudioSeekPointDataW(*s_, arr, maxLen); }
// Four of the five texts stand for different things but share one type, and receivedAs sits
// between contactUrl and Seller, so the compiler will not notice texts given in the wrong order.
// Price and validUntil are plain text here, with no check of their form.
qint16 clsAudioGenie::ID3V2AddCommercialFrame(const QByteArray& arr, qint32 maxLen, const QString& Price, const QString& validUntil, const QString& contactUrl, qint16 receivedAs, const QString& Seller, const QString& Description) { return pt::ID3V2AddCommercialFrameW(*s_, arr, maxLen, Price, validUntil, contactUrl, receivedAs, Seller, Description); }
QString clsAudioGenie::ID3V2GetCommercialFramePrice(qint16 Index) { return pt::ID3V2GetCommercialFramePriceW(*s_, Index); }
QString clsAudioGenie::ID3V2GetCommercialFrameValidUntil(qint16 Index) { return pt::ID3V2GetCommercialFrameValidUntilW(*s_, Index); }
QString clsAudioGenie::ID3V2GetCommercialFrameContactURL(qint16 Index) { return pt::ID3V2GetCommercialFrameContactURLW(*s_, Index); }
qint16 clsAudioGenie::ID3V2GetCommercialFrameReceivedAs(qint16 Index) { return pt::ID3V2GetCommercialFrameReceivedAsW(*s_, Index); }
QString clsAudioGenie::ID3V2GetCommercialFrameSellerName(qint16 Index) { return pt::ID3V2GetCommercialFrameSellerNameW(*s_, Index); }
QString clsAudioGenie::ID3V2GetCommercialFrameDescription(qint16 Index) { return pt::ID3V2GetCommercialFrameDescriptionW(*s_, Index); }
// The Add call has no parameter for a MIME type, so this value is the library's to supply and a
// caller cannot set it through these members.
QString clsAudioGenie::ID3V2GetCommercialFramePictureMime(qint16 Index) { return pt::ID3V2GetCommercialFramePictureMimeW(*s_, Index); }
// Use the Index that was used for the price and seller, or the picture will belong to another
// frame.
qint32 clsAudioGenie::ID3V2GetCommercialFramePicture(QByteArray& arr, qint32 maxLen, qint16 Index) { return pt::ID3V2GetCommercialFramePictureW(*s_, arr, maxLen, Index); }
// The symbol is passed as a qint16 with no range check here. The URL and the symbol can be read
// back on their own, without fetching the data.
qint16 clsAudioGenie::ID3V2AddEncryption(const QByteArray& arr, qint32 maxLen, const QString& URL, qint16 symbol) { return pt::ID3V2AddEncryptionW(*s_, arr, maxLen, URL, symbol); }
QString clsAudioGenie::ID3V2GetEncryptionURL(qint16 Index) { return pt::ID3V2GetEncryptionURLW(*s_, Index); }
qint16 clsAudioGenie::ID3V2GetEncryptionSymbol(qint16 Index) { return pt::ID3V2GetEncryptionSymbolW(*s_, Index); }
qint32 clsAudioGenie::ID3V2GetEncryptionData(QByteArray& arr, qint32 maxLen, qint16 Index) { return pt::ID3V2GetEncryptionDataW(*s_, arr, maxLen, Index); }
// The method number comes before the identification text, and both describe the block in arr as a
// whole. The bytes are not interpreted here, so they must already have the layout the library
// expects.
qint16 clsAudioGenie::ID3V2AddEqualisation(const QByteArray& arr, qint32 maxLen, qint16 Interpolationmethod, const QString& Identification) { return pt::ID3V2AddEqualisationW(*s_, arr, maxLen, Interpolationmethod, Identification); }
qint16 clsAudioGenie::ID3V2GetEqualisationInterpolation(qint16 Index) { return pt::ID3V2GetEqualisationInterpolationW(*s_, Index); }
QString clsAudioGenie::ID3V2GetEqualisationIdentification(qint16 Index) { return pt::ID3V2GetEqualisationIdentificationW(*s_, Index); }
// Has no counterpart among the arguments of ID3V2AddEqualisation, so the bit width cannot be
// chosen there.
qint16 clsAudioGenie::ID3V2GetEqualisationAdjustmentBits(qint16 Index) { return pt::ID3V2GetEqualisationAdjustmentBitsW(*s_, Index); }
qint32 clsAudioGenie::ID3V2GetEqualisationData(QByteArray& arr, qint32 maxLen, qint16 Index) { return pt::ID3V2GetEqualisationDataW(*s_, arr, maxLen, Index); }
// Here the byte count is called Length instead of maxLen, but it plays the same part: it is
// forwarded beside arr and not compared with arr.size().
qint16 clsAudioGenie::ID3V2AddGroupIdentification(const QByteArray& arr, qint32 Length, const QString& URL, qint16 symbol) { return pt::ID3V2AddGroupIdentificationW(*s_, arr, Length, URL, symbol); }
QString clsAudioGenie::ID3V2GetGroupIdentificationURL(qint16 Index) { return pt::ID3V2GetGroupIdentificationURLW(*s_, Index); }
qint16 clsAudioGenie::ID3V2GetGroupIdentificationSymbol(qint16 Index) { return pt::ID3V2GetGroupIdentificationSymbolW(*s_, Index); }
qint32 clsAudioGenie::ID3V2GetGroupIdentificationData(QByteArray& arr, qint32 maxLen, qint16 Index) { return pt::ID3V2GetGroupIdentificationDataW(*s_, arr, maxLen, Index); }
// The linked frame is named by a 32-bit number, not by text, and carries no byte array.
// ID3V2GetLinkedInformationFrameIdentifier returns the same type, so the value can be passed
// between the two without conversion.
qint16 clsAudioGenie::ID3V2AddLinkedInformation(qint32 FrameIdentifier, const QString& URL, const QString& additionalData) { return pt::ID3V2AddLinkedInformationW(*s_, FrameIdentifier, URL, additionalData); }
qint32 clsAudioGenie::ID3V2GetLinkedInformationFrameIdentifier(qint16 Index) { return pt::ID3V2GetLinkedInformationFrameIdentifierW(*s_, Index); }
QString clsAudioGenie::ID3V2GetLinkedInformationURL(qint16 Index) { return pt::ID3V2GetLinkedInformationURLW(*s_, Index); }
QString clsAudioGenie::ID3V2GetLinkedInformationAdditionalData(qint16 Index) { return pt::ID3V2GetLinkedInformationAdditionalDataW(*s_, Index); }
// Three 32-bit figures are followed by two 16-bit deviations. A deviation read back through the
// getters arrives as qint32, so passing it in again narrows it: 40000 would not fit, as qint16
// ends at 32767.
qint16 clsAudioGenie::ID3V2AddMpegLocationLookupTable(const QByteArray& arr, qint32 Length, qint32 Frames, qint32 Bytes, qint32 Milliseconds, qint16 BytesDeviation, qint16 MillisecondsDeviation) { return pt::ID3V2AddMpegLocationLookupTableW(*s_, arr, Length, Frames, Bytes, Milliseconds, BytesDeviation, MillisecondsDeviation); }
qint32 clsAudioGenie::ID3V2GetMpegLocationLookupTableFrames() { return pt::ID3V2GetMpegLocationLookupTableFramesW(*s_); }
qint32 clsAudioGenie::ID3V2GetMpegLocationLookupTableBytes() { return pt::ID3V2GetMpegLocationLookupTableBytesW(*s_); }
qint32 clsAudioGenie::ID3V2GetMpegLocationLookupTableMilliseconds() { return pt::ID3V2GetMpegLocationLookupTableMillisecondsW(*s_); }
qint32 clsAudioGenie::ID3V2GetMpegLocationLookupTableBytesDeviation() { return pt::ID3V2GetMpegLocationLookupTableBytesDeviationW(*s_); }
qint32 clsAudioGenie::ID3V2GetMpegLocationLookupTableMillisecondsDeviation() { return pt::ID3V2GetMpegLocationLookupTableMillisecondsDeviationW(*s_); }
qint32 clsAudioGenie::ID3V2GetMpegLocationLookupTableData(QByteArray& arr, qint32 maxLen) { return pt::ID3V2GetMpegLocationLookupTableDataW(*s_, arr, maxLen); }
// The bytes and their count are all there is to this frame, so the only getter is the one for the
// data.
qint16 clsAudioGenie::ID3V2AddMusicCdIdentifier(const QByteArray& arr, qint32 Length) { return pt::ID3V2AddMusicCdIdentifierW(*s_, arr, Length); }
qint32 clsAudioGenie::ID3V2GetMusicCdIdentifierData(QByteArray& arr, qint32 maxLen) { return pt::ID3V2GetMusicCdIdentifierDataW(*s_, arr, maxLen); }
// The identifier is what tells one adjustment from another by name; the getters below still select
// by Index, so finding a given identifier means reading it for each Index in turn.
qint16 clsAudioGenie::ID3V2AddRelativeVolumeAdjustment(const QByteArray& arr, qint32 Length, const QString& Identifier) { return pt::ID3V2AddRelativeVolumeAdjustmentW(*s_, arr, Length, Identifier); }
QString clsAudioGenie::ID3V2GetRelativeVolumeAdjustmentIdentifier(qint16 Index) { return pt::ID3V2GetRelativeVolumeAdjustmentIdentifierW(*s_, Index); }
qint32 clsAudioGenie::ID3V2GetRelativeVolumeAdjustmentData(QByteArray& arr, qint32 maxLen, qint16 Index) { return pt::ID3V2GetRelativeVolumeAdjustmentDataW(*s_, arr, maxLen, Index); }
// The ten values are all qint16, so only their order tells them apart. That order is also the
// numbering the reverb getters at the end use, counted from 0: reverbLeft is 0 and
// premixRightToLeft is 9. Note that right to right comes before right to left.
qint16 clsAudioGenie::ID3V2AddReverb(qint16 reverbLeft, qint16 reverbRight, qint16 bouncesLeft, qint16 bouncesRight, qint16 feedbackLeftToLeft, qint16 feedbackLeftToRight, qint16 feedbackRightToRight, qint16 feedbackRightToLeft, qint16 premixLeftToRight, qint16 premixRightToLeft) { return pt::ID3V2AddReverbW(*s_, reverbLeft, reverbRight, bouncesLeft, bouncesRight, feedbackLeftToLeft, feedbackLeftToRight, feedbackRightToRight, feedbackRightToLeft, premixLeftToRight, premixRightToLeft); }
// GroupSymbol has the same type as the symbol taken by ID3V2AddGroupIdentification. No check is
// made here that a group with that symbol exists.
qint16 clsAudioGenie::ID3V2AddSignatureFrame(const QByteArray& arr, qint32 Length, qint16 GroupSymbol) { return pt::ID3V2AddSignatureFrameW(*s_, arr, Length, GroupSymbol); }
qint16 clsAudioGenie::ID3V2GetSignatureFrameGroupSymbol(qint16 Index) { return pt::ID3V2GetSignatureFrameGroupSymbolW(*s_, Index); }
qint32 clsAudioGenie::ID3V2GetSignatureFrameData(QByteArray& arr, qint32 maxLen, qint16 Index) { return pt::ID3V2GetSignatureFrameDataW(*s_, arr, maxLen, Index); }
// format tells how the bytes in arr are to be read, so it has to match them;
// ID3V2GetSynchronizedTempoFormat should be asked before the data is interpreted.
qint16 clsAudioGenie::ID3V2AddSynchronizedTempo(const QByteArray& arr, qint32 Length, qint16 format) { return pt::ID3V2AddSynchronizedTempoW(*s_, arr, Length, format); }
qint16 clsAudioGenie::ID3V2GetSynchronizedTempoFormat() { return pt::ID3V2GetSynchronizedTempoFormatW(*s_); }
qint32 clsAudioGenie::ID3V2GetSynchronizedTempoData(QByteArray& arr, qint32 maxLen) { return pt::ID3V2GetSynchronizedTempoDataW(*s_, arr, maxLen); }
// The timestamp format applies to the whole block and is kept apart from the bytes. Reading the
// codes back therefore takes two calls, one for the format and one for the data.
qint16 clsAudioGenie::ID3V2AddEventTimingCodes(const QByteArray& arr, qint32 maxLen, qint16 TimestampFormat) { return pt::ID3V2AddEventTimingCodesW(*s_, arr, maxLen, TimestampFormat); }
qint16 clsAudioGenie::ID3V2GetEventTimingCodesTimestampFormat() { return pt::ID3V2GetEventTimingCodesTimestampFormatW(*s_); }
qint32 clsAudioGenie::ID3V2GetEventTimingCodesData(QByteArray& arr, qint32 maxLen) { return pt::ID3V2GetEventTimingCodesDataW(*s_, arr, maxLen); }
// The reverb getters share one library function and differ only in the number they pass, which is
// the zero-based position of the value in the argument list of ID3V2AddReverb. Changing a number
// here would return another channel's value without any compile error.
qint16 clsAudioGenie::ID3V2GetReverbLeft() { return pt::ID3V2GetReverbValueW(*s_, 0); }
qint16 clsAudioGenie::ID3V2GetReverbRight() { return pt::ID3V2GetReverbValueW(*s_, 1); }
qint16 clsAudioGenie::ID3V2GetReverbBouncesLeft() { return pt::ID3V2GetReverbValueW(*s_, 2); }
qint16 clsAudioGenie::ID3V2GetReverbBouncesRight() { return pt::ID3V2GetReverbValueW(*s_, 3); }
qint16 clsAudioGenie::ID3V2GetReverbFeedbackLeftToLeft() { return pt::ID3V2GetReverbValueW(*s_, 4); }
qint16 clsAudioGenie::ID3V2GetReverbFeedbackLeftToRight() { return pt::ID3V2GetReverbValueW(*s_, 5); }
// The right channel's feedback into itself is number 6 and its feedback into the left is 7, the
// reverse of what the left channel's pair at 4 and 5 might suggest only if read as left before
// right.
qint16 clsAudioGenie::ID3V2GetReverbFeedbackRightToRight() { return pt::ID3V2GetReverbValueW(*s_, 6); }
qint16 clsAudioGenie::ID3V2GetReverbFeedbackRightToLeft() { return pt::ID3V2GetReverbValueW(*s_, 7); }
// The two premix values close the list at 8 and 9, matching the last two arguments of the Add
// call.
qint16 clsAudioGenie::ID3V2GetReverbPremixLeftToRight() { return pt::ID3V2GetReverbValueW(*s_, 8); }
qint16 clsAudioGenie::ID3V2GetReverbPremixRightToLeft() { return pt::ID3V2GetReverbValueW(*s_, 9); }

} // namespace sonavi
