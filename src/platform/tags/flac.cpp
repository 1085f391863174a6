/*
 * Reads and edits the comment, pictures and stream figures of the session's current FLAC file.
 * Reads go through currentFlac to TagLib's objects and give an empty or zero result when the
 * current file is not FLAC. Edits are closures handed to the session's change together with
 * flacKind, and the saves name the same kind. Since an edit can be replayed on a newly read file,
 * a closure carries its own values and looks up TagLib's objects each time it runs.
 */
#include "platform/tags/flac.h"

#include "platform/tags/picturedata.h"
#include "platform/tags/refusal.h"
#include "platform/tags/tagsession.h"
#include "platform/tags/tagtext.h"
#include "platform/tags/xiph.h"

#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/xiphcomment.h>

namespace sonavi::platform::tags {

namespace {

TagLib::FLAC::File* flacOf(const TagFile& f)
{
    // Null for another format. The edit closures use the result without a test, so they may run
    // only on a file that flacKind's first function accepts.
    return f.format() == FormatFlac ? dynamic_cast<TagLib::FLAC::File*>(&f.file()) : nullptr;
}

// The first function tells whether a file can take these edits, the second writes it. A refused
// save stops before saveFlac is called.
const TagKind flacKind{
    [](const TagFile& f) { return flacOf(f) != nullptr; },
    [](TagFile& f) { return !saveRefused(f) && saveFlac(f); },
};

TagLib::FLAC::File* currentFlac(TagSession& s) { return s.current() ? flacOf(*s.current()) : nullptr; }

const TagLib::FLAC::Picture* flacPicture(TagSession& s, qint16 Index)
{
    TagLib::FLAC::File* flac = currentFlac(s);
    if (!flac)
        return nullptr;
    // The list holds pointers to pictures that the file owns: a result of this function must not
    // be kept past a removal or a new reading of the file.
    const TagLib::List<TagLib::FLAC::Picture*> pictures = flac->pictureList();
    // Numbers start at 1: with three pictures, 1 to 3 are valid. The cap keeps the cast from going
    // negative, as 40000 would become -25536.
    if (Index < 1 || Index > qint16(qMin<unsigned>(pictures.size(), 32767)))
        return nullptr;
    return pictures[unsigned(Index - 1)];
}

qint16 addFlacPicture(TagSession& s, const QByteArray& data, const QString& mime, const QString& description,
                  qint16 type)
{
    return s.change(flacKind, [data, mime, description, type](TagFile& f) {
        // Made anew on each run, because addPicture hands the picture to the file, which deletes
        // it.
        auto* pic = new TagLib::FLAC::Picture;
        pic->setData(TagLib::ByteVector(data.constData(), unsigned(data.size())));
        pic->setMimeType(toTagString(mime));
        pic->setDescription(toTagString(description));
        pic->setType(TagLib::FLAC::Picture::Type(type));
        flacOf(f)->addPicture(pic);
    }) ? 1 : 0;
}

// The sizes of the stream-information block, which TagLib does not give: offset into its data, width.
qint32 flacStreamInfoField(TagSession& s, int offset, int width)
{
    TagLib::FLAC::File* flac = currentFlac(s);
    if (!flac)
        return 0;
    // The block follows the "fLaC" mark and its own 4-byte header; TagLib found it there when it opened
    // the file.
    if (flac->length() < 8 + offset + width)
        return 0;
    flac->seek(8 + offset);
    const TagLib::ByteVector bytes = flac->readBlock(unsigned(width));
    // The numbers are big-endian: the three bytes 00 38 A4 give 14500. A short read gives 0.
    return bytes.size() == unsigned(width) ? qint32(bytes.toUInt(0, unsigned(width), true)) : 0;
}

} // namespace

QString FLACGetUserItemW(TagSession& s, const QString& ItemKey)
{
    TagLib::FLAC::File* flac = currentFlac(s);
    // With false, TagLib creates no comment for a mere read, so readXiphItem may be handed a null
    // pointer.
    return flac ? readXiphItem(flac->xiphComment(false), ItemKey) : QString();
}

void FLACSetUserItemW(TagSession& s, const QString& ItemKey, const QString& textString)
{
    // Checked before the edit is handed over, since the closure has no way to report a bad key. A
    // key with "=" in it, for example, would blur where the name ends and the value begins.
    if (!TagLib::Ogg::XiphComment::checkKey(toTagString(ItemKey))) {
        refuseEdit(s, flacKind, TagError::EditRefused);
        return;
    }
    s.change(flacKind, [ItemKey, textString](TagFile& f) {
        writeXiphItem(*flacOf(f)->xiphComment(true), ItemKey, textString);
    });
}

QString FLACGetVendorW(TagSession& s)
{
    TagLib::FLAC::File* flac = currentFlac(s);
    return flac ? xiphVendor(*s.current(), flac->xiphComment(false)) : QString();
}

void FLACSetVendorW(TagSession& s, const QString& textString)
{
    // TagLib's comment has no setter for the vendor, so the text goes to the TagFile; that is why
    // xiphVendor is given both the file and the comment.
    s.change(flacKind, [textString](TagFile& f) { setPendingVendor(f, textString); });
}

qint16 FLACAddPictureArrayW(TagSession& s, const QByteArray& arr, qint32 maxLen, const QString& Description,
                            qint16 PictureType)
{
    QByteArray data;
    if (!takePictureBytes(s, arr, maxLen, &data))
        return 0;
    return addFlacPicture(s, data, pictureMime(data), Description, PictureType);
}

qint16 FLACAddPictureFileW(TagSession& s, const QString& Filename, const QString& Description, qint16 PictureType,
                           qint16 asLink)
{
    // The MIME type "-->" marks a picture whose data is a link. The name itself is stored as
    // UTF-8, and the picture file is not opened, so a missing one goes unnoticed here.
    if (asLink != 0)
        return addFlacPicture(s, Filename.toUtf8(), QStringLiteral("-->"), Description, PictureType);
    QByteArray data;
    if (!readPictureFile(s, Filename, &data))
        return 0;
    return addFlacPicture(s, data, pictureMime(data), Description, PictureType);
}

qint16 FLACDeletePictureW(TagSession& s, qint16 Index)
{
    // Tested up front so that a bad number returns 0 without recording an edit.
    if (!flacPicture(s, Index))
        return 0;
    return s.change(flacKind, [Index](TagFile& f) {
        TagLib::FLAC::File* flac = flacOf(f);
        // Looked up again by number, as a pointer from the test above would be stale when the edit
        // is replayed on a newly read file. If that file has fewer pictures, nothing is removed.
        const TagLib::List<TagLib::FLAC::Picture*> pictures = flac->pictureList();
        if (unsigned(Index) <= pictures.size())
            flac->removePicture(pictures[unsigned(Index - 1)], true);
    }) ? 1 : 0;
}

void FLACDeletePicturesW(TagSession& s)
{
    s.change(flacKind, [](TagFile& f) { flacOf(f)->removePictures(); });
}

qint32 FLACGetBitsPerSampleW(TagSession& s)
{
    TagLib::FLAC::File* flac = currentFlac(s);
    return flac ? flac->audioProperties()->bitsPerSample() : 0;
}

float FLACGetCompressionRatioW(TagSession& s)
{
    TagLib::FLAC::File* flac = currentFlac(s);
    if (!flac)
        return 0;
    const TagLib::FLAC::Properties* p = flac->audioProperties();
    // Ten seconds of 16-bit stereo at 44100 Hz decode to 441000 * 2 * 16 / 8 = 1764000 bytes; a
    // file of 1058400 bytes then gives 0.6. The file's length includes its tags and pictures. An
    // unknown sample count of 0 gives 0 rather than a division by zero.
    const double decoded = double(p->sampleFrames()) * p->channels() * p->bitsPerSample() / 8.0;
    return decoded > 0 ? float(double(flac->length()) / decoded) : 0.0f;
}

QString FLACGetItemKeysW(TagSession& s)
{
    TagLib::FLAC::File* flac = currentFlac(s);
    return flac ? xiphItemKeys(flac->xiphComment(false)) : QString();
}

// Offsets into the block's data: two 16-bit block sizes fill bytes 0 to 3, two 24-bit frame sizes
// bytes 4 to 9. A frame size of 0 can also mean that the encoder did not know it.
qint32 FLACGetMinBlockSizeW(TagSession& s) { return flacStreamInfoField(s, 0, 2); }
qint32 FLACGetMaxBlockSizeW(TagSession& s) { return flacStreamInfoField(s, 2, 2); }
qint32 FLACGetMinFrameSizeW(TagSession& s) { return flacStreamInfoField(s, 4, 3); }
qint32 FLACGetMaxFrameSizeW(TagSession& s) { return flacStreamInfoField(s, 7, 3); }

qint16 FLACGetPictureCountW(TagSession& s)
{
    TagLib::FLAC::File* flac = currentFlac(s);
    // The same cap as in flacPicture, so each number up to this count can be fetched.
    return flac ? qint16(qMin<unsigned>(flac->pictureList().size(), 32767)) : 0;
}

qint32 FLACGetPictureArrayW(TagSession& s, QByteArray& arr, qint32 maxLen, qint16 Index)
{
    const TagLib::FLAC::Picture* pic = flacPicture(s, Index);
    return copyPictureBytes(s, arr, maxLen, pic ? pic->data() : TagLib::ByteVector());
}

QString FLACGetPictureDescriptionW(TagSession& s, qint16 Index)
{
    const TagLib::FLAC::Picture* pic = flacPicture(s, Index);
    return pic ? fromTagString(pic->description()) : QString();
}

qint16 FLACGetPictureFileW(TagSession& s, const QString& Filename, qint16 Index)
{
    const TagLib::FLAC::Picture* pic = flacPicture(s, Index);
    return pic ? writePictureFile(s, Filename, pic->data()) : qint16(0);
}

QString FLACGetPictureMimeW(TagSession& s, qint16 Index)
{
    const TagLib::FLAC::Picture* pic = flacPicture(s, Index);
    return pic ? fromTagString(pic->mimeType()) : QString();
}

qint32 FLACGetPictureSizeW(TagSession& s, qint16 Index)
{
    const TagLib::FLAC::Picture* pic = flacPicture(s, Index);
    return pic ? qint32(pic->data().size()) : 0;
}

qint16 FLACGetPictureTypeW(TagSession& s, qint16 Index)
{
    const TagLib::FLAC::Picture* pic = flacPicture(s, Index);
    // 0 is also the type "other", so it does not prove that the picture is missing.
    return pic ? qint16(pic->type()) : 0;
}

QString FLACGetPictureTypeTextW(TagSession& s, qint16 Index)
{
    const TagLib::FLAC::Picture* pic = flacPicture(s, Index);
    return pic ? pictureTypeText(pic->type()) : QString();
}

qint32 FLACGetSamplesW(TagSession& s)
{
    TagLib::FLAC::File* flac = currentFlac(s);
    // Capped rather than wrapped: at 44100 Hz the limit is reached after about 13.5 hours.
    return flac ? qint32(qMin<unsigned long long>(flac->audioProperties()->sampleFrames(), INT32_MAX)) : 0;
}

qint16 FLACSaveChangesToFileW(TagSession& s, const QString& Filename) { return s.save(flacKind, Filename); }
qint16 FLACSaveChangesW(TagSession& s) { return s.saveCurrent(flacKind); }

} // namespace sonavi::platform::tags
