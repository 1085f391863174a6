/*
 * Makes and keeps the shell's images. Drawings are rendered from SVG resources, while textures and
 * strips are computed from gradients and a repeatable noise. The shared ones hang as named labels
 * under one unseen widget, which is built on the first request from the list of colour schemes and
 * searched by name afterwards; strips, logo and cover are painted or loaded anew at each call. The
 * holder is made of widgets, so it needs a QApplication and belongs to the window's thread.
 */
#include "look/pictures.h"

#include "core/program.h"
#include "core/twips.h"
#include "look/skins.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QSvgRenderer>
#include <QWidget>
#include <cmath>
#include <mutex>

// The resources live in a static library; they must be registered by name before their first use.
static void initShellResources() { Q_INIT_RESOURCE(shell); }

namespace sonavi {

namespace {

void ensureResources()
{
    static std::once_flag once;
    std::call_once(once, initShellResources);
}

// A small fixed sequence, so that every run draws the same texture.
double noise(int n)
{
    // Unsigned arithmetic wraps around, so the product is well defined for a large or negative n
    // as well. Sixteen middle bits become a number from 0 to 1: n = 0 gives 0, n = 1 gives 14201 /
    // 65535, about 0.217.
    const unsigned x = static_cast<unsigned>(n) * 2654435761u;
    return ((x >> 8) & 0xffff) / 65535.0;
}

QColor shade(const QColor& base, double amount)
{
    // lighter and darker take percent: 0.25 becomes lighter(125) and -0.25 becomes darker(125).
    // The cast cuts to whole percent, so amounts under 0.01 change nothing, and black stays black
    // because lighter multiplies the brightness.
    return amount >= 0 ? base.lighter(100 + static_cast<int>(amount * 100))
                       : base.darker(100 + static_cast<int>(-amount * 100));
}

// Brushed rows with a soft wave; every row depends on its y alone and the wave's period is the height,
// so the picture tiles without a seam.
QPixmap brushedTile(const QColor& base, const QSize& size, double strength)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        // wave and grain each stay within 0.5 either way, so a row departs from the base by at
        // most strength: 0.16 means up to 16 percent lighter or darker.
        const double wave = std::sin(2 * M_PI * y / size.height()) * 0.5;
        const double grain = noise(y) - 0.5;
        const QColor row = shade(base, strength * (wave + grain));
        for (int x = 0; x < size.width(); ++x) {
            const double fleck = (noise(x * 131 + y * 7) - 0.5) * strength * 0.35;
            image.setPixelColor(x, y, shade(row, fleck));
        }
    }
    return QPixmap::fromImage(image);
}

// The deck display: a panel in the scheme's background with a lit upper half and a fine grid.
QPixmap deckPicture(const ColourScheme& scheme)
{
    const QSize size(twipsToPixels(kDeckPictureWidth), twipsToPixels(kDeckPictureHeight));
    QPixmap pixmap(size);
    const QColor base = scheme.background;
    QPainter p(&pixmap);
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, shade(base, 0.25));
    fill.setColorAt(0.5, base);
    fill.setColorAt(1, shade(base, -0.25));
    p.fillRect(pixmap.rect(), fill);
    QColor line = scheme.text;
    line.setAlpha(18);
    p.setPen(line);
    for (int x = 0; x < size.width(); x += 6)
        p.drawLine(x, 0, x, size.height());
    for (int y = 0; y < size.height(); y += 6)
        p.drawLine(0, y, size.width(), y);
    p.setPen(QPen(shade(base, -0.5), 1));
    // A one pixel pen draws a rectangle one pixel wider and higher than its size; without the -1
    // the right and bottom lines would fall outside the picture.
    p.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    p.setPen(QPen(shade(base, 0.45), 1));
    p.drawLine(1, 1, size.width() - 2, 1);
    return pixmap;
}

QLabel* addPicture(QWidget* holder, const QString& name, const QPixmap& picture)
{
    auto* label = new QLabel(holder);
    // The object name is the key by which steuerElement finds the label, so names must not repeat.
    // The holder owns the label as its parent.
    label->setObjectName(name);
    label->setPixmap(picture);
    label->resize(picture.size());
    return label;
}

QWidget* makeHolder()
{
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("frmSteuerElemente"));
    for (const ColourScheme& scheme : colourSchemes()) {
        const QSize tile(twipsToPixels(scheme.tileWidth), twipsToPixels(scheme.tileHeight));
        // The names are put together as in schemeTile and schemeDeckPicture, PicGrey(0) and
        // PicGrey(1) for example; both sides must change together.
        addPicture(holder, scheme.pictures + QStringLiteral("(0)"), brushedTile(scheme.background, tile, 0.16));
        addPicture(holder, scheme.pictures + QStringLiteral("(1)"), deckPicture(scheme));
    }
    addPicture(holder, QStringLiteral("PicHintergrund"),
               brushedTile(QColor(58, 62, 68), QSize(twipsToPixels(3000), twipsToPixels(1860)), 0.12));
    const QSize icon(16, 16);
    addPicture(holder, QStringLiteral("ImgUEModus(1)"), shellDrawing(QStringLiteral("fade_none"), icon));
    addPicture(holder, QStringLiteral("ImgUEModus(3)"), shellDrawing(QStringLiteral("fade_crossover"), icon));
    addPicture(holder, QStringLiteral("imgMenue(46)"), shellDrawing(QStringLiteral("automix_on"), icon));
    addPicture(holder, QStringLiteral("imgMenue(47)"), shellDrawing(QStringLiteral("automix_off"), icon));
    addPicture(holder, QStringLiteral("imgMenue(48)"), shellDrawing(QStringLiteral("continuous_on"), icon));
    addPicture(holder, QStringLiteral("imgMenue(49)"), shellDrawing(QStringLiteral("continuous_off"), icon));
    return holder;
}

QPixmap gradientStrip(const QSize& size, bool vertical, const QColor& light, const QColor& dark)
{
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    QLinearGradient g(0, 0, vertical ? 0 : size.width(), vertical ? size.height() : 0);
    g.setColorAt(0, light);
    // SideEdge passes its colours the other way round, so there the strip starts dark, is
    // brightest just left of the middle and ends light.
    g.setColorAt(0.45, dark.lighter(115));
    g.setColorAt(1, dark);
    p.fillRect(pixmap.rect(), g);
    return pixmap;
}

QPixmap groupPanel(const QSize& size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(96, 102, 112));
    g.setColorAt(1, QColor(44, 48, 54));
    p.setBrush(g);
    p.setPen(QPen(QColor(30, 32, 36), 1));
    // Half a pixel of inset puts the one pixel outline on pixel centres, where its straight sides
    // stay sharp and are not cut off at the edge.
    p.drawRoundedRect(QRectF(pixmap.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    return pixmap;
}

} // namespace

QPixmap shellDrawing(const QString& name, const QSize& size)
{
    ensureResources();
    QSvgRenderer renderer(QStringLiteral(":/shell/%1.svg").arg(name));
    if (!renderer.isValid())
        return {};
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    renderer.render(&p);
    return pixmap;
}

QWidget* frmSteuerElemente()
{
    static QWidget* holder = nullptr;
    if (!holder) {
        holder = makeHolder();
        // Pictures must go before the window system does.
        qAddPostRoutine([] {
            // Deleting the holder deletes its labels with it; the null keeps the static pointer
            // from dangling.
            delete holder;
            holder = nullptr;
        });
    }
    return holder;
}

QLabel* steuerElement(const QString& name)
{
    return frmSteuerElemente()->findChild<QLabel*>(name, Qt::FindDirectChildrenOnly);
}

QString defaultCoverPath() { return ProgramFolder() + QStringLiteral("/Sonavi.bmp"); }

QPixmap defaultCoverPicture()
{
    QPixmap picture;
    if (QFile::exists(defaultCoverPath()) && picture.load(defaultCoverPath()))
        return picture;
    // Drawn at 200 x 200, while a loaded file keeps its own size, so callers cannot count on one
    // size.
    return shellDrawing(QStringLiteral("cover"), QSize(200, 200));
}

QPixmap logoPicture(const QSize& size) { return shellDrawing(QStringLiteral("logo"), size); }

QPixmap stripPicture(StripPicture kind)
{
    const QColor light(120, 128, 140);
    const QColor dark(52, 56, 64);
    switch (kind) {
    case StripPicture::TitleBar:
        // The 64 pixels lie along the direction in which the gradient does not change, so the
        // strip can be repeated or stretched that way without a seam.
        return gradientStrip(QSize(64, 17), true, light, dark);
    case StripPicture::SideEdge:
        return gradientStrip(QSize(7, 64), false, dark, light);
    case StripPicture::BottomEdge:
        return gradientStrip(QSize(64, 8), true, light, dark);
    case StripPicture::VolumeGroup:
        return groupPanel(QSize(twipsToPixels(1800), twipsToPixels(465)));
    case StripPicture::FaderGroup:
        return groupPanel(QSize(twipsToPixels(1800), twipsToPixels(750)));
    }
    return {};
}

} // namespace sonavi
