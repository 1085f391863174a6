/*
 * Holds off the desktop's idle screen saver with blocking D-Bus calls, trying the freedesktop
 * ScreenSaver service first and the desktop portal second. inhibit() records in kind_ which of the
 * two accepted, along with the cookie or request path it returned, and release() picks the
 * matching undo call from that. Calls go through the SessionBus handed in, where a failure becomes
 * an empty optional, so a missing service simply leads on to the next step.
 */
#include "platform/desktop/screensaverinhibit.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QVariantMap>

namespace sonavi::platform::desktop {

namespace {

const QString kScreenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
// The portal's flag for "the session must not go idle".
constexpr quint32 kPortalInhibitIdle = 8;
// A desktop that does not answer must not hold the window up for long.
constexpr int kBusTimeoutMs = 2000;

} // namespace

std::optional<QVariantList> QtSessionBus::call(const BusCall& call)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    QDBusMessage message = QDBusMessage::createMethodCall(call.service, call.path, call.interface, call.method);
    message.setArguments(call.arguments);
    // The caller waits here for up to 2000 ms, and inhibit() may wait twice, once for each
    // service.
    const QDBusMessage reply = bus.call(message, QDBus::Block, kBusTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return std::nullopt;
    QVariantList arguments = reply.arguments();
    // A variant holding an object path does not convert with toString(), so the path is unwrapped
    // here; otherwise inhibit() would read the portal's handle as empty and take it for a refusal.
    for (QVariant& argument : arguments)
        if (argument.metaType() == QMetaType::fromType<QDBusObjectPath>())
            argument = argument.value<QDBusObjectPath>().path();
    return arguments;
}

ScreenSaverInhibitor::ScreenSaverInhibitor(SessionBus& bus, QString application)
    : bus_(bus), application_(std::move(application))
{
}

// The bus is held by reference and may be called here, so it must outlive the inhibitor.
ScreenSaverInhibitor::~ScreenSaverInhibitor() { release(); }

bool ScreenSaverInhibitor::inhibit(const QString& reason)
{
    if (held())
        return true;
    const auto cookie = bus_.call({kScreenSaverService, kScreenSaverPath, kScreenSaverService,
                                   QStringLiteral("Inhibit"), {application_, reason}});
    // A cookie of 0 is accepted, since kind_ and not the cookie tells whether something is held.
    if (cookie && !cookie->isEmpty() && cookie->first().canConvert<quint32>()) {
        cookie_ = cookie->first().toUInt();
        kind_ = Kind::ScreenSaver;
        return true;
    }
    const QVariantMap options {{QStringLiteral("reason"), reason}};
    const auto request = bus_.call({kPortalService, kPortalPath, QStringLiteral("org.freedesktop.portal.Inhibit"),
                                    QStringLiteral("Inhibit"),
                                    {QString(), QVariant::fromValue(kPortalInhibitIdle), options}});
    if (request && !request->isEmpty() && !request->first().toString().isEmpty()) {
        requestPath_ = request->first().toString();
        kind_ = Kind::Portal;
        return true;
    }
    return false;
}

void ScreenSaverInhibitor::release()
{
    switch (kind_) {
    case Kind::None:
        return;
    case Kind::ScreenSaver:
        bus_.call({kScreenSaverService, kScreenSaverPath, kScreenSaverService, QStringLiteral("UnInhibit"),
                   {QVariant::fromValue(cookie_)}});
        break;
    case Kind::Portal:
        // The portal's inhibition lasts as long as its request object, so closing that object ends
        // it.
        bus_.call({kPortalService, requestPath_, QStringLiteral("org.freedesktop.portal.Request"),
                   QStringLiteral("Close"), {}});
        break;
    }
    // The state is cleared whatever the bus answered, so a failed release is not tried again.
    kind_ = Kind::None;
    cookie_ = 0;
    requestPath_.clear();
}

} // namespace sonavi::platform::desktop
