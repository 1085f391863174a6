/*
 * Checks the current user's password through PAM on a pool thread and reports the answer through
 * the context object's event loop. The constructor settles which service file applies, and check
 * relies on that choice. The password moves into one shared buffer, which the worker wipes as soon
 * as PAM has answered. Whether the account has a password at all is asked separately, from the
 * passwd program.
 */
#include "platform/desktop/passwordcheck.h"

#include <QFile>
#include <QFutureWatcher>
#include <QProcess>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <unistd.h>

#ifdef SONAVI_HAVE_PAM
#include <security/pam_appl.h>
#endif

namespace sonavi::platform::desktop {

namespace {

const char kPamService[] = "sonavi";

#ifdef SONAVI_HAVE_PAM
// PAM's conversation: every prompt that hides its echo gets the password, others get nothing.
int pamConversation(int count, const struct pam_message** messages, struct pam_response** responses, void* data)
{
    if (count <= 0 || count > PAM_MAX_NUM_MSG)
        return PAM_CONV_ERR;
    // Zeroed, so prompts skipped below keep a null answer. PAM's side releases the array and its
    // strings with free(), hence calloc and strdup.
    auto* answers = static_cast<pam_response*>(std::calloc(static_cast<size_t>(count), sizeof(pam_response)));
    if (!answers)
        return PAM_BUF_ERR;
    const char* password = static_cast<const char*>(data);
    for (int i = 0; i < count; ++i) {
        if (messages[i]->msg_style != PAM_PROMPT_ECHO_OFF)
            continue;
        answers[i].resp = strdup(password);
        if (!answers[i].resp) {
            // On an error PAM receives no answers, so the copies made so far are wiped and freed
            // here.
            for (int k = 0; k < i; ++k)
                if (answers[k].resp) {
                    explicit_bzero(answers[k].resp, std::strlen(answers[k].resp));
                    std::free(answers[k].resp);
                }
            std::free(answers);
            return PAM_BUF_ERR;
        }
    }
    *responses = answers;
    return PAM_SUCCESS;
}

bool pamAuthenticate(const QString& configFolder, const QByteArray& user, const QByteArray& password)
{
    // PAM's data pointer is not const, but the conversation only reads it; the password has to
    // outlive the handle.
    pam_conv conversation {&pamConversation, const_cast<char*>(password.constData())};
    pam_handle_t* handle = nullptr;
    const QByteArray folder = QFile::encodeName(configFolder);
    // An empty folder leaves PAM to its usual directories; otherwise the service file is read from
    // the given one.
    const int started = configFolder.isEmpty()
                            ? pam_start(kPamService, user.constData(), &conversation, &handle)
                            : pam_start_confdir(kPamService, user.constData(), &conversation, folder.constData(),
                                                &handle);
    if (started != PAM_SUCCESS)
        return false;
    int result = pam_authenticate(handle, PAM_SILENT | PAM_DISALLOW_NULL_AUTHTOK);
    // A right password is not enough: an expired account, for instance, can still be turned down
    // here.
    if (result == PAM_SUCCESS)
        result = pam_acct_mgmt(handle, PAM_SILENT);
    // Needed after a refusal as well, to release the handle; it takes the last result for the
    // modules' cleanup.
    pam_end(handle, result);
    return result == PAM_SUCCESS;
}
#endif

} // namespace

// Reads the second field: "user NP" gives false, "user P" true. Output with fewer than two fields
// counts as a password being set.
bool passwordSetInStatus(const QByteArray& passwdStatus)
{
    const QList<QByteArray> fields = passwdStatus.simplified().split(' ');
    if (fields.size() < 2)
        return true;
    const QByteArray& status = fields.at(1);
    return status != "NP" && status != "L" && status != "LK";
}

void wipe(QByteArray& bytes)
{
    // explicit_bzero is not optimised away as a plain memset could be. data() detaches a shared
    // array, so the bytes must have a single owner for the wipe to reach them.
    if (!bytes.isEmpty())
        explicit_bzero(bytes.data(), static_cast<size_t>(bytes.size()));
    bytes.clear();
}

PamPasswordCheck::PamPasswordCheck(QString ownConfigFolder)
{
#ifdef SONAVI_HAVE_PAM
    // A service file the system's administrator installed counts first.
    for (const char* system : {"/etc/pam.d/", "/usr/lib/pam.d/"})
        if (QFile::exists(QLatin1String(system) + QLatin1String(kPamService))) {
            found_ = true;
            return;
        }
    if (!ownConfigFolder.isEmpty() && QFile::exists(ownConfigFolder + QLatin1Char('/') + QLatin1String(kPamService))) {
        configFolder_ = ownConfigFolder;
        found_ = true;
    }
#else
    Q_UNUSED(ownConfigFolder);
#endif
}

bool PamPasswordCheck::available() const { return found_ && !currentUser().isEmpty(); }

// Every doubt answers true: no user name, or a passwd that fails or takes longer than three
// seconds.
bool PamPasswordCheck::passwordSet() const
{
    const QString user = currentUser();
    if (user.isEmpty())
        return true;
    QProcess passwd;
    passwd.start(QStringLiteral("passwd"), {QStringLiteral("-S"), user}, QIODevice::ReadOnly);
    if (!passwd.waitForFinished(3000) || passwd.exitStatus() != QProcess::NormalExit || passwd.exitCode() != 0) {
        passwd.kill();
        return true;
    }
    return passwordSetInStatus(passwd.readAllStandardOutput());
}

QString PamPasswordCheck::currentUser()
{
    // The entry lies in static storage that a later call may overwrite, so the name is copied out
    // at once.
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_name ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

void PamPasswordCheck::check(QByteArray& password, QObject* context, std::function<void(bool)> done)
{
    // Moved, not copied: the one buffer is wiped by whoever holds it last.
    auto secret = std::make_shared<QByteArray>(std::move(password));
    password = QByteArray();
    if (!available()) {
        wipe(*secret);
        // Queued, so that done does not run inside check, just as on the path through the worker.
        QMetaObject::invokeMethod(context, [done] { done(false); }, Qt::QueuedConnection);
        return;
    }
#ifdef SONAVI_HAVE_PAM
    // The worker gets copies and no pointer to this object, which may be gone before PAM answers.
    const QByteArray user = currentUser().toLocal8Bit();
    const QString folder = configFolder_;
    // Owned by the context: if that is deleted first, done is not called, but the worker still
    // finishes and wipes the password.
    auto* watcher = new QFutureWatcher<bool>(context);
    QObject::connect(watcher, &QFutureWatcher<bool>::finished, context, [watcher, done] {
        const bool accepted = watcher->result();
        watcher->deleteLater();
        done(accepted);
    });
    watcher->setFuture(QtConcurrent::run([folder, user, secret] {
        const bool accepted = pamAuthenticate(folder, user, *secret);
        wipe(*secret);
        return accepted;
    }));
#endif
}

} // namespace sonavi::platform::desktop
