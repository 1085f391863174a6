#include "app/wiring.h"

#include "app/Form1.h"
#include "archive/archivepane.h"
#include "shell/MenuControls.h"
#include "tageditor/tageditoropen.h"

#include <QAction>
#include <QMouseEvent>

namespace sonavi {

namespace {

// A left click on the archive's editor icon opens the editor as the menu item does.
class TagEditorIconClick : public QObject {
public:
    TagEditorIconClick(QObject* parent, QAction* item) : QObject(parent), item_(item) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && item_->isEnabled()) {
            item_->trigger();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAction* item_;
};

} // namespace

void wireTagEditor(Form1& form)
{
    MenuControls& menus = *form.menuControls();
    QObject::connect(menus.TitelBearbeiten, &QAction::triggered, &form, [&form] {
        if (form.archivePane())
            TitelBearbeiten_Click(*form.archivePane(), form.deckSet(), &form);
    });
    menus.markBuilt(menus.TitelBearbeiten);
    if (QWidget* icon = form.findChild<QWidget*>(QStringLiteral("imgMenue(3)")))
        icon->installEventFilter(new TagEditorIconClick(icon, menus.TitelBearbeiten));
}

} // namespace sonavi
