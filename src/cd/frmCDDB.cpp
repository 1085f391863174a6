/*
 * Looks up one disc's names on a CDDB server and shows them for the user to accept. Control passes
 * along a chain of events: the constructor queues the opening of the disc, a successful opening
 * starts Timer1, its tick checks the internet connection and starts the query, and CdBase1 answers
 * through CdBase1_Status and CdBase1_QueryDone. Accepting turns the shown entries into title and
 * artist rows for the caller noted at construction. The wait cursor in wait_ spans the query, from
 * its start to its answer or to the closing of the window.
 */
#include "cd/frmCDDB.h"

#include "cd/cdarchiv.h"
#include "cd/internetcheck.h"
#include "core/config.h"
#include "core/placecontrol.h"
#include "core/seams.h"
#include "core/twips.h"
#include "core/utilities.h"
#include "core/waitcursor.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QPointer>
#include <QTimer>

namespace sonavi {

namespace {

// The spaces belong to the separator: "A/B" does not contain it and stays in one piece.
const QString kSeparator = QStringLiteral(" / ");

QLineEdit* textBox(QWidget* parent, const QString& name, double top)
{
    auto* box = placeControl<QLineEdit>(parent, name, 1000, top, 4800, 315);
    // Album and artist stay editable, so the user can correct them before they are handed over;
    // Command2_Click reads the boxes, not CdBase1.
    box->setReadOnly(name == QLatin1String("txtStatus"));
    return box;
}

void label(QWidget* parent, const QString& name, const QString& text, double top)
{
    placeControl<QLabel>(parent, name, 120, top, 850, 285)->setText(text);
}

} // namespace

QList<CdTrackRow> cddbTrackRows(const QStringList& entries, const QString& albumArtist)
{
    // The first entry alone decides for the whole disc. If it has no separator, a later "Rock /
    // Pop" stays a full title with the album's artist.
    const bool sampler = !entries.isEmpty() && entries.first().contains(kSeparator);
    QList<CdTrackRow> rows;
    for (const QString& entry : entries) {
        // The first separator splits: "A / B / C" gives artist "A" and title "B / C".
        const int j = entry.indexOf(kSeparator);
        if (sampler && j >= 0)
            rows.append({entry.mid(j + kSeparator.size()).trimmed(), entry.left(j).trimmed()});
        else
            rows.append({entry, albumArtist});
    }
    return rows;
}

frmCDDB* frmCDDB::showWindow(CdState& state, const Config& settings, const CddbServer& server,
                             const CddbDisc& disc, QWidget* parent)
{
    auto* window = new frmCDDB(state, settings, server, disc, parent);
    window->show();
    return window;
}

frmCDDB::frmCDDB(CdState& state, const Config& settings, const CddbServer& server, const CddbDisc& disc,
                 QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      state_(state),
      settings_(settings),
      caller_(state.CddbCaller()),
      disc_(disc)
{
    setObjectName(QStringLiteral("frmCDDB"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Verbinden mit CDDB"));
    setFixedSize(twipRect(0, 0, 6000, 5200).size());
    setStyleSheet(QStringLiteral("QDialog { background: black; }"
                                 "QLineEdit, QListView { background: black; color: #00FF00; }"
                                 "QLabel { color: #80C0FF; }"));

    CdBase1 = new CdBase(state_, this);
    CdBase1->setObjectName(QStringLiteral("CdBase1"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    label(this, QStringLiteral("Label4"), QStringLiteral("Status:"), 150);
    txtStatus = textBox(this, QStringLiteral("txtStatus"), 120);
    txtStatus->setText(QStringLiteral("Verbinden mit CDDB, bitte warten..."));
    label(this, QStringLiteral("Label1"), QStringLiteral("Album:"), 570);
    txtTitle = textBox(this, QStringLiteral("txtTitle"), 540);
    label(this, QStringLiteral("Label2"), QStringLiteral("Artist:"), 990);
    txtArtist = textBox(this, QStringLiteral("txtArtist"), 960);
    label(this, QStringLiteral("Label3"), QStringLiteral("Titel:"), 1410);
    lstTracks = placeControl<QListView>(this, QStringLiteral("lstTracks"), 1000, 1380, 4800, 2900);
    lstTracks->setModel(&tracks);
    lstTracks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Command1 = placeControl<QPushButton>(this, QStringLiteral("Command1"), 120, 4450, 800, 450);
    // Never shown to the user: Timer1_Timer calls its handler directly.
    Command1->hide();
    Command2 = placeControl<QPushButton>(this, QStringLiteral("Command2"), 2000, 4450, 2200, 450);
    Command2->setText(QStringLiteral("       Übernehmen"));
    Command2->setToolTip(QStringLiteral(" Übernehmen"));

    connect(Timer1, &QTimer::timeout, this, &frmCDDB::Timer1_Timer);
    connect(Command1, &QPushButton::clicked, this, &frmCDDB::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmCDDB::Command2_Click);
    connect(CdBase1, &CdBase::Status, this, &frmCDDB::CdBase1_Status);
    connect(CdBase1, &CdBase::QueryDone, this, &frmCDDB::CdBase1_QueryDone);

    // The control needs no file of its own here: loading goes straight to opening the disc, as soon as the window
    // is there. The disc is read while the window answers, so the window (or the one it belongs to) may go
    // meanwhile.
    CdBase1->configure(server, 20000);
    // The drive must be set before "Open" is sent, so that the disc's own drive is opened.
    CdBase1->Source = disc_.source;
    opening_ = true;
    QTimer::singleShot(0, this, [this] {
        // Events run during "Open", so this window can be deleted inside the call. After it, no
        // member may be touched until self is checked.
        const QPointer<frmCDDB> self(this);
        const bool open = CdBase1->Command(QStringLiteral("Open"));
        if (!self)
            return;
        opening_ = false;
        // A failed opening leaves the timer off, and no lookup follows.
        if (open)
            Timer1->start();
    });
}

void frmCDDB::closeEvent(QCloseEvent* event)
{
    CdBase1->Command(QStringLiteral("Close"));
    // After "Close" no CdBase1_QueryDone comes that would take the wait cursor down, so it is done
    // here.
    wait_.reset();
    state_.setCddbCaller(0);
    QDialog::closeEvent(event);
}

void frmCDDB::Timer1_Timer()
{
    // QTimer repeats by itself. Without the stop the step would run again every second, even while
    // the message below is open.
    Timer1->stop();
    if (!internetConnected()) {
        seams().dialogs->messageBox(
            this, QMessageBox::Information, windowTitle(),
            QStringLiteral("Es besteht z.Zt. keine Internetverbindung. Die CDDB kann nicht gestartet werden\n"
                           "Wenn Sie CDDB nutzen wollen stellen Sie bitte eine Internetverbindung her."),
            QMessageBox::Ok, QMessageBox::Ok);
        close();
        return;
    }
    txtStatus->setText(QStringLiteral("Es ist eine Internetverbindung eingerichtet."));
    Command1_Click();
}

void frmCDDB::Command1_Click()
{
    // Held in a member, not a local, because the answer arrives long after this method has
    // returned.
    wait_.emplace();
    tracks.setStringList({});
    // Both refusals below go through CdBase1_QueryDone, so the cursor is reset and the message
    // shown just as for a lookup that fails later.
    QString error;
    // Names of another disc must not be filed under this one.
    if (CdBase1->DiscPresent() && CdBase1->DiscId() != disc_.id)
        CdBase1_QueryDone(false, QStringLiteral("Im Laufwerk liegt eine andere CD."));
    else if (!CdBase1->Query(&error))
        CdBase1_QueryDone(false, error);
}

// Comes only while the disc is open: "Close" stops the lookup before it can report.
void frmCDDB::CdBase1_QueryDone(bool ok, const QString& error)
{
    // Reset first, so that the message box does not appear under a wait cursor.
    wait_.reset();
    if (!ok) {
        seams().dialogs->messageBox(this, QMessageBox::Warning, windowTitle(), error, QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    QStringList titles;
    // CdBase1 counts tracks from 1 and the list from 0: track 1 becomes entry 0, which is the
    // order the receivers of the rows rely on.
    for (int i = 1; i <= CdBase1->TrackCount(); ++i)
        titles << CdBase1->TrackTitle(i);
    tracks.setStringList(titles);
    setTextFromStart(txtTitle, CdBase1->AlbumTitle());
    setTextFromStart(txtArtist, CdBase1->AlbumArtist());
}

void frmCDDB::CdBase1_Status(const QString& text)
{
    // Status texts are shown as they come, except "Timeout", which becomes "Fehler!", and those
    // that begin with "230", which become "Fertig".
    txtStatus->setText(text);
    if (text == QLatin1String("Timeout"))
        txtStatus->setText(QStringLiteral("Fehler!"));
    if (text.startsWith(QLatin1String("230"))) {
        txtStatus->setText(QStringLiteral("Fertig"));
        Command2->setEnabled(true);
    }
}

void frmCDDB::Command2_Click()
{
    WaitCursor wait;
    // Ends a lookup still running, so that no answer can change the list while the names are
    // handed over.
    CdBase1->Command(QStringLiteral("Close"));
    // The artist box supplies the artist for entries that carry none of their own, including any
    // correction typed there.
    const QList<CdTrackRow> rows = cddbTrackRows(tracks.stringList(), txtArtist->text());
    if (caller_ == 1) {
        if (!writeCdArchiv(settings_.DataFolder, disc_.id, rows))
            seams().dialogs->messageBox(this, QMessageBox::Warning, windowTitle(),
                                        QStringLiteral("Die Titel der CD konnten nicht gespeichert werden."),
                                        QMessageBox::Ok, QMessageBox::Ok);
        // Player 2's rows only while it still shows the disc; never over its own playlist.
        if (state_.AudioCdMode() && state_.AudioCdDiscId() == disc_.id)
            for (int n = 1; n <= rows.size(); ++n)
                state_.setTrack(n, rows[n - 1]);
    } else if (caller_ == 2) {
        // The id goes along because the ripper may show another disc by now; its takeCddbNames
        // drops names whose id differs.
        emit namesForRipper({disc_.id, txtTitle->text(), rows});
    }
    close();
}

} // namespace sonavi
