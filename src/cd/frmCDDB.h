#pragma once
// frmCDDB "Verbinden mit CDDB": looks the disc up on the CDDB server one second after it opens, shows
// album, artist and track titles, and "Übernehmen" hands the names to whoever opened it (CddbCaller as it
// stood then: another lookup window's closing cannot change it): Player 2's CD mode (its rows and the disc's
// record file) or the ripper. The window looks up the disc it was opened for, in that disc's drive, and its
// names go to that disc only: a disc read meanwhile in another drive, or by another window, changes nothing
// of it. The lookup runs while the window takes events; closing the window, or its owner's end, stops it and
// writes nothing.

#include "cd/CdBase.h"
#include "cd/CdState.h"
#include "core/waitcursor.h"

#include <QDialog>
#include <QStringListModel>
#include <optional>

class QLineEdit;
class QListView;
class QPushButton;
class QTimer;

namespace sonavi {

// The names the lookup window hands to the ripper, for the disc of id.
struct CddbNames {
    QString discId;
    QString album;
    QList<CdTrackRow> rows;
};

// Entry i of a lookup as title and artist: in the sampler layout (the first entry holds " / ") the
// entry is "artist / title"; otherwise, and for an entry without " / ", the title is the entry and the
// artist the album's.
QList<CdTrackRow> cddbTrackRows(const QStringList& entries, const QString& albumArtist);

class frmCDDB : public QDialog {
    Q_OBJECT
public:
    // The names found for disc are stored in its file in the settings' data folder.
    frmCDDB(CdState& state, const Config& settings, const CddbServer& server, const CddbDisc& disc,
            QWidget* parent = nullptr);
    // A new window, shown; it deletes itself when it closes.
    static frmCDDB* showWindow(CdState& state, const Config& settings, const CddbServer& server,
                               const CddbDisc& disc, QWidget* parent);

    CdBase* CdBase1;
    QTimer* Timer1; // the read step, once, a second after opening
    // The disc is being opened, beside the window (tests wait for it).
    bool opening() const { return opening_; }
    QLineEdit* txtStatus;
    QLineEdit* txtTitle;
    QLineEdit* txtArtist;
    QListView* lstTracks;
    QStringListModel tracks; // what lstTracks shows
    QPushButton* Command1; // hidden: the read step
    QPushButton* Command2; // "Übernehmen"

    void Timer1_Timer();
    void Command1_Click();
    void Command2_Click();
    void CdBase1_Status(const QString& text);
    void CdBase1_QueryDone(bool ok, const QString& error);

protected:
    // Unloading: the connection ends and the caller is forgotten.
    void closeEvent(QCloseEvent* event) override;

signals:
    // CddbCaller 2: the ripper takes the names.
    void namesForRipper(const sonavi::CddbNames& names);

private:
    CdState& state_;
    const Config& settings_;
    int caller_; // who opened this window
    bool opening_ = false;
    const CddbDisc disc_; // and for which disc
    std::optional<WaitCursor> wait_; // while the lookup runs
};

} // namespace sonavi
