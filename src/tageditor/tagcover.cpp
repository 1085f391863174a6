#include "tageditor/tagcover.h"

#include "core/filewrites.h"
#include "shell/coverpicture.h"
#include "tags/clsAudioGenie.h"

#include <QFile>
#include <QImage>

namespace sonavi {

namespace {

// The description and picture type of every cover the editor adds.
const char kCoverDescription[] = "Sonavi";
constexpr qint16 kFrontCover = 3;

// The largest picture file the editor reads: far above any cover, far below what a tag may hold.
constexpr qint64 kLargestPictureFile = 16 * 1024 * 1024;

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestPictureFile)
        return {};
    return file.readAll();
}

} // namespace

EditorCover EditorCover::fromBytes(const QByteArray& bytes)
{
    EditorCover cover;
    if (bytes.isEmpty() || !cover.picture.loadFromData(bytes) || cover.picture.isNull())
        return {};
    cover.bytes = bytes;
    return cover;
}

EditorCover tagCover(clsAudioGenie& tags, qint16 index)
{
    return EditorCover::fromBytes(tags.ID3V2GetPictureArray(index));
}

bool replaceTagPictures(clsAudioGenie& tags, const EditorCover& cover)
{
    if (cover.isNull())
        return false;
    tags.ID3V2DeletePictures();
    return tags.ID3V2AddPictureArray(cover.bytes, qint32(cover.bytes.size()), QString::fromLatin1(kCoverDescription),
                                     kFrontCover)
           != 0;
}

EditorCover pictureFileCover(const QString& path) { return EditorCover::fromBytes(fileBytes(path)); }

EditorCover pastedCover(const QString& dataFolder, const QImage& picture)
{
    const QByteArray bytes = coverFileBytes(picture, exchangeFilePath(dataFolder));
    if (bytes.isEmpty())
        return {};
    writeWholeFileBeside(exchangeFilePath(dataFolder), bytes);
    return EditorCover::fromBytes(bytes);
}

QString exchangeFilePath(const QString& dataFolder) { return dataFolder + QStringLiteral("/temp.jpg"); }

bool writeExchangeFile(const QString& dataFolder, const EditorCover& cover)
{
    if (cover.isNull())
        return false;
    writeWholeFileBeside(exchangeFilePath(dataFolder), cover.bytes);
    return true;
}

QString pictureDialogFilter(const QString& artist)
{
    // The dialog reads ";;" as the border of two file types and a blank as that of two patterns.
    QString name = artist;
    name.remove(QLatin1Char(';'));
    QString prefix = artist.left(2);
    for (QChar& c : prefix)
        if (c.isSpace() || QStringLiteral("()[];*?").contains(c))
            c = QLatin1Char('?');
    const QString own = prefix + QStringLiteral("*.jpg ") + prefix + QStringLiteral("*.bmp ") + prefix
                        + QStringLiteral("*.gif");
    return name + QStringLiteral(" (") + own + QStringLiteral(");;Alle Bilddateien (*.jpg *.bmp *.gif)");
}

} // namespace sonavi
