// The stream-information members of the binding: MPEG, AAC, Monkey's Audio and Musepack.
#include "tags/clsAudioGenie.h"

#include "platform/tags/streaminfo.h"

namespace sonavi {

namespace pt = platform::tags;

// Reports technical properties of AAC, Monkey's Audio, MPEG and Musepack streams, each through one
// library call on *s_. Descriptive properties come back as QString, counts and sizes as integers,
// and nothing is computed or cached here. Only the three MPEGSet members change anything, and
// these take the file to change as an argument.
QString clsAudioGenie::AACGetBitRateType() { return pt::AACGetBitRateTypeW(*s_); }
QString clsAudioGenie::AACGetHeaderType() { return pt::AACGetHeaderTypeW(*s_); }
QString clsAudioGenie::AACGetProfile() { return pt::AACGetProfileW(*s_); }

qint16 clsAudioGenie::MONKEYGetBits() { return pt::MONKEYGetBitsW(*s_); }
float clsAudioGenie::MONKEYGetCompressionRatio() { return pt::MONKEYGetCompressionRatioW(*s_); }
QString clsAudioGenie::MONKEYGetCompression() { return pt::MONKEYGetCompressionW(*s_); }
qint32 clsAudioGenie::MONKEYGetFrames() { return pt::MONKEYGetFramesW(*s_); }
float clsAudioGenie::MONKEYGetPeak() { return pt::MONKEYGetPeakW(*s_); }
qint32 clsAudioGenie::MONKEYGetSamplesPerFrame() { return pt::MONKEYGetSamplesPerFrameW(*s_); }
qint32 clsAudioGenie::MONKEYGetSamples() { return pt::MONKEYGetSamplesW(*s_); }

QString clsAudioGenie::MPEGGetEmphasis() { return pt::MPEGGetEmphasisW(*s_); }
QString clsAudioGenie::MPEGGetEncoder() { return pt::MPEGGetEncoderW(*s_); }
qint32 clsAudioGenie::MPEGGetFramePosition() { return pt::MPEGGetFramePositionW(*s_); }
qint32 clsAudioGenie::MPEGGetFrameSize() { return pt::MPEGGetFrameSizeW(*s_); }
qint32 clsAudioGenie::MPEGGetFrames() { return pt::MPEGGetFramesW(*s_); }
QString clsAudioGenie::MPEGGetLayer() { return pt::MPEGGetLayerW(*s_); }
QString clsAudioGenie::MPEGGetVersion() { return pt::MPEGGetVersionW(*s_); }
// This and the following MPEGIs members return qint16 and not bool, so the library's value reaches
// the caller without conversion.
qint16 clsAudioGenie::MPEGIsCopyrighted() { return pt::MPEGIsCopyrightedW(*s_); }
qint16 clsAudioGenie::MPEGIsOriginal() { return pt::MPEGIsOriginalW(*s_); }
qint16 clsAudioGenie::MPEGIsPadding() { return pt::MPEGIsPaddingW(*s_); }
qint16 clsAudioGenie::MPEGIsPrivate() { return pt::MPEGIsPrivateW(*s_); }
qint16 clsAudioGenie::MPEGIsProtected() { return pt::MPEGIsProtectedW(*s_); }
qint16 clsAudioGenie::MPEGIsVBR() { return pt::MPEGIsVBRW(*s_); }
// Unlike the tag setters, the MPEGSet members name their file in the call and return a result at
// once; no separate save member for MPEG appears beside them.
qint16 clsAudioGenie::MPEGSetCopyrighted(const QString& Filename, qint16 NewValue)
{
    return pt::MPEGSetCopyrightedW(*s_, Filename, NewValue);
}
qint16 clsAudioGenie::MPEGSetOriginal(const QString& Filename, qint16 NewValue)
{
    return pt::MPEGSetOriginalW(*s_, Filename, NewValue);
}
qint16 clsAudioGenie::MPEGSetPrivate(const QString& Filename, qint16 NewValue)
{
    return pt::MPEGSetPrivateW(*s_, Filename, NewValue);
}

qint32 clsAudioGenie::MPPGetFrames() { return pt::MPPGetFramesW(*s_); }
qint16 clsAudioGenie::MPPGetStreamVersion() { return pt::MPPGetStreamVersionW(*s_); }

} // namespace sonavi
