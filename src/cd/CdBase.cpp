/*
 * Keeps one disc's table of contents and the names found for it. "Open" fills toc_ through a
 * worker, DiscId() and Query() work from toc_, and a successful lookup fills album_ before
 * QueryDone goes out. So "Open" has to succeed before Query(), and configure() and Source have to
 * be set before either. Commands can nest, because "Open" runs an event loop while it waits.
 */
#include "cd/CdBase.h"

#include "cd/CdState.h"
#include "core/besidework.h"
#include "core/settings.h"
#include "platform/cddb/cddbdiscid.h"

#include <QPointer>
#include <memory>

namespace sonavi {

CddbServer cddbServerSetting(const Config& settings)
{
    const auto read = [&settings](const QString& key, const QString& fallback) {
        return readSetting(settings, QStringLiteral("CDDB"), key, fallback).value_or(fallback);
    };
    CddbServer server;
    server.host = read(QStringLiteral("Server"), QStringLiteral("gnudb.gnudb.org"));
    server.email = read(QStringLiteral("Email"), QStringLiteral("sonavi@localhost"));
    return server;
}

void CdBase::configure(const CddbServer& server, int timeoutMs)
{
    Server = server.host;
    Port = server.port;
    Email = server.email;
    Timeout = timeoutMs;
}

CdBase::CdBase(const CdState& state, QObject* parent) : QObject(parent), state_(state) {}

CdBase::~CdBase()
{
    if (*opening_)
        (*opening_)->quit();
}

bool CdBase::Command(const QString& command, QString* error)
{
    if (command != QLatin1String("Close") && command != QLatin1String("Open")) {
        if (error)
            *error = QStringLiteral("Unbekannter Befehl");
        return false;
    }
    // Either ends the connection: a lookup still running is dropped, and so is a disc still being read.
    const quint64 number = ++commands_;
    // Ends the wait of an "Open" further up the stack; its number is already outdated. With "Open"
    // as 1 and a "Close" during its wait as 2, the first returns false and leaves toc_ alone.
    if (*opening_)
        (*opening_)->quit();
    stopQuery();
    toc_.reset();
    if (command == QLatin1String("Close"))
        return true;
    // Only "Open" clears the names; after "Close" they can still be read.
    album_ = {};
    struct Found {
        bool drive = false;
        std::optional<audio::CdToc> toc;
    };
    auto found = std::make_shared<Found>();
    const QPointer<CdBase> self(this);
    const std::shared_ptr<QPointer<QEventLoop>> opening = opening_;
    // The worker gets copies and the shared result, never this control, since it may still run
    // after the wait has ended.
    const bool answered = waitBeside(
        [drives = state_.driveSource(), source = Source, found] {
            for (const auto& drive : drives()) {
                if (drive->source() == source) {
                    found->drive = true;
                    found->toc = drive->toc();
                    return;
                }
            }
        },
        opening.get());
    if (!self || number != commands_)
        return false; // gone, or another command came while the disc was read
    if (answered && found->drive) {
        // A drive without a readable disc still counts as success: toc_ is then empty and
        // DiscPresent() gives 0.
        toc_ = found->toc;
        return true;
    }
    if (error)
        *error = QStringLiteral("Kein CD-Laufwerk gefunden");
    return false;
}

QString CdBase::DiscId() const { return toc_ ? cddb::discId(*toc_) : QString(); }

bool CdBase::Query(QString* error)
{
    stopQuery();
    if (!toc_) {
        if (error)
            *error = QStringLiteral("Keine CD im Laufwerk");
        return false;
    }
    cddb::LookupRequest request;
    request.host = Server;
    request.port = Port;
    request.email = Email;
    request.timeoutMs = Timeout;
    request.toc = *toc_;
    lookup_ = new cddb::Lookup(this);
    connect(lookup_, &cddb::Lookup::status, this, &CdBase::Status);
    connect(lookup_, &cddb::Lookup::finished, this, [this](const cddb::LookupResult& result) {
        // Clears lookup_ before QueryDone, so a receiver sees Querying() false and may start the
        // next lookup.
        stopQuery();
        if (result.ok)
            album_ = result.album;
        emit QueryDone(result.ok, result.error);
    });
    lookup_->start(request);
    return true;
}

void CdBase::stopQuery()
{
    if (!lookup_)
        return;
    lookup_->cancel();
    // Deleted later, because this also runs inside the lookup's own finished signal.
    lookup_->deleteLater();
    lookup_ = nullptr;
}

} // namespace sonavi
