#pragma once
// The CDDB control: reads the table of contents of a drive's disc, forms its CDDB id and looks its names
// up on a CDDB server. The members keep the names their callers use; failures come back as a German
// description instead of a run-time error. The lookup runs in the background: "Close", "Open" or the
// control's end stop it, and then nothing of it arrives any more.

#include "platform/audio/cd.h"
#include "platform/cddb/cddbclient.h"

#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

namespace sonavi {

// Where the lookups go: host and e-mail are settings, the port is what the callers pass.
struct Config;

struct CddbServer {
    QString host;
    quint16 port = 8880;
    QString email;
};
// The settings "Server" and "Email" of section "CDDB".
CddbServer cddbServerSetting(const Config& settings);

// The disc a lookup is for: its id (the name of its record file) and the path of the drive it lies in.
struct CddbDisc {
    QString id;
    QString source;
};

class CdState;

class CdBase : public QObject {
    Q_OBJECT
public:
    // The drives are the state's.
    explicit CdBase(const CdState& state, QObject* parent = nullptr);
    // A disc still being read is left to its worker.
    ~CdBase() override;

    QString Server;
    quint16 Port = 8880;
    QString Email;
    QString Source; // the drive's device (or image) path
    int Timeout = 10000; // milliseconds
    void configure(const CddbServer& server, int timeoutMs);

    // "Open" reads the disc in the drive of Source, "Close" forgets it. False with the reason in error
    // when the drive cannot be found. Finding the drive (an image's sheets are read) and reading its disc run on a
    // worker while the window answers (a nested event loop): a drive spinning up, or an image on a share whose server
    // is gone, holds the worker, never the window. The wait ends without the disc at the next command, at the
    // control's end and at the program's end.
    bool Command(const QString& command, QString* error = nullptr);

    int DiscPresent() const { return toc_ ? 1 : 0; }
    // The table of contents "Open" read; nothing without a readable disc.
    const std::optional<audio::CdToc>& discToc() const { return toc_; }
    QString DiscId() const;
    // Starts the lookup and returns; QueryDone reports its end. False with the reason in error when it
    // cannot start.
    bool Query(QString* error);
    bool Querying() const { return lookup_ != nullptr; }
    int TrackCount() const { return int(album_.tracks.size()); }
    // i from 1; "" outside.
    QString TrackTitle(int i) const { return i >= 1 && i <= TrackCount() ? album_.tracks[i - 1] : QString(); }
    QString AlbumTitle() const { return album_.title; }
    QString AlbumArtist() const { return album_.artist; }

signals:
    void Status(const QString& text);
    // The names are there when ok; otherwise error says why.
    void QueryDone(bool ok, const QString& error);

private:
    void stopQuery();

    const CdState& state_;
    cddb::Lookup* lookup_ = nullptr;
    std::optional<audio::CdToc> toc_;
    quint64 commands_ = 0; // the commands given, so that a read superseded while it ran is dropped
    // The wait for the disc being read; shared with the wait itself, which this control may not outlive.
    std::shared_ptr<QPointer<QEventLoop>> opening_ = std::make_shared<QPointer<QEventLoop>>();
    cddb::Album album_;
};

} // namespace sonavi
