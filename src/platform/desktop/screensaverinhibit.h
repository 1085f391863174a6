#pragma once
// Keeps the desktop's own screen saver from starting while a window of ours covers the screen: the
// freedesktop ScreenSaver interface on the session bus, else the desktop portal's Inhibit. One inhibition
// is held at a time; it is released on request and when the inhibitor goes. Without either service nothing
// happens and nothing fails.

#include <QString>
#include <QVariantList>

#include <optional>

namespace sonavi::platform::desktop {

// One method call on the session bus.
struct BusCall {
    QString service;
    QString path;
    QString interface;
    QString method;
    QVariantList arguments;
};

// The session bus as the inhibitor uses it; tests put a fake in its place.
class SessionBus {
public:
    virtual ~SessionBus() = default;
    // The reply's arguments (object paths as their text), or none when the call failed or there is no bus.
    virtual std::optional<QVariantList> call(const BusCall& call) = 0;
};

// The real session bus over Qt D-Bus; it connects at its first call.
class QtSessionBus final : public SessionBus {
public:
    std::optional<QVariantList> call(const BusCall& call) override;
};

class ScreenSaverInhibitor {
public:
    explicit ScreenSaverInhibitor(SessionBus& bus, QString application = QStringLiteral("Sonavi"));
    ~ScreenSaverInhibitor();
    ScreenSaverInhibitor(const ScreenSaverInhibitor&) = delete;
    ScreenSaverInhibitor& operator=(const ScreenSaverInhibitor&) = delete;

    // Asks for an inhibition unless one is held; true when one is held afterwards.
    bool inhibit(const QString& reason);
    // Gives the held inhibition back; nothing when none is held.
    void release();
    bool held() const { return kind_ != Kind::None; }

private:
    enum class Kind { None, ScreenSaver, Portal };
    SessionBus& bus_;
    QString application_;
    Kind kind_ = Kind::None;
    quint32 cookie_ = 0;
    QString requestPath_;
};

} // namespace sonavi::platform::desktop
