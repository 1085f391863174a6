#include "app/Module2.h"
#include "app/translations.h"
#include "core/filesizesignal.h"

#include <QApplication>

int main(int argc, char** argv)
{
    sonavi::ignoreFileSizeSignal();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Sonavi");
    sonavi::installGermanTranslations(app);
    if (sonavi::Module2::Main() == sonavi::Module2::StartOutcome::Ended)
        return 0;
    const int result = QApplication::exec();
    sonavi::Module2::ReleaseInstanceLock();
    return result;
}
