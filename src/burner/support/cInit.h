#pragma once
// The fault trap's shared state: whether the host is the development environment, the protection mode, the two
// callbacks and the decision of the fault filter. Nothing in the library installs it as a crash handler.

#include <QString>
#include <functional>

namespace discwright {

class cInit {
public:
    // code, flags, first information word, address → the filter's result (−1 continue execution).
    using Callback = std::function<qint32(quint32, quint32, quint32, quint64)>;
    struct Fault {
        quint32 code = 0;
        quint32 flags = 0;
        quint32 info0 = 0;
        quint64 address = 0;
    };

    // The host's executable path decides the development-environment flag.
    explicit cInit(const QString& hostPath = {});
    bool devEnvironment() const { return dev_; }
    bool filterInstalled() const { return installed_; }

    void askProtection(qint32 mode);
    qint32 protection() const;
    void setCallback(qint32 mode, Callback callback);
    bool silent = false;

    // 1 handle (end), 0 continue the search, −1 continue execution, or a callback's result. faultName is the
    // text the development-environment error would carry ("GPF::" and the name).
    qint32 GPFExceptionFilter(const Fault& fault, QString* faultName = nullptr);

private:
    void restore();
    bool dev_ = false;
    bool installed_ = false;
    qint32 mode_ = 0;
    Callback first_, second_;
    int repeats_ = 0;
};

} // namespace discwright
