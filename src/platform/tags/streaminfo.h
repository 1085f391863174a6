#pragma once
// Stream information of MPEG audio, AAC, Monkey's Audio and Musepack files, and the three MPEG header
// flags that can be set in a file. The getters read the current file; a getter of one format on a file
// of another answers "" or 0.

#include <QString>

namespace sonavi::platform::tags {

class TagSession;

QString AACGetBitRateTypeW(TagSession& s);
QString AACGetHeaderTypeW(TagSession& s);
QString AACGetProfileW(TagSession& s);

qint16 MONKEYGetBitsW(TagSession& s);
float MONKEYGetCompressionRatioW(TagSession& s);
QString MONKEYGetCompressionW(TagSession& s);
qint32 MONKEYGetFramesW(TagSession& s);
float MONKEYGetPeakW(TagSession& s);
qint32 MONKEYGetSamplesPerFrameW(TagSession& s);
qint32 MONKEYGetSamplesW(TagSession& s);

QString MPEGGetEmphasisW(TagSession& s);
QString MPEGGetEncoderW(TagSession& s);
qint32 MPEGGetFramePositionW(TagSession& s);
qint32 MPEGGetFrameSizeW(TagSession& s);
qint32 MPEGGetFramesW(TagSession& s);
QString MPEGGetLayerW(TagSession& s);
QString MPEGGetVersionW(TagSession& s);
qint16 MPEGIsCopyrightedW(TagSession& s);
qint16 MPEGIsOriginalW(TagSession& s);
qint16 MPEGIsPaddingW(TagSession& s);
qint16 MPEGIsPrivateW(TagSession& s);
qint16 MPEGIsProtectedW(TagSession& s);
qint16 MPEGIsVBRW(TagSession& s);
// NewValue other than 0 sets the flag, 0 clears it; 1 when every frame of the file was changed.
qint16 MPEGSetCopyrightedW(TagSession& s, const QString& Filename, qint16 NewValue);
qint16 MPEGSetOriginalW(TagSession& s, const QString& Filename, qint16 NewValue);
qint16 MPEGSetPrivateW(TagSession& s, const QString& Filename, qint16 NewValue);

qint32 MPPGetFramesW(TagSession& s);
qint16 MPPGetStreamVersionW(TagSession& s);

} // namespace sonavi::platform::tags
