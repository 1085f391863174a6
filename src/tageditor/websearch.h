#pragma once
// The tag editor's web searches for a cover picture or the lyrics: addresses on the program's search site,
// opened in the user's web browser. Nothing comes back into the program.

#include <QString>
#include <QUrl>

namespace sonavi {

// The picture searches of the button "Bild aus Web hinzufügen" and its menu, in the menu's order.
enum class PictureSearch { ArtistTitle, Artist, Title, Album, ArtistAlbum };

// Scheme and host of the search site, without a closing "/".
QString webSearchSite();

// The image search for the fields: q and oq as the search kind says. Each field is percent-encoded ("+",
// "&", "#" and blanks too), so that a field can never end or extend the query; "+" joins the words.
QUrl pictureSearchUrl(PictureSearch kind, const QString& artist, const QString& title, const QString& album);
// The lyrics search: the site's page with the fragment "q=lyrics+" artist "+" title.
QUrl lyricsSearchUrl(const QString& artist, const QString& title);

} // namespace sonavi
