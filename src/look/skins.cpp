/*
 * Holds the colour schemes and dresses the main window's controls in one of them. SkinAnwenden
 * finds the scheme by name, fetches its tile and deck picture from the shared picture holder and
 * puts them on the controls; then it reads one text colour back from the first playlist and
 * spreads it to the others. That order matters, because the colour read is the one just set. The
 * holder in turn is built from colourSchemes, which itself asks for no pictures, so the two do not
 * call each other in a circle.
 */
#include "look/skins.h"

#include "core/utilities.h"
#include "look/pictures.h"

#include <QAbstractItemView>
#include <QLabel>

namespace sonavi {

namespace {

void setBackgroundPicture(QWidget* target, const QPixmap& picture)
{
    if (!target || picture.isNull())
        return;
    QPalette palette = target->palette();
    // Item views fill their area with Base and plain widgets with Window, so both roles carry the
    // picture.
    palette.setBrush(QPalette::Base, QBrush(picture));
    palette.setBrush(QPalette::Window, QBrush(picture));
    target->setPalette(palette);
    target->setAutoFillBackground(true);
}

void setBaseColour(QWidget* target, const QColor& colour)
{
    if (!target)
        return;
    QPalette palette = target->palette();
    palette.setColor(QPalette::Base, colour);
    target->setPalette(palette);
}

// A deck display sizes itself to its picture.
void setDeckPicture(QWidget* display, const QPixmap& picture)
{
    if (!display || picture.isNull())
        return;
    if (auto* label = qobject_cast<QLabel*>(display)) {
        label->setPixmap(picture);
    } else {
        QPalette palette = display->palette();
        palette.setBrush(QPalette::Window, QBrush(picture));
        display->setPalette(palette);
        display->setAutoFillBackground(true);
    }
    display->resize(picture.size());
}

} // namespace

const QList<ColourScheme>& colourSchemes()
{
    // The list is constant and static, so the pointers into it that colourScheme hands out stay
    // valid.
    static const QList<ColourScheme> schemes {
        {QStringLiteral("Dark Blue"), QStringLiteral("PicDarkBlue"), QColor(255, 128, 0), QColor(0, 0, 0), 1920, 1920},
        {QStringLiteral("Light Blue"), QStringLiteral("PicLightBlue"), QColor(235, 235, 235), QColor(28, 61, 125), 1545,
         1500},
        {QStringLiteral("Light Green"), QStringLiteral("PicLightGreen"), QColor(28, 28, 28), QColor(220, 227, 193), 3000,
         1500},
        {QStringLiteral("Grey"), QStringLiteral("PicGrey"), QColor(214, 214, 214), QColor(83, 83, 83), 3000, 1500},
        {QStringLiteral("Light Grey"), QStringLiteral("PicLightGrey"), QColor(58, 58, 58), QColor(221, 221, 221), 3000,
         1500},
    };
    return schemes;
}

const ColourScheme* colourScheme(const QString& name)
{
    for (const ColourScheme& scheme : colourSchemes())
        if (scheme.name == name)
            return &scheme;
    return nullptr;
}

QLabel* schemeTile(const QString& name)
{
    const ColourScheme* scheme = colourScheme(name);
    return scheme ? steuerElement(scheme->pictures + QStringLiteral("(0)")) : nullptr;
}

QLabel* schemeDeckPicture(const QString& name)
{
    const ColourScheme* scheme = colourScheme(name);
    return scheme ? steuerElement(scheme->pictures + QStringLiteral("(1)")) : nullptr;
}

// control must not be null here, unlike in setTextColour. Item views draw their entries with the
// Text role; other controls are read by WindowText.
QColor textColour(const QWidget* control)
{
    if (qobject_cast<const QAbstractItemView*>(control))
        return control->palette().color(QPalette::Text);
    return control->palette().color(QPalette::WindowText);
}

void setTextColour(QWidget* control, const QColor& colour)
{
    if (!control)
        return;
    QPalette palette = control->palette();
    // Both roles are set, so textColour reads the same colour back whichever kind of control it is
    // given.
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    control->setPalette(palette);
}

void SkinAnwenden(const SkinControls& controls, const QString& skinName)
{
    QWidget* list1 = controls.List[1];
    const ColourScheme* scheme = colourScheme(skinName);
    if (scheme) {
        QLabel* tile = schemeTile(scheme->name);
        const QLabel* deck = schemeDeckPicture(scheme->name);
        const QPixmap tilePicture = tile ? tile->pixmap() : QPixmap();
        setBackgroundPicture(list1, tilePicture);
        setBackgroundPicture(controls.List[2], tilePicture);
        setTextColour(list1, scheme->text);
        BildKacheln(tile, controls.Picture2[1]);
        BildKacheln(tile, controls.Picture2[2]);
        const QPixmap deckPicture = deck ? deck->pixmap() : QPixmap();
        setDeckPicture(controls.Picture3, deckPicture);
        setDeckPicture(controls.Picture4, deckPicture);
        setBaseColour(controls.DataGrid2, scheme->background);
    }
    // Without the playlist the scheme's own text colour is the one to spread.
    QColor colour;
    // With an unknown name the playlist keeps its colour, and that colour is still spread to the
    // rest. With neither playlist nor scheme the colour stays invalid and nothing is changed.
    if (list1)
        colour = textColour(list1);
    else if (scheme)
        colour = scheme->text;
    if (!colour.isValid())
        return;
    setTextColour(controls.List[2], colour);
    for (QWidget* label : controls.labels)
        setTextColour(label, colour);
    setTextColour(controls.DataGrid2, colour);
}

} // namespace sonavi
