#pragma once
// The version query: the version text file on the download server, read over HTTP up to its first "#",
// compared with the installed version. The server address is a setting ("Update" / "Server"); at most
// 64 bytes of the reply are read, and a reply that is not a success, or none in time, is no answer.

#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace sonavi {

struct Config;

// What the version window was opened for, and whether a version was compared in this run.
struct UpdateState {
    QString UpdateMode;     // "quarn", "CDDB", "Gain", "ASPI", "CDRipper"; "normal" during a query
    QString VersionChecked; // "1" after the first answered query
};
UpdateState& updateState();

inline constexpr int kVersionReplyLimit = 64; // bytes
inline constexpr int kVersionQueryTimeoutMs = 15000;

// The download server: the setting, or the program's own default.
QString downloadServer(const Config& settings);
// The version file's address on a server: server + "/download/versionsonaviexe.txt".
QUrl versionFileUrl(const QString& server);
// The offered version: the reply's text before its first "#" (all of it without one).
QString offeredVersionText(const QByteArray& reply);
// The result text for an offered version.
QString versionResultText(const QString& offered, const QString& installed, const QString& host);

class VersionQuery : public QObject {
    Q_OBJECT
public:
    explicit VersionQuery(QObject* parent = nullptr);
    void setTimeout(int ms) { timeoutMs_ = ms; }
    // Starts the query; finished follows once.
    void start(const QUrl& url);

signals:
    // The server answered with a success.
    void connected();
    // answered: the server sent a successful reply, of which reply holds the first bytes up to "#".
    void finished(bool answered, const QByteArray& reply);

private:
    void readReply();
    void end(bool answered);

    QNetworkAccessManager* network_;
    QNetworkReply* reply_ = nullptr;
    QByteArray read_;
    int timeoutMs_ = kVersionQueryTimeoutMs;
    bool announced_ = false;
};

} // namespace sonavi
