// The ID3V2 chapter and table-of-contents members of the binding.
#include "tags/clsAudioGenie.h"

#include "platform/tags/id3v2_chapters.h"

namespace sonavi {

namespace pt = platform::tags;

// Forwards the chapter and table-of-contents calls to the tag library with the session *s_ as
// first argument, so s_ must point to a live session before any method here runs. Elements are
// addressed by string id, their children and subframes by that id plus a position. A table has to
// be told its children through ID3V2AddChildElement, since adding a chapter takes no table id.
// Results come back as the library gives them, apart from the ordered flag, which is turned into a
// bool.
qint16 clsAudioGenie::ID3V2AddChapter(const QString& id, const QString& Title, const QString& Description, qint32 startTime, qint32 endTime) { return pt::ID3V2AddChapterW(*s_, id, Title, Description, startTime, endTime); }
// The table comes first and the child second. Both are strings, so swapped arguments still
// compile.
qint16 clsAudioGenie::ID3V2AddChildElement(const QString& TocID, const QString& ChildID) { return pt::ID3V2AddChildElementW(*s_, TocID, ChildID); }
qint16 clsAudioGenie::ID3V2AddTableOfContent(const QString& id, const QString& Title, const QString& Description, qint16 isOrdered) { return pt::ID3V2AddTableOfContentW(*s_, id, Title, Description, isOrdered); }
qint16 clsAudioGenie::ID3V2DeleteAddendum(const QString& id) { return pt::ID3V2DeleteAddendumW(*s_, id); }
qint16 clsAudioGenie::ID3V2DeleteChildElement(const QString& TocID, const QString& ChildID) { return pt::ID3V2DeleteChildElementW(*s_, TocID, ChildID); }
// Index is widened to 32 bits for this call, which keeps its value, negative ones included.
qint16 clsAudioGenie::ID3V2DeleteSubFrame(const QString& id, qint16 Index) { return pt::ID3V2DeleteSubFrameW(*s_, id, qint32(Index)); }
QString clsAudioGenie::ID3V2GetAddendumTitle(const QString& id) { return pt::ID3V2GetAddendumTitleW(*s_, id); }
QString clsAudioGenie::ID3V2GetAddendumDescription(const QString& id) { return pt::ID3V2GetAddendumDescriptionW(*s_, id); }
qint16 clsAudioGenie::ID3V2GetAddendumType(const QString& id) { return pt::ID3V2GetAddendumTypeW(*s_, id); }
// Gives a number, not the children themselves; their ids are read one position at a time with
// ID3V2GetChildElementID.
qint16 clsAudioGenie::ID3V2GetChildElements(const QString& id) { return pt::ID3V2GetChildElementsW(*s_, id); }
QString clsAudioGenie::ID3V2GetChildElementID(const QString& id, qint16 Index) { return pt::ID3V2GetChildElementIDW(*s_, id, Index); }
qint16 clsAudioGenie::ID3V2GetSubFrames(const QString& id) { return pt::ID3V2GetSubFramesW(*s_, id); }
qint32 clsAudioGenie::ID3V2GetSubFrameID(const QString& id, qint16 Index) { return pt::ID3V2GetSubFrameIDW(*s_, id, Index); }
qint16 clsAudioGenie::ID3V2GetSubFrameImageType(const QString& id, qint16 Index) { return pt::ID3V2GetSubFrameImageTypeW(*s_, id, Index); }
// arr is an output here, passed by reference to the library along with maxLen, and the returned
// number is left for the caller to judge.
qint32 clsAudioGenie::ID3V2GetSubFrameImage(QByteArray& arr, qint32 maxLen, const QString& id, qint16 Index) { return pt::ID3V2GetSubFrameImageW(*s_, arr, maxLen, id, Index); }
QString clsAudioGenie::ID3V2GetSubFrameText(const QString& id, qint16 Index) { return pt::ID3V2GetSubFrameTextW(*s_, id, Index); }
QString clsAudioGenie::ID3V2GetSubFrameDescription(const QString& id, qint16 Index) { return pt::ID3V2GetSubFrameDescriptionW(*s_, id, Index); }
qint16 clsAudioGenie::ID3V2GetSubFrameType(const QString& id, qint16 Index) { return pt::ID3V2GetSubFrameTypeW(*s_, id, Index); }
QString clsAudioGenie::ID3V2GetTOCRootID() { return pt::ID3V2GetTOCRootIDW(*s_); }
qint16 clsAudioGenie::ID3V2SetAddendumTitle(const QString& id, const QString& newTitle) { return pt::ID3V2SetAddendumTitleW(*s_, id, newTitle); }
qint16 clsAudioGenie::ID3V2SetAddendumDescription(const QString& id, const QString& newDescription) { return pt::ID3V2SetAddendumDescriptionW(*s_, id, newDescription); }
qint16 clsAudioGenie::ID3V2SetImageSubFrame(const QByteArray& arr, qint32 maxLen, const QString& ParentID, const QString& Description, qint16 PictureType) { return pt::ID3V2SetImageSubFrameW(*s_, arr, maxLen, ParentID, Description, PictureType); }
// text comes before Description here, the reverse of ID3V2AddUserText. Both are strings, so the
// compiler does not catch a mix-up.
qint16 clsAudioGenie::ID3V2SetTextSubFrame(const QString& ParentID, qint32 frameID, const QString& text, const QString& Description) { return pt::ID3V2SetTextSubFrameW(*s_, ParentID, frameID, text, Description); }
qint16 clsAudioGenie::ID3V2SetURLSubFrame(const QString& ParentID, qint32 frameID, const QString& text, const QString& Description) { return pt::ID3V2SetURLSubFrameW(*s_, ParentID, frameID, text, Description); }
// Index is a string id despite its name, not a position like the qint16 Index of the subframe
// getters.
qint32 clsAudioGenie::ID3V2GetChapterStartTime(const QString& Index) { return pt::ID3V2GetChapterStartTimeW(*s_, Index); }
qint32 clsAudioGenie::ID3V2GetChapterEndTime(const QString& Index) { return pt::ID3V2GetChapterEndTimeW(*s_, Index); }
QString clsAudioGenie::ID3V2GetPossibleCHAPID() { return pt::ID3V2GetPossibleCHAPIDW(*s_); }
QString clsAudioGenie::ID3V2GetPossibleTOCID() { return pt::ID3V2GetPossibleTOCIDW(*s_); }
// Any nonzero answer reads as true, so 1 and -1 both give true and just 0 gives false. The setter
// takes a qint16 status instead of a bool.
bool clsAudioGenie::ID3V2GetTOCIsOrdered(const QString& id) { return pt::ID3V2GetTOCIsOrderedW(*s_, id) != 0; }
qint16 clsAudioGenie::ID3V2SetChapterTimes(const QString& id, qint32 startTime, qint32 endTime) { return pt::ID3V2SetChapterTimesW(*s_, id, startTime, endTime); }
qint16 clsAudioGenie::ID3V2SetTOCIsOrdered(const QString& id, qint16 status) { return pt::ID3V2SetTOCIsOrderedW(*s_, id, status); }

} // namespace sonavi
