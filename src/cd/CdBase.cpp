#include "cd/CdBase.h"

#include "core/settings.h"
#include "platform/cddb/cddbdiscid.h"

namespace sonavi {

CddbServer cddbServerSetting()
{
    CddbServer server;
    server.host = readSetting(QStringLiteral("CDDB"), QStringLiteral("Server"), QStringLiteral("gnudb.gnudb.org"))
                      .value_or(QStringLiteral("gnudb.gnudb.org"));
    server.email = readSetting(QStringLiteral("CDDB"), QStringLiteral("Email"), QStringLiteral("sonavi@localhost"))
                       .value_or(QStringLiteral("sonavi@localhost"));
    return server;
}

void CdBase::configure(const CddbServer& server, int timeoutMs)
{
    Server = server.host;
    Port = server.port;
    Email = server.email;
    Source = GetDefaultSource();
    Timeout = timeoutMs;
}

QString CdBase::GetDefaultSource() const
{
    const audio::CdDriveList drives = audio::cdDrives();
    return drives.empty() ? QString() : drives.front()->source();
}

bool CdBase::Command(const QString& command, QString* error)
{
    if (command == QLatin1String("Close")) {
        toc_.reset();
        return true;
    }
    if (command != QLatin1String("Open")) {
        if (error)
            *error = QStringLiteral("Unbekannter Befehl");
        return false;
    }
    toc_.reset();
    album_ = {};
    for (const auto& drive : audio::cdDrives()) {
        if (drive->source() == Source) {
            toc_ = drive->toc();
            return true;
        }
    }
    if (error)
        *error = QStringLiteral("Kein CD-Laufwerk gefunden");
    return false;
}

QString CdBase::DiscId() const { return toc_ ? cddb::discId(*toc_) : QString(); }

bool CdBase::Query(QString* error)
{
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
    const cddb::LookupResult result = cddb::lookup(request, [this](const QString& text) { emit Status(text); });
    if (!result.ok) {
        if (error)
            *error = result.error;
        return false;
    }
    album_ = result.album;
    return true;
}

} // namespace sonavi
