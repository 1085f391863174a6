/*
 * Keeps the current cover, shows it in the label and in an enlarged window, and copies or saves
 * it. picture_ is the shared state: show() replaces it, updates the label and emits
 * pictureChanged, while the callers pass it on to the window. The cover comes from the tags, with
 * the default picture as the fallback. For saving, the name is completed first, then the picture
 * is encoded in memory, and only finished bytes go to the file.
 */
#include "shell/coverpicture.h"

#include "core/config.h"
#include "core/plaintext.h"
#include "core/seams.h"
#include "core/waitcursor.h"
#include "core/filewrites.h"
#include "shell/frmBild.h"
#include "look/pictures.h"
#include "tags/TagAccess.h"
#include "tags/clsAudioGenie.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace sonavi {

namespace {

// The longest file name the proposal makes, well inside what file systems take with the extension.
constexpr int kCoverNameLength = 120;

// Control characters and DEL count as reserved along with the separators and wildcards.
bool reservedInFileName(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7f || QStringLiteral("/\\<>:\"|?*").contains(c);
}

} // namespace

// Missing bytes and bytes that do not decode both give nullopt, so a caller needs a single test
// before it falls back.
std::optional<QPixmap> tagCoverPicture(clsAudioGenie& tags, qint16 index)
{
    const QByteArray bytes = tags.ID3V2GetPictureArray(index);
    QPixmap picture;
    if (bytes.isEmpty() || !picture.loadFromData(bytes) || picture.isNull())
        return std::nullopt;
    return picture;
}

QString coverSaveFolder(const QString& dataFolder) { return dataFolder + QStringLiteral("/Bilder/"); }

// "AC/DC" becomes "AC_DC.jpg", and "..AC/DC" becomes "_AC_DC.jpg" because the pair of dots turns
// into one underscore.
QString proposedCoverFileName(const QString& artist)
{
    QString name;
    for (const QChar c : artist)
        name += reservedInFileName(c) ? QChar(u'_') : c;
    name.replace(QStringLiteral(".."), QStringLiteral("_"));
    // Trimming comes before the test for a leading dot, since blanks in front could hide one: "
    // .x" ends as "_x.jpg".
    name = name.trimmed().left(kCoverNameLength);
    // A leading dot would hide the file.
    while (name.startsWith(u'.'))
        name[0] = u'_';
    // An empty name stays empty instead of becoming a bare ".jpg"; the save dialog then gets only
    // the folder.
    return name.isEmpty() ? QString() : name + QStringLiteral(".jpg");
}

namespace {

// The format a picture file of this name is written in; empty where the name names none that can be written.
QByteArray coverFormat(const QString& path)
{
    QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    // Both spellings are brought to "jpeg", the one that coverFileBytes compares with.
    if (format == "jpg")
        format = "jpeg";
    return QImageWriter::supportedImageFormats().contains(format) ? format : QByteArray();
}

} // namespace

QString coverFilePath(const QString& path)
{
    // The suffix is what follows the last dot, so "Mr. Big" has " big", which is no picture
    // format, and becomes "Mr. Big.jpg". A name with a writable suffix stays as it is.
    return coverFormat(path).isEmpty() ? path + QStringLiteral(".jpg") : path;
}

QByteArray coverFileBytes(const QImage& picture, const QString& path)
{
    if (picture.isNull())
        return {};
    // The format is taken from the completed name, so the bytes match the file that writeCoverFile
    // puts in place.
    const QByteArray format = coverFormat(coverFilePath(path));
    QImage image = picture;
    // JPEG has no transparency: transparent parts come out white, as the cover shows them.
    if (format == "jpeg" && image.hasAlphaChannel()) {
        QImage opaque(image.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
        painter.end();
        image = opaque;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QImageWriter writer(&buffer, format);
    if (format == "jpeg")
        writer.setQuality(90);
    // A failed encoding gives empty bytes, never a partly written picture; writeCoverFile takes
    // them as the sign to leave the disk alone.
    return writer.write(image) ? bytes : QByteArray();
}

bool writeCoverFile(const QImage& picture, const QString& path)
{
    // Made whole first and put in place in one rename: a full disk keeps an earlier file of that name as it was.
    const QByteArray bytes = coverFileBytes(picture, path);
    if (bytes.isEmpty())
        return false;
    writeWholeFileBeside(coverFilePath(path), bytes);
    return true;
}

CoverPicture::CoverPicture(const Config& settings, QLabel* imgV2, QWidget* mainWindow)
    : QObject(mainWindow), imgV2_(imgV2), settings_(settings), mainWindow_(mainWindow)
{
    // The label may be null; the cover is then kept in picture_ alone. A label that already has a
    // pixmap supplies the first picture.
    if (imgV2_) {
        picture_ = imgV2_->pixmap();
        imgV2_->setCursor(Qt::PointingHandCursor);
        imgV2_->installEventFilter(this);
    }
    if (picture_.isNull())
        picture_ = defaultCoverPicture();
}

void CoverPicture::setCaption(const QString& caption)
{
    // Kept even without a window: loadBild takes the title from it later, and BildSpeichern_Click
    // the proposed file name.
    caption_ = caption;
    if (frmBild* window = bild_.get())
        window->setWindowTitle(plainWindowTitle(caption_));
}

void CoverPicture::updatePictures(int deck)
{
    // The deck is remembered whether or not its title has a cover, because dropCoverOf compares
    // with it.
    deck_ = deck;
    // A title without a readable first picture gets the default one; otherwise the previous
    // title's cover would stay on show.
    if (!ID3V2SetPictureWithArray(1)) {
        show(defaultCoverPicture());
        loadBild()->showPicture(picture_);
    }
}

bool CoverPicture::dropCoverOf(int deck)
{
    // 0 means that no deck owns the cover. With deck_ at 2, a call for deck 1 changes nothing, and
    // a second call for deck 2 returns false because the first has reset deck_.
    if (deck == 0 || deck != deck_)
        return false;
    deck_ = 0;
    setCaption(QString());
    show(defaultCoverPicture());
    if (frmBild* window = bild_.get())
        window->showPicture(picture_);
    return true;
}

bool CoverPicture::ID3V2SetPictureWithArray(qint16 index)
{
    const std::shared_ptr<clsAudioGenie> tags = TagAccess();
    const std::optional<QPixmap> picture = tags ? tagCoverPicture(*tags, index) : std::nullopt;
    // On failure picture_ and the label are untouched; the choice of a substitute is left to the
    // caller.
    if (!picture)
        return false;
    show(*picture);
    loadBild()->showPicture(picture_);
    return true;
}

void CoverPicture::enlarge()
{
    frmBild* window = loadBild();
    window->showPicture(picture_);
    window->show();
    window->raise();
}

void CoverPicture::BildKopieren_Click()
{
    WaitCursor hourglass;
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setPixmap(picture_);
    }
}

void CoverPicture::BildSpeichern_Click()
{
    const QString folder = coverSaveFolder(settings_.DataFolder);
    // The folder is made before the dialog opens, as the proposed path lies in it.
    QDir().mkpath(folder);
    const QString chosen = seams().dialogs->saveFileName(mainWindow_, QStringLiteral("Bild speichern"),
                                                         folder + proposedCoverFileName(caption_),
                                                         QStringLiteral("Bilddatei (jpg) (*.jpg)"),
                                                         QStringLiteral("jpg"));
    if (chosen.isEmpty())
        return;
    // The dialog asked about the name it returned; a name the writer completes ("Mr. Big") was not asked about.
    const QString path = coverFilePath(chosen);
    // Only a completed name that meets an existing file is asked about here, with No as the
    // default; any answer but Yes ends the command with nothing written.
    if (path != chosen && QFileInfo::exists(path) &&
        seams().dialogs->messageBox(mainWindow_, QMessageBox::Question, QStringLiteral("Bild speichern"),
                                    QStringLiteral("Die Datei \"%1\" gibt es schon.\nSoll sie ersetzt werden?")
                                        .arg(QDir::toNativeSeparators(path)),
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    writeCoverFile(picture_.toImage(), path);
}

frmBild* CoverPicture::bildWindow() const { return bild_.get(); }

void CoverPicture::showInBildWindow(const QPixmap& picture)
{
    // Changes an existing window only: picture_ and the label keep the current cover, so copying
    // and saving still use that one.
    if (frmBild* window = bild_.get(); window && !picture.isNull())
        window->showPicture(picture);
}

void CoverPicture::closeBildWindow()
{
    bild_.close();
}

bool CoverPicture::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imgV2_) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // The popup is asked for on the press, but enlarging waits for the release and needs
            // the pointer still inside the label, so dragging off it cancels the click.
            if (mouse->button() == Qt::RightButton) {
                emit popupAsked(mouse->globalPosition().toPoint());
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && imgV2_->rect().contains(mouse->position().toPoint())) {
                enlarge();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void CoverPicture::show(const QPixmap& picture)
{
    // Set before the signal goes out, so that a receiver that asks for the current cover meets the
    // new one.
    picture_ = picture;
    if (imgV2_)
        imgV2_->setPixmap(picture_);
    emit pictureChanged(picture_);
}

frmBild* CoverPicture::loadBild()
{
    return bild_.ensure([this] {
        auto* window = new frmBild(mainWindow_);
        // setCaption reaches only a window that exists at that moment, so a new one has to take
        // over the stored caption here.
        window->setWindowTitle(plainWindowTitle(caption_));
        return window;
    });
}

} // namespace sonavi
