#pragma once
// The wish list file "WZ" in the data folder: one 282-byte record per wish, with the wished file's path,
// the wish's text (artist - title), the name of the person who wished it and the time of the wish.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace sonavi {

struct WishRecord {
    static constexpr int Length = 282;
    static constexpr int PfadWidth = 100;
    static constexpr int TitelWidth = 100;
    static constexpr int NameWidth = 60;
    static constexpr int ZeitWidth = 20;

    qint16 Nr = 0;
    QString Pfad;
    QString Titel;         // artist & " - " & title
    QString GewuenschtVon; // the name of the person who wished it
    QString Zeit;          // "dd.mm.yyyy hh:mm"

    QByteArray encode() const;
    static WishRecord decode(const QByteArray& bytes);
};

// A wish to play on Player 1.
struct WishPlay {
    QString name; // who wished it
    QString artist;
    QString title;
    QString path;
    WishRecord listed; // the wish as the list holds it: it leaves the list once it plays
};

// The same wish as the file would hold it, its number aside.
bool sameWish(const WishRecord& a, const WishRecord& b);

// The file's place: the data folder + "/WZ".
QString wishListPath(const QString& dataFolder);
// The wishes of the file in order; none when it is missing or unreadable.
QList<WishRecord> readWishes(const QString& dataFolder);
// Appends the wish as the next record (its Nr is set); the file is created when missing.
bool appendWish(const QString& dataFolder, WishRecord wish);
// Replaces the file with these wishes, numbered from 1, beside the window (filewrites.h).
void storeWishes(const QString& dataFolder, const QList<WishRecord>& wishes);

// True when the path fits its field whole: a longer one would name another file once cut.
bool fitsWishPath(const QString& path);
// The time of a wish, "dd.mm.yyyy hh:mm".
QString wishTime(const QDateTime& when);
// The wish's text from artist and title.
QString wishText(const QString& artist, const QString& title);

struct ArtistAndTitle {
    QString artist;
    QString title;
};
// The artist before the first " - ", the title after it; a text without one is all title.
ArtistAndTitle splitWishText(const QString& text);

} // namespace sonavi
