/*
 * Asks a server for a short version text without blocking and words the result for the user. A
 * query runs from start through readReply, which gathers bytes as they arrive, to end, which drops
 * the reply and emits finished. The reply_ pointer marks a running query: end sets it to null, and
 * the handlers do nothing once it is null.
 */
#include "options/versionquery.h"

#include "core/settings.h"
#include "core/textcodec.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace sonavi {

namespace {

bool isSuccess(const QNetworkReply* reply)
{
    // Without an HTTP status, as when no connection came about, the attribute is invalid and toInt
    // gives 0, which is no success.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status >= 200 && status < 300;
}

} // namespace

UpdateState& updateState()
{
    static UpdateState state;
    return state;
}

QString downloadServer(const Config& settings)
{
    const QString fallback = QStringLiteral("https://www.sonavi.example");
    return readSetting(settings, QStringLiteral("Update"), QStringLiteral("Server"), fallback).value_or(fallback);
}

QUrl versionFileUrl(const QString& server)
{
    QString base = server.trimmed();
    // Trailing slashes go so that the path's own leading slash is the only one: "server//" becomes
    // "server".
    while (base.endsWith(u'/'))
        base.chop(1);
    return QUrl(base + QStringLiteral("/download/versionsonaviexe.txt"));
}

QString offeredVersionText(const QByteArray& reply)
{
    const qsizetype hash = reply.indexOf('#');
    return fromSystemBytes(hash < 0 ? reply : reply.left(hash));
}

QString versionResultText(const QString& offered, const QString& installed, const QString& host)
{
    if (offered == installed)
        return QStringLiteral("Es steht keine neue Version zum Download zur Verfügung.\n\nDie installierte Version ")
               + installed + QStringLiteral(" ist die aktuellste.");
    return QStringLiteral("Version: ") + offered + QStringLiteral(" steht auf  ") + host
           + QStringLiteral("  zum Download bereit.\n\nBitte beenden Sie Sonavi und installieren Sie anschliessend "
                            "Sonavi mit der aktuellen Setup-Datei neu.");
}

VersionQuery::VersionQuery(QObject* parent)
    : QObject(parent)
    , network_(new QNetworkAccessManager(this))
{
}

void VersionQuery::start(const QUrl& url)
{
    read_.clear();
    announced_ = false;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Sonavi"));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(timeoutMs_);
    reply_ = network_->get(request);
    connect(reply_, &QNetworkReply::readyRead, this, &VersionQuery::readReply);
    // The last bytes are fetched here before the outcome is judged. readReply may itself reach "#"
    // or the limit and call end, hence the second test of reply_. A short success without "#" ends
    // here as answered; a timeout sets an error and ends as not answered.
    connect(reply_, &QNetworkReply::finished, this, [this] {
        if (!reply_)
            return;
        readReply();
        if (reply_)
            end(reply_->error() == QNetworkReply::NoError && isSuccess(reply_));
    });
}

void VersionQuery::readReply()
{
    if (!reply_ || !isSuccess(reply_))
        return;
    // readyRead can come many times for one reply, but connected is emitted once per query.
    if (!announced_) {
        announced_ = true;
        emit connected();
    }
    // Only the first bytes up to "#" count; the rest of a long reply is never read.
    while (reply_->bytesAvailable() > 0 && read_.size() < kVersionReplyLimit) {
        char byte = 0;
        if (!reply_->getChar(&byte))
            break;
        // The "#" is stored as well, so finished hands it on and offeredVersionText cuts it off.
        read_.append(byte);
        if (byte == '#') {
            end(true);
            return;
        }
    }
    if (read_.size() >= kVersionReplyLimit)
        end(true);
}

void VersionQuery::end(bool answered)
{
    // abort can emit the reply's finished signal at once. Clearing reply_ and disconnecting first
    // keeps that from entering end a second time. deleteLater is used because this may run inside
    // one of the reply's own signals.
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
    emit finished(answered, read_);
}

} // namespace sonavi
