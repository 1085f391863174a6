/*
 * Stores the wishes as fixed-length records and converts between a wish's fields, its bytes and
 * its display text. Reading and rewriting handle the whole list, while appending writes one record
 * behind the last. Nr follows a record's place in the file, so both writing paths set it
 * themselves and ignore the caller's value.
 */
#include "automation/wishlist.h"

#include "core/recordfile.h"

namespace sonavi {

QByteArray WishRecord::encode() const
{
    // The order and widths are the file format and must match decode: 2 + 100 + 100 + 60 + 20
    // bytes make the 282 of Length.
    RecordWriter w;
    w.int16(Nr);
    w.text(Pfad, PfadWidth);
    w.text(Titel, TitelWidth);
    w.text(GewuenschtVon, NameWidth);
    w.text(Zeit, ZeitWidth);
    return w.bytes();
}

WishRecord WishRecord::decode(const QByteArray& bytes)
{
    RecordReader r(bytes);
    WishRecord w;
    w.Nr = r.int16();
    w.Pfad = r.text(PfadWidth);
    w.Titel = r.text(TitelWidth);
    w.GewuenschtVon = r.text(NameWidth);
    w.Zeit = r.text(ZeitWidth);
    return w;
}

bool sameWish(const WishRecord& a, const WishRecord& b)
{
    // A copy takes a's number, so only the other four fields can make the bytes differ.
    WishRecord numbered = b;
    numbered.Nr = a.Nr;
    return a.encode() == numbered.encode();
}

QString wishListPath(const QString& dataFolder) { return dataFolder + QStringLiteral("/WZ"); }

QList<WishRecord> readWishes(const QString& dataFolder)
{
    QList<WishRecord> wishes;
    for (const QByteArray& bytes : RecordFile(wishListPath(dataFolder), WishRecord::Length).readAll())
        wishes.append(WishRecord::decode(bytes));
    return wishes;
}

bool appendWish(const QString& dataFolder, WishRecord wish)
{
    const RecordFile file(wishListPath(dataFolder), WishRecord::Length);
    // Records count from 1: with three in the file, the new one is written as number 4.
    const int n = file.count() + 1;
    wish.Nr = static_cast<qint16>(n);
    return file.write(n, wish.encode());
}

void storeWishes(const QString& dataFolder, const QList<WishRecord>& wishes)
{
    QList<QByteArray> records;
    for (int i = 0; i < wishes.size(); ++i) {
        WishRecord w = wishes[i];
        // Renumbering closes the gap a removed wish leaves.
        w.Nr = static_cast<qint16>(i + 1);
        records.append(w.encode());
    }
    RecordFile(wishListPath(dataFolder), WishRecord::Length).rewrite(records);
}

bool fitsWishPath(const QString& path) { return path.toUtf8().size() <= WishRecord::PfadWidth; }

QString wishTime(const QDateTime& when) { return when.toString(QStringLiteral("dd.MM.yyyy hh:mm")); }

QString wishText(const QString& artist, const QString& title) { return artist + QStringLiteral(" - ") + title; }

ArtistAndTitle splitWishText(const QString& text)
{
    const qsizetype at = text.indexOf(QStringLiteral(" - "));
    if (at < 0)
        return {QString(), text};
    // Only the first separator splits, so "A - B - C" gives artist "A" and title "B - C".
    return {text.left(at), text.mid(at + 3)};
}

} // namespace sonavi
