// Test entry: one QApplication for the process, and a private HOME per test so that the data
// folder, the settings file and every other user file live in a folder of their own. Started as a test's child,
// the executable runs that child's work instead (support/child_process.h). A read of a user's file on the window's
// thread fails the test that reaches it (core/windowthreadread.h).
#include "core/programend.h"
#include "core/windowthreadread.h"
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

// A test that ends the program in the test's own process leaves the next one a program that has not.
class ProgramEndReset : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo&) override { sonavi::resetProgramEnd(); }
};

void reportWindowThreadAccess(const QString& what, const QString& path, const QString& stack)
{
    ADD_FAILURE() << "window thread: " << what.toStdString() << " of a user's file " << path.toStdString() << "\n"
                  << stack.toStdString();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (const auto status = sonavi::test::runChildWork(argc, argv))
        return *status;
    ::testing::InitGoogleTest(&argc, argv);
    sonavi::Application app(argc, argv);
    sonavi::installWindowThreadCheck(reportWindowThreadAccess);
    QApplication::setApplicationName("Sonavi");
    ::testing::UnitTest::GetInstance()->listeners().Append(new PrivateHome);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProgramEndReset);
    return RUN_ALL_TESTS();
}
