/*
 * Maps each IsoError code to a fixed English sentence. The function keeps no state and looks at
 * nothing but the code, so a text cannot name the file or folder concerned.
 */
#include "isoerror.h"

namespace discwright {

QString isoErrorText(IsoError error)
{
    switch (error) {
    // Success has no text: a caller gets a null string here, the same result as for a value
    // outside the enumeration.
    case IsoError::None: return {};
    case IsoError::LocalFileMissing: return QStringLiteral("Local file not found.");
    case IsoError::LocalFolderMissing: return QStringLiteral("Local folder not found.");
    case IsoError::IsoFolderMissing: return QStringLiteral("Folder not found in the project.");
    case IsoError::NameExists: return QStringLiteral("Name already exists in the project.");
    // For example "Read.me" beside "README.ME" is no clash, but "Read.me" beside "READ.ME" is.
    case IsoError::NameClash:
        return QStringLiteral("Another name in this folder differs only by case or by characters the disc cannot "
                              "hold; one would hide the other.");
    case IsoError::NameInvalid: return QStringLiteral("Invalid name.");
    case IsoError::TooDeep: return QStringLiteral("Folders are nested too deeply.");
    // The limit is kIsoSizeLimit, 2147483648 bytes; a size equal to it is refused already.
    case IsoError::TooLarge: return QStringLiteral("Files and discs of 2 GB and more are not supported.");
    case IsoError::NoSuchFile: return QStringLiteral("File not found in the project.");
    case IsoError::NoSuchDirectory: return QStringLiteral("Folder not found in the project.");
    case IsoError::RootNotRemovable: return QStringLiteral("The root folder cannot be removed.");
    case IsoError::Busy: return QStringLiteral("The project is in use.");
    case IsoError::ProjectFileError: return QStringLiteral("Project file access error.");
    case IsoError::ProjectFileInvalid: return QStringLiteral("Invalid project file.");
    case IsoError::NameNotStorable: return QStringLiteral("A name cannot be stored in the project file.");
    case IsoError::NameTooLong: return QStringLiteral("A name is too long for the disc.");
    case IsoError::ImageWriteFailed: return QStringLiteral("Image file write error.");
    case IsoError::TargetNotAFile: return QStringLiteral("The image can only replace a regular file.");
    case IsoError::FileReadFailed: return QStringLiteral("File access error.");
    case IsoError::FileChanged: return QStringLiteral("A file has changed since it was added.");
    case IsoError::ImageNotIso: return QStringLiteral("Not an ISO 9660 image.");
    case IsoError::ImageInvalid: return QStringLiteral("Damaged ISO 9660 image.");
    }
    // Reached only by a value that matches no enumerator. Without a default label, compilers that
    // check switches over enums can point out an enumerator that has no text yet.
    return {};
}

} // namespace discwright
