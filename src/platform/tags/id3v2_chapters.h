#pragma once
// ID3v2 chapters (CHAP) and tables of contents (CTOC), together called addenda, with the frames embedded
// in them (sub-frames). The title is the embedded TIT2, the description the embedded TIT3; times are in
// milliseconds. Children and sub-frames count from 1. A table of contents that would contain itself, by
// any path, or hold a child twice, is refused when adding and reported (0, error text) when reading.

#include <QByteArray>
#include <QString>

namespace sonavi::platform::tags {

class TagSession;

qint16 ID3V2AddChapterW(TagSession& s, const QString& id, const QString& Title, const QString& Description,
                        qint32 startTime, qint32 endTime);
qint16 ID3V2AddTableOfContentW(TagSession& s, const QString& id, const QString& Title, const QString& Description,
                               qint16 isOrdered);
qint16 ID3V2AddChildElementW(TagSession& s, const QString& TocID, const QString& ChildID);
qint16 ID3V2DeleteChildElementW(TagSession& s, const QString& TocID, const QString& ChildID);
qint16 ID3V2GetChildElementsW(TagSession& s, const QString& id);
QString ID3V2GetChildElementIDW(TagSession& s, const QString& id, qint16 Index);
QString ID3V2GetTOCRootIDW(TagSession& s);
qint16 ID3V2GetTOCIsOrderedW(TagSession& s, const QString& id);
qint16 ID3V2SetTOCIsOrderedW(TagSession& s, const QString& id, qint16 status);
qint32 ID3V2GetChapterStartTimeW(TagSession& s, const QString& id);
qint32 ID3V2GetChapterEndTimeW(TagSession& s, const QString& id);
qint16 ID3V2SetChapterTimesW(TagSession& s, const QString& id, qint32 startTime, qint32 endTime);
QString ID3V2GetPossibleCHAPIDW(TagSession& s); // "chp1", "chp2", ... the first one free
QString ID3V2GetPossibleTOCIDW(TagSession& s);  // "toc1", ...
qint16 ID3V2GetAddendumTypeW(TagSession& s, const QString& id); // 1 chapter, 2 table of contents, 0 none
QString ID3V2GetAddendumTitleW(TagSession& s, const QString& id);
QString ID3V2GetAddendumDescriptionW(TagSession& s, const QString& id);
qint16 ID3V2SetAddendumTitleW(TagSession& s, const QString& id, const QString& newTitle);
qint16 ID3V2SetAddendumDescriptionW(TagSession& s, const QString& id, const QString& newDescription);
qint16 ID3V2DeleteAddendumW(TagSession& s, const QString& id);

qint16 ID3V2GetSubFramesW(TagSession& s, const QString& id);
qint32 ID3V2GetSubFrameIDW(TagSession& s, const QString& id, qint16 Index);
qint16 ID3V2GetSubFrameTypeW(TagSession& s, const QString& id, qint16 Index); // 1 text, 2 URL, 3 picture, 0 other
QString ID3V2GetSubFrameTextW(TagSession& s, const QString& id, qint16 Index);
QString ID3V2GetSubFrameDescriptionW(TagSession& s, const QString& id, qint16 Index);
qint16 ID3V2GetSubFrameImageTypeW(TagSession& s, const QString& id, qint16 Index);
qint32 ID3V2GetSubFrameImageW(TagSession& s, QByteArray& arr, qint32 maxLen, const QString& id, qint16 Index);
qint16 ID3V2SetTextSubFrameW(TagSession& s, const QString& ParentID, qint32 frameID, const QString& text,
                             const QString& Description);
qint16 ID3V2SetURLSubFrameW(TagSession& s, const QString& ParentID, qint32 frameID, const QString& text,
                            const QString& Description);
qint16 ID3V2SetImageSubFrameW(TagSession& s, const QByteArray& arr, qint32 maxLen, const QString& ParentID,
                              const QString& Description, qint16 PictureType);
qint16 ID3V2DeleteSubFrameW(TagSession& s, const QString& id, qint32 Index);

} // namespace sonavi::platform::tags
