#pragma once
// A left click on a row of an item view, as the mouse gives it: pressed and let go in the middle of the row.

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QMouseEvent>

namespace sonavi::test {

inline void clickRow(QAbstractItemView& view, const QModelIndex& index)
{
    const QPoint centre = view.visualRect(index).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, centre, view.viewport()->mapToGlobal(centre), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &click);
    }
}

} // namespace sonavi::test
