/*
 * Builds the search's progress window in code and refreshes its two changing lines. The name
 * searched for is fixed at construction, while folder and count are replaced by each showProgress
 * call. The window does no searching itself; its button only rejects the dialog.
 */
#include "playlists/frmDateisuche.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace sonavi {

frmDateisuche::frmDateisuche(QWidget* parent, const QString& name)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDateisuche"));
    setWindowTitle(QStringLiteral("Datei suchen"));
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    const auto label = [this, layout](const QString& objectName, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(objectName);
        l->setTextFormat(Qt::PlainText); // names and folders come from the disk
        layout->addWidget(l);
        return l;
    };
    lblName = label(QStringLiteral("lblName"), QStringLiteral("Suche nach: ") + name);
    lblOrdner = label(QStringLiteral("lblOrdner"), QString());
    // The folder text is shortened to this label's width, so the minimum keeps room for a readable
    // part of long paths.
    lblOrdner->setMinimumWidth(420);
    lblOrdner->setTextInteractionFlags(Qt::NoTextInteraction);
    lblAnzahl = label(QStringLiteral("lblAnzahl"), QStringLiteral("Durchsuchte Ordner: 0"));
    cmdAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    cmdAbbrechen->setObjectName(QStringLiteral("cmdAbbrechen"));
    layout->addWidget(cmdAbbrechen, 0, Qt::AlignRight);
    connect(cmdAbbrechen, &QPushButton::clicked, this, &frmDateisuche::reject);
}

void frmDateisuche::showProgress(const QString& folder, int folders)
{
    // Shortened in the middle, so the start of the path and the folder's own name stay visible.
    lblOrdner->setText(fontMetrics().elidedText(folder, Qt::ElideMiddle, lblOrdner->width()));
    lblAnzahl->setText(QStringLiteral("Durchsuchte Ordner: %1").arg(folders));
}

} // namespace sonavi
