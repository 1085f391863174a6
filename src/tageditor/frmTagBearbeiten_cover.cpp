// The tag editor's cover, web searches and tempo detection.
#include "tageditor/frmTagBearbeiten.h"

#include "core/config.h"
#include "core/seams.h"
#include "core/settings.h"
#include "core/waitcursor.h"
#include "shell/weblinks.h"
#include "tageditor/bpmdetection.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <optional>
#include <utility>

namespace sonavi {

// The cover.

void frmTagBearbeiten::updatePictures()
{
    lstImages->clear();
    // Without a first picture, both the stored cover and the label are emptied. Otherwise the
    // previous picture would stay visible and Command9_Click would still copy it.
    if (!ID3V2SetPictureWithArray(1)) {
        cover_ = {};
        imgV2->clear();
    }
}

// On failure it returns before touching cover_ or the label, so clearing them is left to the
// caller.
bool frmTagBearbeiten::ID3V2SetPictureWithArray(qint16 index)
{
    EditorCover found = tagCover(*tags_, index);
    if (found.isNull())
        return false;
    // found is empty after the move; the lines below must use cover_.
    cover_ = std::move(found);
    imgV2->setPixmap(cover_.picture);
    emit coverShown(cover_.picture);
    return true;
}

void frmTagBearbeiten::Command2_Click()
{
    const QString artist = txtInterpretV2->currentText();
    // The dialog opens at the file chosen last, then at the stored folder, and by default at
    // Bilder under the data folder.
    QString start = pictureDialogFile;
    if (start.isEmpty())
        start = readSetting(settings_, QStringLiteral("TagBearbeitung"), QStringLiteral("BildOrdner"),
                            settings_.DataFolder + QStringLiteral("/Bilder"))
                    .value_or(QString());
    const QString chosen = seams().dialogs->openFileName(this, QStringLiteral("Bild aus Datei hinzufügen"), start,
                                                         pictureDialogFilter(artist));
    if (chosen.isEmpty())
        return;
    pictureDialogFile = chosen;
    // Held in an optional so that the wait cursor can be ended early, before the error message
    // asks the user for a click.
    std::optional<WaitCursor> wait(std::in_place);
    // The old pictures go only when the new one has loaded.
    const EditorCover chosenCover = pictureFileCover(chosen);
    if (chosenCover.isNull()) {
        wait.reset();
        showMessage(QMessageBox::Warning, QString(),
                    QStringLiteral("Die Datei\n\n%1\n\nist kein lesbares Bild. Das Cover bleibt, wie es ist.")
                        .arg(QDir::toNativeSeparators(chosen)));
        return;
    }
    // The picture goes into the tag first; updatePictures then reads it back, so the window shows
    // what the tag holds.
    replaceTagPictures(*tags_, chosenCover);
    updatePictures();
}

void frmTagBearbeiten::Command10_Click()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QImage pasted = clipboard ? clipboard->image() : QImage();
    // Nothing to paste changes nothing: the tag keeps its pictures.
    if (pasted.isNull())
        return;
    const WaitCursor wait;
    const EditorCover pastedCoverPicture = pastedCover(settings_.DataFolder, pasted);
    if (pastedCoverPicture.isNull())
        return;
    replaceTagPictures(*tags_, pastedCoverPicture);
    updatePictures();
}

void frmTagBearbeiten::Command9_Click()
{
    const WaitCursor wait;
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        // The clipboard is emptied even when there is no cover to copy.
        clipboard->clear();
        if (!cover_.isNull())
            clipboard->setPixmap(cover_.picture);
    }
}

// The web searches.

void frmTagBearbeiten::webPictureSearch(PictureSearch kind)
{
    openWebTarget(pictureSearchUrl(kind, txtInterpretV2->currentText(), txtTitelV2->text(), txtAlbumV2->currentText()));
}

void frmTagBearbeiten::MyButton3_Click()
{
    openWebTarget(lyricsSearchUrl(txtInterpretV2->currentText(), txtTitelV2->text()));
}

// The tempo detection.

void frmTagBearbeiten::Slider1_Change(int index)
{
    // Moving the end slider calls this method again with index 1, which updates its label. With
    // start 85 and end 90 the gap is 5, so the end goes to 95; the second call sets 95 again,
    // which emits nothing, and the chain stops.
    lblSlider[index]->setText(QString::number(Slider1[index]->value()) + QLatin1Char('%'));
    // Only the end slider moves; past its maximum it stops there.
    if (Slider1[1]->value() - Slider1[0]->value() <= 10)
        Slider1[1]->setValue(Slider1[0]->value() + 10);
}

void frmTagBearbeiten::MyButton1_Click()
{
    // Only one detection at a time, and none in multi-file mode, where there is no single file to
    // measure.
    if (bpm_->running() || bpm_->opening() || multi_)
        return;
    showBpm(QStringLiteral("0,00"));
    // The file opens beside the window; the run starts when it has answered.
    bpm_->open(datei, [this](TempoDetection::Opened opened) {
        switch (opened) {
        case TempoDetection::Opened::NoStream:
            showMessage(QMessageBox::NoIcon, QString(), QStringLiteral("Fehler1"));
            return;
        case TempoDetection::Opened::NoDetector:
            showMessage(QMessageBox::NoIcon, QString(), QStringLiteral("Fehler2"));
            return;
        case TempoDetection::Opened::Ok:
            break;
        }
        // Locked only after a successful opening; tempoEnded unlocks them. The length used below
        // is known only once the file is open.
        MyButton1->setEnabled(false);
        MyButton2->setEnabled(false);
        const BpmStretch stretch = bpmStretch(Slider1[0]->value(), Slider1[1]->value(), bpm_->lengthSeconds());
        bpm_->start(stretch.start, stretch.end);
    });
}

void frmTagBearbeiten::tempoFound(double bpm)
{
    showBpm(bpmLabelText(bpm, QLocale()));
    tempoEnded(true);
}

void frmTagBearbeiten::tempoUnreadable()
{
    showBpm(QStringLiteral("0"));
    showMessage(QMessageBox::Warning, QString(),
                QStringLiteral("Die Datei konnte nicht gelesen werden: es wurde kein Tempo ermittelt."));
    tempoEnded(false);
}

// Both outcomes of a run end here, after the tempo text is set. Then a write or rename put off by
// deferForTempo is carried out.
void frmTagBearbeiten::tempoEnded(bool found)
{
    MyButton1->setEnabled(!multi_);
    MyButton2->setEnabled(found);
    // Cleared before the action runs, so it is not repeated and may defer anew. If both are noted,
    // only WriteTags is called.
    const int deferred = std::exchange(deferred_, 0);
    if (deferred & int(Deferred::Write))
        WriteTags();
    else if (deferred & int(Deferred::Rename))
        Command7_Click();
}

void frmTagBearbeiten::MyButton2_Click()
{
    txtBPMV2->setText(bpmFieldText(bpmShown_, QLocale()));
}

// Keeps the label and bpmShown_ the same, so MyButton2_Click takes over exactly the tempo on
// display.
void frmTagBearbeiten::showBpm(const QString& text)
{
    bpmShown_ = text;
    lblBPM->setText(text);
}

// True means the action is noted and the caller must stop; tempoEnded calls it later. Asking twice
// sets the same bit once.
bool frmTagBearbeiten::deferForTempo(Deferred action)
{
    if (!bpm_ || !bpm_->running())
        return false;
    deferred_ |= int(action);
    return true;
}

} // namespace sonavi
