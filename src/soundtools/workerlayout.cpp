/*
 * Turns a bare widget into the black worker window: one helper makes the two path boxes, and the
 * caller gets pointers to controls that the window owns as their parent.
 */
#include "soundtools/workerlayout.h"

#include "core/twips.h"

#include <QLabel>
#include <QProgressBar>

namespace sonavi {

namespace {

QLabel* pathBox(QWidget* parent, const char* name, const char* colour, const QRect& geometry)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // A path is shown letter for letter, even where it looks like rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFrameShape(QFrame::Box);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1; background: black;").arg(QLatin1String(colour)));
    label->setGeometry(geometry);
    return label;
}

} // namespace

Qt::WindowFlags workerWindowFlags()
{
    // CustomizeWindowHint drops the default title bar hints, so the title and the close button are
    // asked for by name.
    return Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint
           | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
}

WorkerControls buildWorkerWindow(QWidget* window, const QString& title)
{
    window->setWindowTitle(title);
    window->setAutoFillBackground(true);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, Qt::black);
    window->setPalette(palette);
    // The boxes start at 120 and are 6060 wide, so they end at 6180 and leave 120 twips on the
    // right too.
    window->setFixedSize(twipRect(0, 0, 6300, 2160).size());
    WorkerControls c;
    c.lblQuelldatei = pathBox(window, "lblQuelldatei", "rgb(0,255,0)", twipRect(120, 120, 6060, 600));
    c.ProgressBar1 = new QProgressBar(window);
    c.ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    c.ProgressBar1->setRange(0, 100);
    c.ProgressBar1->setValue(0);
    c.ProgressBar1->setGeometry(twipRect(120, 840, 6060, 375));
    c.lblZieldatei = pathBox(window, "lblZieldatei", "rgb(255,0,0)", twipRect(120, 1335, 6060, 600));
    return c;
}

} // namespace sonavi
