#pragma once
// A session bus that records every call and answers from a table of services.

#include "platform/desktop/screensaverinhibit.h"

#include <QList>
#include <QMap>

namespace sonavi::test {

class FakeSessionBus final : public platform::desktop::SessionBus {
public:
    QList<platform::desktop::BusCall> calls;
    // Replies by "interface.method"; a method without one fails.
    QMap<QString, QVariantList> replies;

    std::optional<QVariantList> call(const platform::desktop::BusCall& call) override
    {
        calls.append(call);
        const auto reply = replies.constFind(call.interface + QLatin1Char('.') + call.method);
        if (reply == replies.cend())
            return std::nullopt;
        return *reply;
    }
    // "interface.method" of each call, in order.
    QStringList methods() const
    {
        QStringList names;
        for (const auto& c : calls)
            names << c.interface + QLatin1Char('.') + c.method;
        return names;
    }
};

} // namespace sonavi::test
