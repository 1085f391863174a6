/*
 * Compares the addresses of the picture and lyrics searches with expected texts, character for
 * character, in their encoded form. Two tests call the address builders directly with plain
 * fields; the third fills the editor, presses its buttons and reads the addresses back from the
 * fixture's list of opened ones. The expected texts share one site prefix, so they spell out just
 * the path, query and fragment.
 */
#include "tageditor/websearch.h"
#include "tageditor_fixture.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QUrlQuery>

using namespace sonavi;

namespace {

using test::TagEditorTest;

QString site(const char* rest) { return webSearchSite() + QString::fromUtf8(rest); }

TEST(WebSearch, EachSearchBuildsItsQueryFromTheFields)
{
    // In the joined searches q holds both fields but oq just the artist: ABBA with Waterloo gives
    // q=ABBA+Waterloo and oq=ABBA+.
    const struct {
        PictureSearch kind;
        const char* address;
    } cases[] = {
        {PictureSearch::ArtistTitle, "/images?hl=de&source=hp&q=ABBA+Waterloo&gbv=2&aq=5&oq=ABBA+"},
        {PictureSearch::Artist, "/images?hl=de&source=hp&q=ABBA&gbv=2&aq=5&oq=ABBA+"},
        {PictureSearch::Title, "/images?hl=de&source=hp&q=Waterloo&gbv=2&aq=5&oq=Waterloo+"},
        {PictureSearch::Album, "/images?hl=de&source=hp&q=Arrival&gbv=2&aq=5&oq=Arrival+"},
        {PictureSearch::ArtistAlbum, "/images?hl=de&source=hp&q=ABBA+Arrival&gbv=2&aq=5&oq=ABBA+"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pictureSearchUrl(c.kind, "ABBA", "Waterloo", "Arrival").toString(QUrl::FullyEncoded),
                  site(c.address));
    EXPECT_EQ(lyricsSearchUrl("ABBA", "Waterloo").toString(QUrl::FullyEncoded), site("/#q=lyrics+ABBA+Waterloo"));
    // Empty fields leave the joins.
    EXPECT_EQ(pictureSearchUrl(PictureSearch::ArtistTitle, "", "", "").toString(QUrl::FullyEncoded),
              site("/images?hl=de&source=hp&q=+&gbv=2&aq=5&oq=+"));
    // Artist x and title y must not leak into an album search, so q stays empty and oq is left
    // with its closing plus.
    EXPECT_EQ(pictureSearchUrl(PictureSearch::Album, "x", "y", "").toString(QUrl::FullyEncoded),
              site("/images?hl=de&source=hp&q=&gbv=2&aq=5&oq=+"));
}

TEST(WebSearch, SpecialCharactersStayInsideTheirField)
{
    const QUrl url = pictureSearchUrl(PictureSearch::ArtistTitle, "AC/DC & Söhne", "1+1=#2", "");
    // A blank inside a field becomes %20 and a plus %2B, so a bare plus in the address is a join:
    // 1+1=#2 turns into 1%2B1%3D%232.
    EXPECT_EQ(url.toString(QUrl::FullyEncoded),
              site("/images?hl=de&source=hp&q=AC%2FDC%20%26%20S%C3%B6hne+1%2B1%3D%232&gbv=2&aq=5&oq=AC%2FDC%20%26%20S%C3%B6hne+"));
    const QUrlQuery query(url);
    // QUrlQuery does not turn a plus into a blank, so the join still shows between the two decoded
    // fields.
    EXPECT_EQ(query.queryItemValue("q", QUrl::FullyDecoded), QString::fromUtf8("AC/DC & Söhne+1+1=#2"));
    EXPECT_EQ(query.queryItemValue("gbv"), "2");
    // A bare # would start the fragment and cut gbv and oq off the query.
    EXPECT_FALSE(url.hasFragment());
    const QUrl lyrics = lyricsSearchUrl("AC/DC & Söhne", "T#");
    EXPECT_EQ(lyrics.toString(QUrl::FullyEncoded), site("/#q=lyrics+AC%2FDC%20%26%20S%C3%B6hne+T%23"));
}

TEST_F(TagEditorTest, TheSearchButtonsHandTheFieldsAddressToTheDesktop)
{
    openEditor({addTitle("a.mp3", "Waterloo", "AC/DC & Söhne")});
    editor->txtAlbumV2->setCurrentText("Arrival");
    ASSERT_TRUE(editor->Command11->isEnabled());
    ASSERT_TRUE(editor->MyButton3->isEnabled());
    editor->Command11->click();
    editor->findChild<QAction*>("m4")->trigger();
    editor->MyButton3->click();
    // The list is indexed below in click order, so a wrong count has to stop the test here.
    ASSERT_EQ(fakes.urls.opened.size(), 3);
    EXPECT_EQ(fakes.urls.opened[0].toString(QUrl::FullyEncoded),
              site("/images?hl=de&source=hp&q=AC%2FDC%20%26%20S%C3%B6hne+Waterloo&gbv=2&aq=5&oq=AC%2FDC%20%26%20S%C3%B6hne+"));
    EXPECT_EQ(fakes.urls.opened[1].toString(QUrl::FullyEncoded),
              site("/images?hl=de&source=hp&q=Arrival&gbv=2&aq=5&oq=Arrival+"));
    EXPECT_EQ(fakes.urls.opened[2].toString(QUrl::FullyEncoded),
              site("/#q=lyrics+AC%2FDC%20%26%20S%C3%B6hne+Waterloo"));
    const QStringList items {"Interpret, Titel", "Interpret", "Titel", "Album", "Interpret, Album"};
    QStringList shown;
    for (QAction* item : editor->MTest->actions())
        shown << item->text();
    EXPECT_EQ(shown, items);
}

} // namespace
