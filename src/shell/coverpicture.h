#pragma once
// The cover of the title started last: shown stretched in the main window's imgV2, enlarged in frmBild
// on a click, copied or saved from the popup MenBild. The picture is kept here; imgV2 and frmBild show it.

#include "core/openwindow.h"

#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QPointer>

#include <optional>

class QLabel;

namespace sonavi {

class clsAudioGenie;
struct Config;
class frmBild;

// The n-th ID3v2 picture of the file the tag access analysed last, decoded; none when the tag has none or
// its data is no picture.
std::optional<QPixmap> tagCoverPicture(clsAudioGenie& tags, qint16 index);

// The folder "Bilder" of the data folder, ending in "/".
QString coverSaveFolder(const QString& dataFolder);

// A file name made from an artist: no path separators, "..", control or reserved characters; ".jpg"
// appended; "" when nothing is left.
QString proposedCoverFileName(const QString& artist);

// The name a picture is written under: one without a picture extension that the program can write gets ".jpg".
QString coverFilePath(const QString& path);
// The picture encoded in the format the extension of coverFilePath(path) says; empty when it cannot be.
QByteArray coverFileBytes(const QImage& picture, const QString& path);
// Writes the picture so under coverFilePath(path), whole and beside the window (filewrites.h: an earlier file of
// that name stays as it was when the write fails, which is named there). False when it cannot be encoded.
bool writeCoverFile(const QImage& picture, const QString& path);

class CoverPicture : public QObject {
    Q_OBJECT
public:
    // imgV2 shows the cover; frmBild is placed over mainWindow.
    CoverPicture(const Config& settings, QLabel* imgV2, QWidget* mainWindow);

    const QPixmap& picture() const { return picture_; }
    // The artist of the title started last: frmBild's caption and the proposed file name.
    const QString& caption() const { return caption_; }
    void setCaption(const QString& caption);

    // The cover from the file the tag access analysed last, else the default picture. Loads frmBild (hidden)
    // and sizes it. deck: the deck whose title the cover is of (0: none).
    void updatePictures(int deck = 0);
    // A start on deck failed: the cover of the title that deck played gives way to the default picture (true); the
    // other deck's cover stays.
    bool dropCoverOf(int deck);
    // Shows the n-th tag picture; false (nothing changed) when there is none that can be decoded.
    bool ID3V2SetPictureWithArray(qint16 index);

    // The click on imgV2: frmBild shows the cover.
    void enlarge();
    // "Bild kopieren" and "Bild speichern".
    void BildKopieren_Click();
    void BildSpeichern_Click();

    // The enlargement window while it is loaded, else nullptr.
    frmBild* bildWindow() const;
    void closeBildWindow();
    // The loaded enlargement window is sized to picture (the tag editor's pictures); a null picture, or
    // no window, changes nothing.
    void showInBildWindow(const QPixmap& picture);

signals:
    void pictureChanged(const QPixmap& picture);
    // The right mouse button was pressed on the cover: the popup MenBild is asked for at that place.
    void popupAsked(const QPoint& globalPosition);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show(const QPixmap& picture);
    frmBild* loadBild();

    QLabel* imgV2_;
    const Config& settings_;
    QWidget* mainWindow_;
    QPixmap picture_;
    int deck_ = 0; // the deck whose title the cover is of; 0 none
    QString caption_;
    OpenWindow<frmBild> bild_;
};

} // namespace sonavi
