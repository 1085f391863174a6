#include "automation/ArchivePlayTimer.h"

#include "app/Form1.h"
#include "automation/playcount.h"

#include <QTimer>

namespace sonavi {

ArchivePlayTimer::ArchivePlayTimer(Form1& form)
    : Timer3(new QTimer(&form))
{
    Timer3->setObjectName(QStringLiteral("Timer3"));
    Timer3->setInterval(1000);
    QObject::connect(Timer3, &QTimer::timeout, Timer3, [] { Timer3_Timer(); });
}

} // namespace sonavi
