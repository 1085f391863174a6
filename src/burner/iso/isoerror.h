#pragma once
// Why a call of the ISO project, image builder or image reader refused or failed. Each refusing call sets
// the code and its text; a call that succeeds sets None.

#include <QString>
#include <QtGlobal>

namespace discwright {

enum class IsoError {
    None = 0,
    LocalFileMissing,   // no such local file, or a hidden or special one
    LocalFolderMissing, // the local path is not an existing folder
    IsoFolderMissing,   // no directory has that ISO path
    NameExists,         // that ISO path is taken already
    NameClash,          // a name of the folder reads the same on the disc (case, characters the disc lacks)
    NameInvalid,        // empty, ".", "..", or holding a separator
    TooDeep,            // the directory would lie deeper than kMaxIsoDepth
    TooLarge,           // a file or the image would reach 2 GiB
    NoSuchFile,
    NoSuchDirectory,
    RootNotRemovable,
    Busy,               // a build or folder scan of this project runs (the caller yielded)
    ProjectFileError,   // the project file could not be read or written
    ProjectFileInvalid, // wrong signature, or counts, lengths or entries out of bounds
    NameNotStorable,    // a name holds a character the project file uses as separator
    NameTooLong,        // a name too long for a one-byte directory record
    ImageWriteFailed,
    TargetNotAFile,     // the image's path names a device, pipe, folder or link: it is left alone
    FileReadFailed,     // a project file can no longer be read whole
    FileChanged,        // a project file no longer has the size it had when added
    ImageNotIso,        // no "CD001" at sector 16
    ImageInvalid,       // a value of the image points outside it, loops or is out of bounds
};

// The data writer's result code for a failed image build; it maps it to the control's "ISO creation failed".
constexpr int kIsoCreationFailedCode = 8;

// Sizes are 32-bit in the image: a file and the whole image stay below 2 GiB.
constexpr qint64 kIsoSizeLimit = qint64(1) << 31;
// Deepest directory below the root (root = 0) that the project accepts and the reader follows.
constexpr int kMaxIsoDepth = 128;

QString isoErrorText(IsoError error);

} // namespace discwright
