#pragma once
// The cover of the tag editor: picture 1 of the pending tag with the bytes it was stored as, the
// replacement of every picture by one front cover, the exchange file of the several-file write and the
// picture dialog's filter.

#include <QByteArray>
#include <QPixmap>
#include <QString>

class QImage;

namespace sonavi {

class clsAudioGenie;

// A picture the editor shows, with the encoded bytes that go into the tags. Bytes that do not decode
// make no cover.
struct EditorCover {
    QByteArray bytes;
    QPixmap picture;

    bool isNull() const { return picture.isNull(); }
    // The cover of encoded bytes; none when they are no picture the program can read.
    static EditorCover fromBytes(const QByteArray& bytes);
};

// Picture index (from 1) of the pending tag as it is stored; none when there is no such picture or it
// does not decode.
EditorCover tagCover(clsAudioGenie& tags, qint16 index);
// Every picture frame of the pending tag replaced by one front cover (type 3, description "Sonavi")
// holding the cover's bytes unchanged. False (and the tag unchanged) for an empty cover.
bool replaceTagPictures(clsAudioGenie& tags, const EditorCover& cover);

// The picture file the user chose; none when it cannot be read or is no picture.
EditorCover pictureFileCover(const QString& path);
// A picture from the clipboard, encoded as JPEG as the exchange file (which it replaces, beside the window) takes it;
// none when the picture is empty or cannot be encoded.
EditorCover pastedCover(const QString& dataFolder, const QImage& picture);

// "temp.jpg" in the data folder.
QString exchangeFilePath(const QString& dataFolder);
// Hands the cover's bytes over as the exchange file's, beside the window (filewrites.h: whenWritten tells whether
// they reached it); false when there is no cover.
bool writeExchangeFile(const QString& dataFolder, const EditorCover& cover);

// The file types of the picture dialog: the artist's own (files beginning with its first two characters)
// and "Alle Bilddateien", each for JPEG, BMP and GIF files.
QString pictureDialogFilter(const QString& artist);

} // namespace sonavi
