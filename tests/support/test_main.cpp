// Test entry: one QApplication for the process, and a private HOME per test so that the data
// folder, the settings file and every other user file live in a folder of their own. Started as a test's child,
// the executable runs that child's work instead (support/child_process.h).
#include "support/child_process.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

class PrivateHome : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        home_ = std::make_unique<QTemporaryDir>();
        const QByteArray path = home_->path().toUtf8();
        qputenv("HOME", path);
        qputenv("XDG_CONFIG_HOME", path + "/.config");
        qputenv("XDG_DATA_HOME", path + "/.local/share");
        qputenv("XDG_CACHE_HOME", path + "/.cache");
        qputenv("XDG_DOCUMENTS_DIR", path + "/Documents");
    }
    void OnTestEnd(const ::testing::TestInfo&) override { home_.reset(); }

private:
    std::unique_ptr<QTemporaryDir> home_;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (const auto status = sonavi::test::runChildWork(argc, argv))
        return *status;
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Sonavi");
    ::testing::UnitTest::GetInstance()->listeners().Append(new PrivateHome);
    return RUN_ALL_TESTS();
}
