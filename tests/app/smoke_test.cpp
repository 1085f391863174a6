/*
 * Checks that the documents folder Qt reports lies under the HOME the test program runs with.
 */
#include <QStandardPaths>
#include <gtest/gtest.h>

TEST(TestHarness, DataFolderIsPrivateToTheTest)
{
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_TRUE(docs.startsWith(qEnvironmentVariable("HOME"))) << docs.toStdString();
}
