#include "playlist_fixture.h"

#include "core/twips.h"
#include "playlists/playlisttooltip.h"
#include "support/textfit.h"

#include <QPlainTextEdit>
#include <QScrollBar>

using namespace sonavi;
using namespace sonavi::test;

namespace {

// Counts how often the box's scroll bars are shown or hidden.
class BarWatch : public QObject {
public:
    explicit BarWatch(QPlainTextEdit& box)
    {
        box.horizontalScrollBar()->installEventFilter(this);
        box.verticalScrollBar()->installEventFilter(this);
    }
    int changes = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            ++changes;
        return false;
    }
};

using HoverBoxTest = PlaylistTest;

} // namespace

// At any width the window layout may give it, the box shows a text whole without a scroll bar, and once it has
// settled no scroll bar comes or goes: words wider than the box, a title that wraps to three lines, a long album.
TEST_F(HoverBoxTest, NoScrollBarAtAnyWidthAndTheWholeTextShows)
{
    const HoverTags tags {QStringLiteral("Die allerschönsten Lieder der Achtziger Jahre 2"), QStringLiteral("1985"),
                          QStringLiteral("Pop"), QStringLiteral("5"), QStringLiteral("Ein Kommentar")};
    struct Text {
        QString artist, title;
    };
    const Text texts[] = {
        {QStringLiteral("Münchener Freiheit"), QStringLiteral("Ohne Dich")},
        {QString(30, u'M'), QString(20, u'W')},
        {QStringLiteral("Das Orchester der Stadt mit seinen Freunden und Gästen aus aller Welt"),
         QStringLiteral("Eine Nacht voller Lieder, die noch sehr lange nachklingen")},
        {QStringLiteral("Band"), QString(60, u'i') + QStringLiteral(" ") + QString(70, u'W')},
    };
    form.show();
    QPlainTextEdit* box = controls->txtToolTip[2];
    box->show();
    BarWatch bars(*box);
    for (int width = 120; width <= 400; width += 7) {
        for (const Text& text : texts) {
            const std::string where = "width " + std::to_string(width) + ", " + text.artist.left(12).toStdString();
            box->setGeometry(box->x(), twipsToPixels(kHoverBoxTop), width, twipsToPixels(kHoverBoxHeight));
            box->setPlainText(hoverText(text.artist, text.title, tags));
            fitHoverBox(*box);
            for (int k = 0; k < 3; ++k)
                QCoreApplication::processEvents();
            bars.changes = 0;
            for (int k = 0; k < 5; ++k)
                QCoreApplication::processEvents();
            EXPECT_EQ(bars.changes, 0) << where << ": the scroll bars flip";
            EXPECT_FALSE(box->horizontalScrollBar()->isVisible()) << where;
            EXPECT_FALSE(box->verticalScrollBar()->isVisible()) << where;
            EXPECT_EQ(clippedLines(box), "") << where;
        }
    }
}
