#pragma once
// A transport over one simulated drive whose waits are recorded instead of slept.

#include "simulateddrive.h"
#include "transport/clsCDROM.h"

#include <gtest/gtest.h>

namespace discwright::sim {

class SimDriveTest : public ::testing::Test {
protected:
    SimDriveTest()
    {
        transport.setSleep([this](int ms) { sleeps << ms; });
    }
    QString id() const { return drive.path(); }
    // The CDB of the n-th logged command as hex.
    QByteArray cdbHex(qsizetype n) const { return drive.log.at(n).cdb.toHex(' '); }

    SimulatedDrive drive;
    clsCDROM transport {drive};
    QList<int> sleeps;
};

} // namespace discwright::sim

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
