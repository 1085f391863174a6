#pragma once
// Failures of the tag library come back as results; the number and text of the last one stay readable
// through AUDIOGetLastErrorNumber and AUDIOGetLastErrorText.

#include <QString>

namespace sonavi::platform::tags {

enum class TagError : qint32 {
    None = 0,
    FileNotFound = 1,
    FileUnreadable = 2,
    UnknownFormat = 3,
    ReadOnly = 4,
    WriteFailed = 5,
    TagKindUnsupported = 6,
    NoCurrentFile = 7,
    BadByteArray = 8,
    PictureFileUnreadable = 9,
    TagNotAtStart = 10,
    // Stream headers, trailing tags and frame bodies of MPEG files.
    StreamUnsupported = 20,
    MalformedTag = 21,
    IndexOutOfRange = 22,
    ValueOutOfRange = 23,
    TocRefused = 24,
    SaveNotVerified = 11,
    NoSuchCartEntry = 12,
    EditRefused = 13,
    // A save that could not be finished; the file stays as it was.
    DiskFull = 14,
    SaveTooLarge = 15,
    FolderReadOnly = 16,
    NameTooLong = 17,
    NotWindows1252 = 18,
    NotWindows1252Lyrics3 = 19,
    TagVersionUnknown = 25,
    FrameNotKept = 26,
};

QString errorText(TagError error);

} // namespace sonavi::platform::tags
