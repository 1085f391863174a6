/*
 * Adds and reads comment, lyrics, picture and user text frames in the ID3v2 tag of a TagSession.
 * Additions build a TagLib frame inside a callback given to changeId3v2 and return 1 or 0 by its
 * result; bad picture input is refused before that point. Most getters look their frame up afresh
 * through nthFrameOf and turn a null result into an empty string or 0, so no frame pointer is kept
 * between calls. Text passes through toTagString on the way in and fromTagString on the way out.
 */
#include "platform/tags/id3v2_frames.h"

#include "platform/tags/id3v2_access.h"
#include "platform/tags/tagsession.h"
#include "platform/tags/tagtext.h"

#include <QFile>
#include <QMimeDatabase>
#include <taglib/attachedpictureframe.h>
#include <taglib/commentsframe.h>
#include <taglib/textidentificationframe.h>
#include <taglib/unsynchronizedlyricsframe.h>

namespace sonavi::platform::tags {

using TagLib::ID3v2::AttachedPictureFrame;
using TagLib::ID3v2::CommentsFrame;
using TagLib::ID3v2::UnsynchronizedLyricsFrame;
using TagLib::ID3v2::UserTextIdentificationFrame;

namespace {

TagLib::ByteVector languageCode(const QString& language)
{
    // Cuts to three characters but does not pad: "english" gives "eng", while "en" stays two bytes
    // and an empty language gives an empty vector.
    const QByteArray code = language.left(3).toLatin1();
    return TagLib::ByteVector(code.constData(), unsigned(code.size()));
}

// Comments and lyrics have the same fields: language, description and text.
template <class FrameType>
qint16 addLanguageFrame(TagSession& s, const QString& Language, const QString& Description, const QString& text)
{
    return changeId3v2(s, [Language, Description, text](TagLib::ID3v2::Tag& tag) {
               // Latin1 is only the starting choice: when rendering, TagLib moves to a Unicode
               // encoding if the text does not fit.
               auto* frame = new FrameType(TagLib::String::Latin1);
               frame->setLanguage(languageCode(Language));
               frame->setDescription(toTagString(Description));
               frame->setText(toTagString(text));
               // The tag owns the frame from here on, so it must not be deleted. Nothing looks for
               // a frame with the same language and description, so a second call adds another
               // one.
               tag.addFrame(frame);
           })
               ? 1
               : 0;
}

qint16 addPictureFrame(TagSession& s, const QByteArray& data, const QString& mime, const QString& Description,
                       qint16 PictureType)
{
    // The range is checked before the cast, so the enum never gets a value it does not name: 3
    // passes as it is, while -1 or 21 becomes Other.
    const auto type = PictureType >= AttachedPictureFrame::Other && PictureType <= AttachedPictureFrame::PublisherLogo
                          ? AttachedPictureFrame::Type(PictureType)
                          : AttachedPictureFrame::Other;
    return changeId3v2(s, [data, mime, Description, type](TagLib::ID3v2::Tag& tag) {
               auto* frame = new AttachedPictureFrame;
               frame->setTextEncoding(TagLib::String::Latin1);
               frame->setMimeType(toTagString(mime));
               frame->setDescription(toTagString(Description));
               frame->setType(type);
               frame->setPicture(toByteVector(data));
               tag.addFrame(frame);
           })
               ? 1
               : 0;
}

const AttachedPictureFrame* pictureFrame(TagSession& s, qint16 Index)
{
    return nthFrameOf<AttachedPictureFrame>(s, "APIC", Index);
}

} // namespace

qint16 ID3V2AddCommentW(TagSession& s, const QString& Language, const QString& Description, const QString& text)
{
    return addLanguageFrame<CommentsFrame>(s, Language, Description, text);
}

QString ID3V2GetCommentDescriptionW(TagSession& s, qint16 Index)
{
    const auto* frame = nthFrameOf<CommentsFrame>(s, "COMM", Index);
    return frame ? fromTagString(frame->description()) : QString();
}

QString ID3V2GetCommentLanguageW(TagSession& s, qint16 Index)
{
    const auto* frame = nthFrameOf<CommentsFrame>(s, "COMM", Index);
    return frame ? languageText(frame->language()) : QString();
}

QString ID3V2GetCommentW(TagSession& s, qint16 Index)
{
    const auto* frame = nthFrameOf<CommentsFrame>(s, "COMM", Index);
    return frame ? fromTagString(frame->text()) : QString();
}

QString ID3V2GetLastCommentW(TagSession& s, const QString& Description)
{
    const TagLib::ID3v2::Tag* tag = currentId3v2(s);
    if (!tag)
        return {};
    const TagLib::String wanted = toTagString(Description);
    const CommentsFrame* last = nullptr;
    // The walk runs to the end and overwrites last at each match, so a later comment wins over an
    // earlier one. The cast skips frames that carry the COMM id but are of another class. An empty
    // Description matches only comments whose own description is empty.
    for (const TagLib::ID3v2::Frame* frame : tag->frameList("COMM"))
        if (const auto* comment = dynamic_cast<const CommentsFrame*>(frame); comment && comment->description() == wanted)
            last = comment;
    return last ? fromTagString(last->text()) : QString();
}

qint16 ID3V2AddLyricW(TagSession& s, const QString& Language, const QString& Description, const QString& text)
{
    return addLanguageFrame<UnsynchronizedLyricsFrame>(s, Language, Description, text);
}

QString ID3V2GetLyricDescriptionW(TagSession& s, qint16 Index)
{
    const auto* frame = nthFrameOf<UnsynchronizedLyricsFrame>(s, "USLT", Index);
    return frame ? fromTagString(frame->description()) : QString();
}

QString ID3V2GetLyricLanguageW(TagSession& s, qint16 Index)
{
    const auto* frame = nthFrameOf<UnsynchronizedLyricsFrame>(s, "USLT", Index);
    return frame ? languageText(frame->language()) : QString();
}

QString ID3V2GetLyricW(TagSession& s, qint16 Index)
{
    const auto* frame = nthFrameOf<UnsynchronizedLyricsFrame>(s, "USLT", Index);
    return frame ? fromTagString(frame->text()) : QString();
}

qint16 ID3V2AddPictureArrayW(TagSession& s, const QByteArray& arr, qint32 maxLen, const QString& Description,
                             qint16 PictureType)
{
    if (arr.isEmpty() || maxLen < 0 || maxLen > arr.size()) {
        refuseId3v2(s, TagError::BadByteArray);
        return 0;
    }
    const QByteArray data = arr.left(maxLen);
    // The MIME type comes from the bytes that are stored, after the cut to maxLen; Qt falls back
    // to application/octet-stream when it does not recognise them.
    return addPictureFrame(s, data, QMimeDatabase().mimeTypeForData(data).name(), Description, PictureType);
}

qint16 ID3V2AddPictureFileW(TagSession& s, const QString& Filename, const QString& Description, qint16 PictureType,
                            qint16 asLink)
{
    // For a link, the name in UTF-8 takes the place of the image bytes, and the MIME type "-->"
    // marks it as such. The file is not opened, so a missing one goes unnoticed here.
    if (asLink != 0)
        return addPictureFrame(s, Filename.toUtf8(), QStringLiteral("-->"), Description, PictureType);
    QFile file(Filename);
    QByteArray data;
    if (file.open(QIODevice::ReadOnly))
        data = file.readAll();
    // A file that cannot be opened and one that is empty both end up here, as data stays empty in
    // either case.
    if (data.isEmpty()) {
        refuseId3v2(s, TagError::PictureFileUnreadable, Filename);
        return 0;
    }
    return addPictureFrame(s, data, QMimeDatabase().mimeTypeForData(data).name(), Description, PictureType);
}

qint32 ID3V2GetPictureSizeW(TagSession& s, qint16 Index)
{
    const AttachedPictureFrame* frame = pictureFrame(s, Index);
    // 0 stands both for no such picture and for a picture without data.
    return frame ? qint32(frame->picture().size()) : 0;
}

qint32 ID3V2GetPictureArrayW(TagSession& s, QByteArray& arr, qint32 maxLen, qint16 Index)
{
    // The copy below writes into the bytes arr already has and never resizes it, so maxLen has to
    // lie within its size.
    if (maxLen < 0 || maxLen > arr.size()) {
        s.fail(TagError::BadByteArray);
        return 0;
    }
    const AttachedPictureFrame* frame = pictureFrame(s, Index);
    if (!frame)
        return 0;
    const TagLib::ByteVector data = frame->picture();
    // With maxLen 50, a picture of 80 bytes gives 50 and one of 30 gives 30; the bytes of arr
    // beyond the count stay as they were.
    const qint32 count = qMin<qint32>(maxLen, qint32(data.size()));
    std::copy_n(data.data(), count, arr.data());
    return count;
}

QString ID3V2GetPictureDescriptionW(TagSession& s, qint16 Index)
{
    const AttachedPictureFrame* frame = pictureFrame(s, Index);
    return frame ? fromTagString(frame->description()) : QString();
}

QString ID3V2GetPictureMimeW(TagSession& s, qint16 Index)
{
    const AttachedPictureFrame* frame = pictureFrame(s, Index);
    return frame ? fromTagString(frame->mimeType()) : QString();
}

qint16 ID3V2GetPictureTypeW(TagSession& s, qint16 Index)
{
    const AttachedPictureFrame* frame = pictureFrame(s, Index);
    // 0 is also the value of the type Other, so the result alone does not tell a missing picture
    // from one of that type.
    return frame ? qint16(frame->type()) : 0;
}

qint16 ID3V2AddUserTextW(TagSession& s, const QString& Description, const QString& text)
{
    return changeId3v2(s, [Description, text](TagLib::ID3v2::Tag& tag) {
               auto* frame = new UserTextIdentificationFrame(TagLib::String::Latin1);
               frame->setDescription(toTagString(Description));
               frame->setText(toTagString(text));
               tag.addFrame(frame);
           })
               ? 1
               : 0;
}

QString ID3V2GetUserTextDescriptionW(TagSession& s, qint16 Index)
{
    const auto* frame = nthFrameOf<UserTextIdentificationFrame>(s, "TXXX", Index);
    return frame ? fromTagString(frame->description()) : QString();
}

QString ID3V2GetUserTextW(TagSession& s, qint16 Index)
{
    const auto* frame = nthFrameOf<UserTextIdentificationFrame>(s, "TXXX", Index);
    if (!frame)
        return {};
    // The first field is the description.
    TagLib::StringList values = frame->fieldList();
    // Erasing from an empty list would be undefined, hence the check. The fields "mood", "calm",
    // "slow" come back as "calm slow": without the description, the values joined by spaces.
    if (!values.isEmpty())
        values.erase(values.begin());
    return fromTagString(values.toString(" "));
}

} // namespace sonavi::platform::tags
