#pragma once
// Timer3 of the main window: times an archive play (1000 ms, off at start); at its 60th tick the
// archive's current title is counted as played.

class QTimer;

namespace sonavi {

class Form1;

class ArchivePlayTimer {
public:
    explicit ArchivePlayTimer(Form1& form);

    QTimer* Timer3;
};

} // namespace sonavi
