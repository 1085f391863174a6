#include "app/Form1.h"

namespace sonavi {

namespace {
Form1* current = nullptr;
}

Form1::Form1(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Sonavi"));
    setCentralWidget(new QWidget(this));
    current = this;
}

Form1::~Form1()
{
    if (current == this)
        current = nullptr;
}

Form1* Form1::instance() { return current; }

} // namespace sonavi
