#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Sonavi");
    QLabel label(QStringLiteral("Sonavi"));
    label.show();
    return QApplication::exec();
}
