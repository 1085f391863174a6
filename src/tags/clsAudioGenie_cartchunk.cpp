// The WAV cart-chunk members of the binding.
#include "tags/clsAudioGenie.h"

#include "platform/tags/cartchunk.h"

#include <limits>

namespace sonavi {

namespace pt = platform::tags;

namespace {

// The library counts entries in 16 bits; a wider index names no entry (-1 is none either).
qint16 cartIndex(qint32 Index)
{
    // The range is tested while the value is still 32 bits wide, because narrowing first could
    // turn a wrong index into a valid one: 65537 would wrap to 1 and reach the title entry. Here
    // 65537 and 32768 both become -1, while 26 and 32767 pass unchanged. Negative values from
    // -32768 up also pass as they are, so this guards the width only and leaves it to the library
    // to decide which entries exist.
    return Index < std::numeric_limits<qint16>::min() || Index > std::numeric_limits<qint16>::max() ? qint16(-1)
                                                                                                     : qint16(Index);
}

} // namespace

// Every named cart getter below ends up here, so the index conversion is applied in one place. An
// index outside 16 bits is still sent to the library, as -1, and the library's answer to that is
// what the caller gets.
QString clsAudioGenie::WAVCartChunkEntry(qint32 Index) const { return pt::WAVGetCartChunkEntryW(*s_, cartIndex(Index)); }
void clsAudioGenie::WAVCartChunkEntry(qint32 Index, const QString& textString)
{
    // Uses the same conversion as the getter, so one Index addresses the same entry for reading
    // and writing. Without it, a write to 65536 would wrap to 0 and land on the version entry.
    // Nothing is returned, so a caller cannot tell from this call whether the text was taken.
    pt::WAVSetCartChunkEntryW(*s_, cartIndex(Index), textString);
}

// From here on each named pair is a fixed entry number, running without gaps from 0 to 26. Getter
// and setter of a pair must use the same number, or a value would be written to one entry and read
// from another. The overloads are told apart by their arguments: a number alone reads, a number
// with text writes.
QString clsAudioGenie::WAVCartVersion() const { return WAVCartChunkEntry(0); }
void clsAudioGenie::WAVCartVersion(const QString& textString) { WAVCartChunkEntry(0, textString); }
QString clsAudioGenie::WAVCartTitle() const { return WAVCartChunkEntry(1); }
void clsAudioGenie::WAVCartTitle(const QString& textString) { WAVCartChunkEntry(1, textString); }
QString clsAudioGenie::WAVCartArtist() const { return WAVCartChunkEntry(2); }
void clsAudioGenie::WAVCartArtist(const QString& textString) { WAVCartChunkEntry(2, textString); }
QString clsAudioGenie::WAVCartCutID() const { return WAVCartChunkEntry(3); }
void clsAudioGenie::WAVCartCutID(const QString& textString) { WAVCartChunkEntry(3, textString); }
QString clsAudioGenie::WAVCartClientID() const { return WAVCartChunkEntry(4); }
void clsAudioGenie::WAVCartClientID(const QString& textString) { WAVCartChunkEntry(4, textString); }
QString clsAudioGenie::WAVCartCategory() const { return WAVCartChunkEntry(5); }
void clsAudioGenie::WAVCartCategory(const QString& textString) { WAVCartChunkEntry(5, textString); }
QString clsAudioGenie::WAVCartClassification() const { return WAVCartChunkEntry(6); }
void clsAudioGenie::WAVCartClassification(const QString& textString) { WAVCartChunkEntry(6, textString); }
QString clsAudioGenie::WAVCartOutCue() const { return WAVCartChunkEntry(7); }
void clsAudioGenie::WAVCartOutCue(const QString& textString) { WAVCartChunkEntry(7, textString); }
// Date and time are separate entries, start in 8 and 9, end in 10 and 11. Setting one leaves the
// other untouched by this code, so a caller moving a start point has to set both.
QString clsAudioGenie::WAVCartStartDate() const { return WAVCartChunkEntry(8); }
void clsAudioGenie::WAVCartStartDate(const QString& textString) { WAVCartChunkEntry(8, textString); }
QString clsAudioGenie::WAVCartStartTime() const { return WAVCartChunkEntry(9); }
void clsAudioGenie::WAVCartStartTime(const QString& textString) { WAVCartChunkEntry(9, textString); }
QString clsAudioGenie::WAVCartEndDate() const { return WAVCartChunkEntry(10); }
void clsAudioGenie::WAVCartEndDate(const QString& textString) { WAVCartChunkEntry(10, textString); }
QString clsAudioGenie::WAVCartEndTime() const { return WAVCartChunkEntry(11); }
void clsAudioGenie::WAVCartEndTime(const QString& textString) { WAVCartChunkEntry(11, textString); }
QString clsAudioGenie::WAVCartProducerAppID() const { return WAVCartChunkEntry(12); }
void clsAudioGenie::WAVCartProducerAppID(const QString& textString) { WAVCartChunkEntry(12, textString); }
QString clsAudioGenie::WAVCartProducerAppVersion() const { return WAVCartChunkEntry(13); }
void clsAudioGenie::WAVCartProducerAppVersion(const QString& textString) { WAVCartChunkEntry(13, textString); }
QString clsAudioGenie::WAVCartUserDef() const { return WAVCartChunkEntry(14); }
void clsAudioGenie::WAVCartUserDef(const QString& textString) { WAVCartChunkEntry(14, textString); }
QString clsAudioGenie::WAVCartLevelReference() const { return WAVCartChunkEntry(15); }
void clsAudioGenie::WAVCartLevelReference(const QString& textString) { WAVCartChunkEntry(15, textString); }
// The eight timers sit in consecutive entries, so timer n is entry 16 + n: timer 0 is 16, timer 3
// is 19 and timer 7 is 23. Inserting an entry before them would shift this whole run and the three
// entries after it.
QString clsAudioGenie::WAVCartPostTimer0() const { return WAVCartChunkEntry(16); }
void clsAudioGenie::WAVCartPostTimer0(const QString& textString) { WAVCartChunkEntry(16, textString); }
QString clsAudioGenie::WAVCartPostTimer1() const { return WAVCartChunkEntry(17); }
void clsAudioGenie::WAVCartPostTimer1(const QString& textString) { WAVCartChunkEntry(17, textString); }
QString clsAudioGenie::WAVCartPostTimer2() const { return WAVCartChunkEntry(18); }
void clsAudioGenie::WAVCartPostTimer2(const QString& textString) { WAVCartChunkEntry(18, textString); }
QString clsAudioGenie::WAVCartPostTimer3() const { return WAVCartChunkEntry(19); }
void clsAudioGenie::WAVCartPostTimer3(const QString& textString) { WAVCartChunkEntry(19, textString); }
QString clsAudioGenie::WAVCartPostTimer4() const { return WAVCartChunkEntry(20); }
void clsAudioGenie::WAVCartPostTimer4(const QString& textString) { WAVCartChunkEntry(20, textString); }
QString clsAudioGenie::WAVCartPostTimer5() const { return WAVCartChunkEntry(21); }
void clsAudioGenie::WAVCartPostTimer5(const QString& textString) { WAVCartChunkEntry(21, textString); }
QString clsAudioGenie::WAVCartPostTimer6() const { return WAVCartChunkEntry(22); }
void clsAudioGenie::WAVCartPostTimer6(const QString& textString) { WAVCartChunkEntry(22, textString); }
QString clsAudioGenie::WAVCartPostTimer7() const { return WAVCartChunkEntry(23); }
void clsAudioGenie::WAVCartPostTimer7(const QString& textString) { WAVCartChunkEntry(23, textString); }
QString clsAudioGenie::WAVCartReserved() const { return WAVCartChunkEntry(24); }
void clsAudioGenie::WAVCartReserved(const QString& textString) { WAVCartChunkEntry(24, textString); }
QString clsAudioGenie::WAVCartURL() const { return WAVCartChunkEntry(25); }
void clsAudioGenie::WAVCartURL(const QString& textString) { WAVCartChunkEntry(25, textString); }
// Entry 26 is the highest one with a name here. Higher numbers can still be tried through
// WAVCartChunkEntry, which sets no upper limit other than the 16-bit one.
QString clsAudioGenie::WAVCartTagText() const { return WAVCartChunkEntry(26); }
void clsAudioGenie::WAVCartTagText(const QString& textString) { WAVCartChunkEntry(26, textString); }

} // namespace sonavi
