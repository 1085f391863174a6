/*
 * Puts a window around a Recorder, passing clicks on to it and showing what it reports. Control
 * flows down through direct calls and comes back in two ways: signals switch captions and buttons
 * when a recording starts, fails or finishes, and two timers poll the level, the running time and
 * the preview progress. The flags previewPlaying_, saveWaiting_ and saving_ hold what the window
 * itself must remember between these events. The recorder must be loaded before its inputs are
 * read, and a save must find the recorder idle, so a save asked for earlier waits for the finished
 * signal.
 */
#include "soundtools/frmRecTest.h"

#include "core/besidework.h"
#include "core/config.h"
#include "core/seams.h"
#include "soundtools/recorder.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

namespace sonavi {

// A level of 60 lights half the box, and 120 or more fills it. The picture is repainted only when
// the lit share changes, which matters because the meter timer calls this on every tick.
void RecLevelPicture::setLevel(int level)
{
    const double lit = level < 0 ? 0.0 : std::min(1.0, level / 120.0);
    if (lit == lit_)
        return;
    lit_ = lit;
    update();
}

void RecLevelPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(64, 64, 64));
    // At 120 pixels height and a lit share of 0.5, h is 60 and the green box covers y 60 to the
    // bottom edge.
    const int h = int(height() * lit_);
    painter.fillRect(QRect(0, height() - h, width(), h), Qt::green);
}

namespace frmrectest {
QLabel* whiteLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("color: white;"));
    return label;
}

QPushButton* button(const QString& name, const QString& caption, const QString& tip, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    return b;
}
} // namespace frmrectest

frmRecTest* frmRecTest::open(QWidget* parent, const Config& settings, const QString& recordingFile,
                             RecorderDevices devices)
{
    auto* window = new frmRecTest(parent, settings, recordingFile, std::move(devices));
    if (!window->recorder_->load()) {
        // The window goes before the message appears, so the message takes the caller's parent and
        // not the window.
        delete window;
        Error_(parent, QStringLiteral("Can't initialize device"));
        return nullptr;
    }
    window->cmbInput->addItems(window->recorder_->inputNames());
    {
        // chooseInput is connected to activated, which Qt emits for the user's choices only, so
        // showing the current input here does not choose it again.
        const QSignalBlocker block(window->cmbInput);
        window->cmbInput->setCurrentIndex(window->recorder_->inputIndex());
    }
    // A new slider stands at 0, so this change fires valueChanged and hands 100 to the recorder's
    // setLevel. It works only because the constructor has already made the connections.
    window->sldInputLevel->setValue(100);
    window->Label4->setText(QStringLiteral("100"));
    return window;
}

frmRecTest::frmRecTest(QWidget* parent, const Config& settings, const QString& recordingFile, RecorderDevices devices)
    : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      settings_(settings),
      recorder_(std::make_unique<Recorder>(
          recordingFile.isEmpty() ? settings.DataFolder + QStringLiteral("/temp.mp3") : recordingFile, nullptr,
          std::move(devices)))
{
    using namespace frmrectest;
    setObjectName(QStringLiteral("frmRecTest"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Sonavi - Rekorder"));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    cmbInput = new QComboBox(this);
    cmbInput->setObjectName(QStringLiteral("cmbInput"));
    cmbInput->setMinimumWidth(180);
    sldInputLevel = new QSlider(Qt::Horizontal, this);
    sldInputLevel->setObjectName(QStringLiteral("sldInputLevel"));
    sldInputLevel->setRange(0, 100);
    sldInputLevel->setSingleStep(1);
    sldInputLevel->setPageStep(5);
    Label4 = whiteLabel(QString(), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    // The window's size is fixed while this label is still empty, so room for its widest text is
    // reserved here.
    Label4->setMinimumWidth(Label4->fontMetrics().horizontalAdvance(QStringLiteral("100")) + 4);

    btnRecord = button(QStringLiteral("btnRecord"), QStringLiteral("Aufnahme"), QStringLiteral("Aufnahme"), this);
    btnPlay = button(QStringLiteral("btnPlay"), QStringLiteral("Wiedergabe"), QStringLiteral("Wiedergabe"), this);
    Command1 = button(QStringLiteral("Command1"), QStringLiteral("Speichern"), QStringLiteral("Aufnahme speichern"), this);
    txtVR = new QLineEdit(QStringLiteral("00:00"), this);
    txtVR->setObjectName(QStringLiteral("txtVR"));
    txtVR->setReadOnly(true);
    txtVR->setAlignment(Qt::AlignCenter);
    txtVR->setStyleSheet(QStringLiteral("color: #00ff00; background: black; font-size: 16pt;"));
    Slider1 = new QProgressBar(this);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    Slider1->setRange(0, 100);
    Slider1->setTextVisible(false);
    // The progress bar and the time field take turns in the same place; UpdateRecDisplay shows one
    // and hides the other. The window starts with the time.
    Slider1->hide();
    for (int i = 0; i < 2; ++i) {
        picVUMeter[size_t(i)] = new RecLevelPicture(this);
        picVUMeter[size_t(i)]->setObjectName(QStringLiteral("picVUMeter(%1)").arg(i));
        picVUMeter[size_t(i)]->setFixedSize(14, 120);
    }

    auto* controls = new QGridLayout;
    controls->addWidget(whiteLabel(QStringLiteral("Aufnahme Quelle:"), this), 0, 0);
    controls->addWidget(cmbInput, 0, 1, 1, 2);
    controls->addWidget(whiteLabel(QStringLiteral("Aufnahme Pegel:"), this), 1, 0);
    controls->addWidget(sldInputLevel, 1, 1);
    controls->addWidget(Label4, 1, 2);
    auto* display = new QVBoxLayout;
    display->addWidget(txtVR);
    display->addWidget(Slider1);
    controls->addLayout(display, 2, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnRecord);
    buttons->addWidget(btnPlay);
    buttons->addWidget(Command1);
    controls->addLayout(buttons, 3, 0, 1, 3);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(picVUMeter[0]);
    layout->addWidget(picVUMeter[1]);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(50);
    tmrRecTest = new QTimer(this);
    tmrRecTest->setObjectName(QStringLiteral("tmrRecTest"));
    tmrRecTest->setInterval(100);

    connect(cmbInput, &QComboBox::activated, recorder_.get(), &Recorder::chooseInput);
    // This also runs when code moves the slider, as open and btnRecord_Click do, and so the label
    // and the recorder's level follow there too. Setting the value the slider already has emits
    // nothing.
    connect(sldInputLevel, &QSlider::valueChanged, this, [this](int value) {
        Label4->setText(QString::number(value));
        recorder_->setLevel(value);
    });
    connect(btnRecord, &QPushButton::clicked, this, &frmRecTest::btnRecord_Click);
    connect(btnPlay, &QPushButton::clicked, this, &frmRecTest::btnPlay_Click);
    connect(Command1, &QPushButton::clicked, this, &frmRecTest::cmdSaveRecording_Click);
    connect(Timer1, &QTimer::timeout, this, &frmRecTest::Timer1_Timer);
    connect(tmrRecTest, &QTimer::timeout, this, &frmRecTest::UpdateRecDisplay);

    Recorder& r = *recorder_;
    // Takes back what finished has enabled: without a preview there is nothing to hear or save
    // until a recording succeeds.
    connect(&r, &Recorder::previewReleased, this, [this] {
        btnPlay->setEnabled(false);
        Command1->setEnabled(false);
    });
    // The record button now serves to stop; finished gives it its old caption back.
    connect(&r, &Recorder::recordingStarted, this, [this] {
        tmrRecTest->start();
        btnRecord->setText(QStringLiteral("Stop"));
    });
    connect(&r, &Recorder::startFailed, this, [this](const QString& text) {
        seams().dialogs->messageBox(this, QMessageBox::Critical, QStringLiteral("Recording..."), text, QMessageBox::Ok,
                                    QMessageBox::Ok);
    });
    connect(&r, &Recorder::encoderFailed, this,
            [this](const QString& text, int exitCode) { Error_(this, text, QString::number(exitCode)); });
    connect(&r, &Recorder::recordingFinished, this, &frmRecTest::finished);
    // The meter runs from the start, so the input level can be seen before a recording. The
    // display timer starts only with a recording or a preview.
    Timer1->start();
    adjustSize();
    // The size is frozen only after adjustSize has fitted the window to its finished layout.
    setFixedSize(size());
}

frmRecTest::~frmRecTest() = default;

void frmRecTest::Error_(QWidget* parent, const QString& message, const QString& code)
{
    seams().dialogs->messageBox(parent, QMessageBox::Warning, QStringLiteral("Error"),
                                message + QStringLiteral("\n\nError Code : ") + code, QMessageBox::Ok,
                                QMessageBox::Ok);
}

// One handler serves both captions of the button: record() is called for "Aufnahme" and for "Stop"
// alike, and the recorder's state decides what it means. That state is read back only after the
// call, because the call may change it.
void frmRecTest::btnRecord_Click()
{
    showPreviewPlaying(false);
    recorder_->record(cmbInput->currentIndex());
    if (const std::optional<int> level = recorder_->inputLevel())
        sldInputLevel->setValue(*level);
    // While lame finishes the file, a new recording waits.
    btnRecord->setEnabled(recorder_->state() != Recorder::State::Finishing);
}

// lame has ended: a whole take can be heard and saved; after a failed one there is nothing to play or save until a
// recording succeeds.
void frmRecTest::finished(bool ok)
{
    btnRecord->setText(QStringLiteral("Aufnahme"));
    btnRecord->setEnabled(true);
    btnPlay->setEnabled(ok);
    // This must come before the waiting save below, since save() notes whether this button is
    // enabled and restores that state after the copy. The exchange clears the wait even after a
    // failed take, so no save dialog appears after a later recording.
    Command1->setEnabled(ok);
    // A recording that lame did not finish is no file to save: its failure has been told.
    if (std::exchange(saveWaiting_, false) && ok)
        save();
}

// Works as a switch on previewPlaying_. The display timer is needed for the preview too: it moves
// the progress bar and notices the end of the sound, which sets the caption back to "Wiedergabe".
void frmRecTest::btnPlay_Click()
{
    if (previewPlaying_) {
        showPreviewPlaying(false);
        recorder_->stopPreview();
        return;
    }
    showPreviewPlaying(true);
    recorder_->playPreview();
    tmrRecTest->start();
}

// A running recording comes first and shows its time, then a preview shows its progress. With
// neither, the display keeps what it showed last, such as the length of the take just made.
void frmRecTest::UpdateRecDisplay()
{
    if (recorder_->recording()) {
        Slider1->hide();
        txtVR->show();
        txtVR->setText(recordTimeText(recorder_->seconds()));
        return;
    }
    if (!recorder_->previewStream())
        return;
    // A stream that gives no progress counts as ended: the time field returns at 00:00 and the
    // play button is reset.
    if (const std::optional<int> progress = recorder_->previewProgress()) {
        txtVR->hide();
        Slider1->show();
        Slider1->setValue(*progress);
    } else {
        Slider1->hide();
        txtVR->show();
        txtVR->setText(QStringLiteral("00:00"));
        showPreviewPlaying(false);
    }
}

// Changes only the flag and the caption. The caller has to start or stop the sound itself.
void frmRecTest::showPreviewPlaying(bool playing)
{
    previewPlaying_ = playing;
    btnPlay->setText(playing ? QStringLiteral("Stop") : QStringLiteral("Wiedergabe"));
}

void frmRecTest::Timer1_Timer()
{
    // One number carries both channels, the first in the low 16 bits and the second in the high
    // 16. For 0x003C0078 the first gets 120, a full box, and the second 60, half a box. A negative
    // value has to be caught before the split, since -1 masked with 0xFFFF would give 65535 and
    // light the box fully.
    const qint32 level = recorder_->level();
    picVUMeter[0]->setLevel(level < 0 ? -1 : level & 0xFFFF);
    picVUMeter[1]->setLevel(level < 0 ? -1 : (level >> 16) & 0xFFFF);
}

void frmRecTest::cmdSaveRecording_Click()
{
    if (saving_)
        return;
    recorder_->stopPreview();
    // During a recording or while it is being finished, the click is only noted: the recording is
    // stopped, and finished calls save() once the take is whole. The record button stays off until
    // then.
    if (recorder_->state() != Recorder::State::Idle) {
        // The copy waits for lame to finish the file.
        saveWaiting_ = true;
        recorder_->stopRecording();
        btnRecord->setEnabled(false);
        return;
    }
    save();
}

void frmRecTest::save()
{
    const QString target = seams().dialogs->saveFileName(this, QStringLiteral("Rekorder Mitschnitt als MP3-Datei speichern"),
                                                         settings_.DataFolder + QStringLiteral("/Musik/"),
                                                         QStringLiteral("MP3-Datei (mp3) (*.mp3)"),
                                                         QStringLiteral("mp3"));
    const auto saved = [this](bool copied) {
        if (!copied)
            seams().dialogs->messageBox(this, QMessageBox::Information, windowTitle(),
                                        QStringLiteral("Mittschnitt konnte nicht gespeichert werden!"),
                                        QMessageBox::Ok, QMessageBox::Ok);
    };
    // An empty name, as after a cancelled dialog, is treated like a failed copy and gives the same
    // message.
    if (target.isEmpty()) {
        saved(false);
        return;
    }
    // The copy runs beside the window. A new recording, which would rewrite the file under the copy, and a second
    // save wait for it.
    saving_ = true;
    // Remembered so that the save button returns to the state it had and is not simply switched
    // on.
    const bool couldSave = Command1->isEnabled();
    btnRecord->setEnabled(false);
    Command1->setEnabled(false);
    // The copying function holds its own copies of both paths and does not touch the window;
    // buttons and message are left to the second function, which gets the result.
    runBeside<bool>(
        *this, [source = recorder_->recordingFile(), target] { return copyRecording(source, target); },
        [this, saved, couldSave](bool copied) {
            saving_ = false;
            btnRecord->setEnabled(true);
            Command1->setEnabled(couldSave);
            saved(copied);
        },
        kNoDeadline);
}

void frmRecTest::closeEvent(QCloseEvent* event)
{
    // Stops the polling of the recorder at once, because the window deletes itself only after this
    // event has been handled.
    Timer1->stop();
    tmrRecTest->stop();
    QWidget::closeEvent(event);
}

} // namespace sonavi
