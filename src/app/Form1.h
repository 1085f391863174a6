#pragma once
// The main window. It owns the controls that the subsystems share; each subsystem keeps its controls in a
// holder of its own (created by that subsystem, parented to this window) and its handlers in its own files.
// The window itself stays thin: loading, closing and layout live in their own files.

#include <QMainWindow>

namespace sonavi {

class Form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    // The main window of the run, or nullptr before it exists (tests may create their own).
    static Form1* instance();
};

} // namespace sonavi
