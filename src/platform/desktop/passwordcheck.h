#pragma once
// Checks the user's own login password, as the screensaver's lock asks for it. The real check runs PAM
// with the program's own service "sonavi" on a worker thread; tests put a fake in its place. The password
// is handed on to PAM and wiped; it is never kept, logged or compared here.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

namespace sonavi::platform::desktop {

class PasswordCheck {
public:
    virtual ~PasswordCheck() = default;
    // False when no check can be made here (no PAM, no service file): the lock cannot be on then.
    virtual bool available() const = 0;
    // Checks password for the user running the program. done runs later on the caller's thread with the
    // answer, unless context is gone by then. password is wiped.
    virtual void check(QByteArray& password, QObject* context, std::function<void(bool)> done) = 0;
    // False when the account has no password that could be typed (none set, or locked): no check can
    // succeed then, so an empty entry is taken instead.
    virtual bool passwordSet() const = 0;
};

class PamPasswordCheck final : public PasswordCheck {
public:
    // The folder where the service file is looked for when the system has none (the program folder's
    // "pam.d").
    explicit PamPasswordCheck(QString ownConfigFolder);
    bool available() const override;
    void check(QByteArray& password, QObject* context, std::function<void(bool)> done) override;
    // Asks "passwd -S" for the account's status; true where it cannot tell.
    bool passwordSet() const override;

    // The login name of the user running the program; "" when unknown.
    static QString currentUser();

private:
    // The folder that holds the service file, "" for the system's; none found: available() is false.
    QString configFolder_;
    bool found_ = false;
};

// From the output of "passwd -S": false for an account marked "NP" (no password) or "L"/"LK" (locked);
// true for any other answer, so that an unknown one leaves the decision to the check.
bool passwordSetInStatus(const QByteArray& passwdStatus);

// Overwrites the bytes before they are given back.
void wipe(QByteArray& bytes);

} // namespace sonavi::platform::desktop
