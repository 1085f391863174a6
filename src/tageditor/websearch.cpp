/*
 * Turns the editor's fields into search addresses. Each field is escaped on its own before
 * joining, so an unescaped "+" comes from this code, not from a field.
 */
#include "tageditor/websearch.h"

namespace sonavi {

namespace {

// The escaped result is pure ASCII, so fromLatin1 loses nothing: "ü" becomes "%C3%BC".
QString searchWord(const QString& field) { return QString::fromLatin1(QUrl::toPercentEncoding(field)); }

} // namespace

QString webSearchSite() { return QStringLiteral("https://suche.sonavi.example"); }

QUrl pictureSearchUrl(PictureSearch kind, const QString& artist, const QString& title, const QString& album)
{
    // q is the first word, or the first and the second joined; oq is the first word followed by the join.
    const QString a = searchWord(artist);
    const QString t = searchWord(title);
    const QString l = searchWord(album);
    const QChar plus(u'+');
    const QString first = kind == PictureSearch::Title ? t : kind == PictureSearch::Album ? l : a;
    // For ArtistTitle with "AC/DC" and "Hells", q becomes "AC%2FDC+Hells" and oq "AC%2FDC+";
    // single-field kinds leave q as first.
    QString q = first;
    if (kind == PictureSearch::ArtistTitle)
        q += plus + t;
    else if (kind == PictureSearch::ArtistAlbum)
        q += plus + l;
    return QUrl(webSearchSite() + QStringLiteral("/images?hl=de&source=hp&q=") + q + QStringLiteral("&gbv=2&aq=5&oq=")
                    + first + plus,
                QUrl::StrictMode);
}

QUrl lyricsSearchUrl(const QString& artist, const QString& title)
{
    QUrl url(webSearchSite() + QLatin1Char('/'), QUrl::StrictMode);
    // The words are already escaped; DecodedMode would escape their percent signs again.
    url.setFragment(QStringLiteral("q=lyrics+") + searchWord(artist) + QLatin1Char('+') + searchWord(title),
                    QUrl::StrictMode);
    return url;
}

} // namespace sonavi
