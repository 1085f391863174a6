#pragma once
// Text from outside (tags, file and folder names, paths, CDDB answers, lists, settings) is shown as written. Qt
// takes text that looks like markup for rich text and loads each <img src> of it from the disk on the window's
// thread (a tag <img src="/dev/zero"> stops the program). Labels are made with Qt::PlainText (placeControl does so
// for every label it makes); tooltips, a widget's or an item's, go through plainToolTip.

#include <QString>

namespace sonavi {

// A tooltip that shows text as written, whatever markup it holds: escaped where Qt would read it as rich text,
// kept as it is where Qt shows it plain anyway.
QString plainToolTip(const QString& text);
// A window title that shows text as written: Qt takes "[*]" in a title for the mark of a changed window.
QString plainWindowTitle(const QString& text);

} // namespace sonavi
