#pragma once
// The ripper window over a disc in the fake drive, with a fresh data folder and the disc's first track checked:
// what the ripper's benchmarks drive.

#include "cd/CdState.h"
#include "cd/frmCDRipper.h"
#include "core/config.h"
#include "support/cd_image.h"
#include "support/data_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QStringList>
#include <memory>

namespace sonavi::bench {

struct RipperStand {
    explicit RipperStand(const std::shared_ptr<test::FakeCdDrive>& drive)
        : data(test::useFreshDataFolder(settings))
        , drives(state, {drive})
    {
        QDir(data).removeRecursively();
        QDir().mkpath(data + "/CdArchiv");
        QDir().mkpath(data + "/Musik");
        window = std::make_unique<frmCDRipper>(state, settings, ripFolder);
        window->show();
        // The drives and the disc are read beside the window; the row is there once they have answered.
        while (window->reading())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        window->tracks.setChecked(0, true);
    }

    // The row's WAV in the data folder, a working file of the ripper's; "" when there is none.
    QString wav() const
    {
        const QStringList wavs = QDir(data).entryList({QStringLiteral("*.WAV")}, QDir::Files | QDir::Hidden);
        return wavs.isEmpty() ? QString() : data + QLatin1Char('/') + wavs.first();
    }

    Config settings;
    QString data;
    AudioCdSource source;
    CdState state {source};
    test::CdDrivesForTest drives;
    QString ripFolder;
    std::unique_ptr<frmCDRipper> window;
};

} // namespace sonavi::bench
