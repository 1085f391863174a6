/*
 * Reads and writes single entries of a WAV file's "cart" chunk, chosen by index. The index picks a
 * place in a fixed table, and the kind of that place decides how its bytes become text and back.
 * The getter decodes straight from the chunk's bytes. The setter hands the session an edit that
 * fetches the chunk, changes one entry and puts the whole chunk back.
 */
#include "platform/tags/cartchunk.h"

#include "platform/tags/refusal.h"
#include "platform/tags/riffinfo.h"
#include "platform/tags/tagsession.h"

#include <QtEndian>
#include <array>

namespace sonavi::platform::tags {

namespace {

// Text is Latin-1 filled up with zeros, Level a signed 32-bit little-endian number, Timer four
// characters of usage followed by an unsigned 32-bit little-endian number.
enum class CartFieldKind { Text, Level, Timer };

struct CartEntryPlace {
    int offset;
    int width; // 0: to the end of the chunk
    CartFieldKind kind;
};

constexpr int cartFixedSize = 2048;

// The position in this table is the Index callers pass, so the order must not change: 15 is the
// level, 16 to 23 are the timers, 26 is the open end. Each place starts where the one before it
// stops, as 4 + 64 = 68.
constexpr std::array<CartEntryPlace, 27> cartEntryPlaces{{
    {0, 4, CartFieldKind::Text},       {4, 64, CartFieldKind::Text},     {68, 64, CartFieldKind::Text},
    {132, 64, CartFieldKind::Text},    {196, 64, CartFieldKind::Text},   {260, 64, CartFieldKind::Text},
    {324, 64, CartFieldKind::Text},    {388, 64, CartFieldKind::Text},   {452, 10, CartFieldKind::Text},
    {462, 8, CartFieldKind::Text},     {470, 10, CartFieldKind::Text},   {480, 8, CartFieldKind::Text},
    {488, 64, CartFieldKind::Text},    {552, 64, CartFieldKind::Text},   {616, 64, CartFieldKind::Text},
    {680, 4, CartFieldKind::Level},    {684, 8, CartFieldKind::Timer},   {692, 8, CartFieldKind::Timer},
    {700, 8, CartFieldKind::Timer},    {708, 8, CartFieldKind::Timer},   {716, 8, CartFieldKind::Timer},
    {724, 8, CartFieldKind::Timer},    {732, 8, CartFieldKind::Timer},   {740, 8, CartFieldKind::Timer},
    {748, 276, CartFieldKind::Text},   {1024, 1024, CartFieldKind::Text}, {cartFixedSize, 0, CartFieldKind::Text},
}};

// Up to the first zero byte, within the chunk.
QString cartText(const QByteArray& cart, int offset, int width)
{
    if (offset >= cart.size())
        return {};
    QByteArray bytes = cart.mid(offset, width > 0 ? width : -1);
    // A text that fills its whole width has no zero byte and is taken in full.
    const qsizetype end = bytes.indexOf('\0');
    if (end >= 0)
        bytes.truncate(end);
    return QString::fromLatin1(bytes);
}

QString readCartEntry(const QByteArray& cart, const CartEntryPlace& e)
{
    switch (e.kind) {
    case CartFieldKind::Text: return cartText(cart, e.offset, e.width);
    case CartFieldKind::Level:
        // A chunk too short for the number gives no text rather than a read past its end.
        if (cart.size() < e.offset + 4)
            return {};
        return QString::number(qFromLittleEndian<qint32>(cart.constData() + e.offset));
    case CartFieldKind::Timer: {
        if (cart.size() < e.offset + 8)
            return {};
        const QString usage = cartText(cart, e.offset, 4);
        const quint32 value = qFromLittleEndian<quint32>(cart.constData() + e.offset + 4);
        // An unused timer reads as empty, not as " 0".
        if (usage.isEmpty() && value == 0)
            return {};
        return usage + u' ' + QString::number(value);
    }
    }
    return {};
}

// Longer text is cut at width, and shorter text is followed by zeros so that nothing of the old
// one remains. The chunk must already reach offset + width.
void putCartText(QByteArray& cart, int offset, int width, const QByteArray& text)
{
    for (int i = 0; i < width; ++i)
        cart[offset + i] = i < text.size() ? text[i] : '\0';
}

void writeCartEntry(QByteArray& cart, const CartEntryPlace& e, const QString& text)
{
    // Every fixed place must exist before it is written, so a short or empty chunk is filled up
    // with zeros to 2048 bytes.
    if (cart.size() < cartFixedSize)
        cart.append(QByteArray(cartFixedSize - cart.size(), '\0'));
    switch (e.kind) {
    case CartFieldKind::Text:
        if (e.width == 0) {
            // The last entry replaces everything behind the fixed part; an empty text leaves
            // exactly 2048 bytes.
            cart.truncate(cartFixedSize);
            cart.append(text.toLatin1());
        } else {
            putCartText(cart, e.offset, e.width, text.toLatin1());
        }
        return;
    case CartFieldKind::Level:
        // Text that is no number is stored as 0.
        qToLittleEndian<qint32>(text.trimmed().toInt(), cart.data() + e.offset);
        return;
    case CartFieldKind::Timer: {
        // "USAG 123", "USAG" or "123".
        const QStringList parts = text.simplified().split(u' ', Qt::SkipEmptyParts);
        bool number = false;
        const quint32 only = parts.size() == 1 ? parts[0].toUInt(&number) : 0;
        // "USAG 123" gives usage and value, "USAG" the value 0, and "123" an empty usage. Empty
        // text clears both, which reads back as empty.
        const QString usage = parts.isEmpty() || number ? QString() : parts[0];
        const quint32 value = number ? only : parts.value(1).toUInt();
        putCartText(cart, e.offset, 4, usage.toLatin1());
        qToLittleEndian<quint32>(value, cart.data() + e.offset + 4);
        return;
    }
    }
}

const CartEntryPlace* cartEntryAt(qint16 Index)
{
    return Index >= 0 && Index < qint16(cartEntryPlaces.size()) ? &cartEntryPlaces[size_t(Index)] : nullptr;
}

const QByteArray cartChunkId = QByteArrayLiteral("cart");

} // namespace

QString WAVGetCartChunkEntryW(TagSession& s, qint16 Index)
{
    const CartEntryPlace* e = cartEntryAt(Index);
    // A wrong index, no current file and a file that is not a WAV all give the same empty text,
    // with no error set here.
    if (!e || !s.current() || !wavKind().holds(*s.current()))
        return {};
    bool pending = false;
    return readCartEntry(pendingRiffChunk(*s.current(), cartChunkId, &pending), *e);
}

void WAVSetCartChunkEntryW(TagSession& s, qint16 Index, const QString& textString)
{
    const CartEntryPlace* e = cartEntryAt(Index);
    if (!e) {
        refuseEdit(s, wavKind(), TagError::NoSuchCartEntry);
        return;
    }
    const CartEntryPlace where = *e;
    s.change(wavKind(), [where, textString](TagFile& f) {
        bool pending = false;
        // The chunk is fetched inside the edit and put back whole, so the other entries keep their
        // bytes.
        QByteArray cart = pendingRiffChunk(f, cartChunkId, &pending);
        writeCartEntry(cart, where, textString);
        setPendingRiffChunk(f, cartChunkId, cart);
    });
}

} // namespace sonavi::platform::tags
