/*
 * Works out what a fault filter answers from a development-host flag fixed at construction, a
 * protection mode and two callbacks. Outside a development host, a mode above 1 asked for before
 * its callback exists is remembered, and setCallback asks for it again once the callback arrives.
 * The filter picks the first callback in a development host and the second elsewhere.
 */
#include "support/cInit.h"

#include "support/scSubclasser.h"

#include <QFileInfo>

namespace discwright {

cInit::cInit(const QString& hostPath)
{
    // Hosts of the library's authoring environment; a build of the program never is one.
    static const char* const kHosts[] {"vb6.exe", "vb5.exe", "devenv.exe"};
    // Lower case makes the match ignore case: "/opt/VB6.EXE" counts as "vb6.exe".
    const QString name = QFileInfo(hostPath).fileName().toLower();
    for (const char* h : kHosts)
        dev_ = dev_ || name == QLatin1String(h);
}

void cInit::restore()
{
    if (installed_) {
        installed_ = false;
        mode_ = 0;
        first_ = nullptr;
        second_ = nullptr;
    }
}

void cInit::askProtection(qint32 mode)
{
    mode = std::clamp(mode, 0, 3);
    if (mode == 0 || (mode_ > 1 && !second_ && !dev_)) {
        restore();
        return;
    }
    if (((mode & 1) && dev_) || (!dev_ && mode >= 2 && second_))
        installed_ = true;
    mode_ = mode;
}

qint32 cInit::protection() const
{
    return first_ ? mode_ : (mode_ & ~2);
}

void cInit::setCallback(qint32 mode, Callback callback)
{
    if (mode < 0 || mode > 3)
        return;
    if (mode & 1)
        first_ = callback;
    if (mode & 2) {
        // Stored before askProtection runs, which would otherwise find no second callback and go
        // to restore.
        second_ = callback;
        if (!dev_) {
            if (!second_)
                restore();
            else if (mode_ > 1)
                askProtection(mode_);
        }
    }
}

qint32 cInit::GPFExceptionFilter(const Fault& fault, QString* faultName)
{
    QString name = ExceptionName(fault.code);
    if (fault.code == 0xC0000005)
        name = (fault.info0 ? QStringLiteral("Write ") : QStringLiteral("Read ")) + name;
    if (faultName)
        *faultName = QStringLiteral("GPF::") + name;
    // After five answers of -1 in a row, the next fault returns 1 without a call; any other answer
    // resets the count.
    if (repeats_ >= 5) {
        repeats_ = 0;
        return 1;
    }
    Callback* use = nullptr;
    if (dev_) {
        if (!first_) {
            repeats_ = 0;
            return 0;
        }
        use = &first_;
    } else {
        if (!second_ || protection() <= 1) {
            repeats_ = 0;
            return 0;
        }
        use = &second_;
    }
    const qint32 result = (*use)(fault.code, fault.flags, fault.info0, fault.address);
    repeats_ = result == -1 ? repeats_ + 1 : 0;
    return result;
}

} // namespace discwright
