#pragma once
// What TagLib does not read from the first frame of an MPEG layer III stream: whether its Xing header
// says "Info" (the encoder's mark of a constant bit rate), the frame's own bit rate, and the encoder delay
// and padding of a LAME tag. Without them a short CBR file shows a bit rate a few kbit/s off, and every
// LAME file is longer by the samples that the encoder added.

#include <QByteArray>

#include "platform/tags/mpegstream.h"

namespace sonavi::platform::tags {

struct FirstFrameFacts {
    bool constantBitrate = false; // "Info" header
    int frameBitrate = 0;         // kbit/s from the frame header, 0 when unknown
    bool hasGap = false;          // encoder delay and padding are known
    int encoderDelay = 0;         // samples
    int encoderPadding = 0;       // samples
    int frameLength = 0;          // bytes, header included
    MpegStatedFrames stated;      // of a Xing, Info or VBRI header
};

// frame starts at the frame's sync bytes.
FirstFrameFacts readFirstFrameFacts(const QByteArray& frame);

} // namespace sonavi::platform::tags
