#include "cd/internetcheck.h"

#include <QNetworkInformation>

namespace sonavi {

namespace {
std::function<bool()>& internetCheck()
{
    static std::function<bool()> check;
    return check;
}
} // namespace

bool internetConnected()
{
    if (internetCheck())
        return internetCheck()();
    if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend())
        return true;
    return QNetworkInformation::instance()->reachability() != QNetworkInformation::Reachability::Disconnected;
}

void setInternetCheck(std::function<bool()> check) { internetCheck() = std::move(check); }

} // namespace sonavi
