#include "decks/playstate.h"

namespace sonavi {

QString statusText(PlayState state)
{
    switch (state) {
    case PlayState::Ready:
        return QStringLiteral("bereit"); // the labels' design text
    case PlayState::Starting:
        return QString();
    case PlayState::Playing:
        return QStringLiteral("play");
    case PlayState::Paused:
        return QStringLiteral("pause");
    case PlayState::Stopped:
        return QStringLiteral("stop");
    case PlayState::Muted:
        return QStringLiteral("mute");
    case PlayState::Scanning:
        return QStringLiteral("scan");
    case PlayState::Checking:
        return QStringLiteral("prüfen");
    case PlayState::Failed:
        return QStringLiteral("Fehler!");
    case PlayState::CdStopped:
        return QStringLiteral("CD Audio");
    }
    return QString();
}

} // namespace sonavi
