// The host reaches the control only through QLibrary and the meta-object.
#include <QLibrary>
#include <QMetaMethod>
#include <QObject>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Loads the built library at run time, creates the control through its exported factory and calls
// it by method name, without including any of its headers. Class name, signal names and argument
// types are therefore a contract held in text, and renaming one breaks a host only when it runs.
TEST(DiscwrightLibrary, LoadsThroughQLibraryAndAnswersLateBound)
{
    QLibrary library(QStringLiteral(DISCWRIGHT_LIBRARY_FILE));
    ASSERT_TRUE(library.load()) << library.errorString().toStdString();
    using Factory = QObject* (*)(QObject*);
    const auto create = reinterpret_cast<Factory>(library.resolve("discwright_create"));
    ASSERT_NE(create, nullptr);
    // Created without a parent, so the unique_ptr is the only owner.
    std::unique_ptr<QObject> control(create(nullptr));
    ASSERT_NE(control, nullptr);
    EXPECT_STREQ(control->metaObject()->className(), "discwright::cDiscwright");

    // The five events, in their order.
    QStringList signalNames;
    const QMetaObject* meta = control->metaObject();
    // Starting at methodOffset leaves out the signals inherited from QObject.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
        if (meta->method(i).methodType() == QMetaMethod::Signal)
            signalNames << QString::fromLatin1(meta->method(i).name());
    EXPECT_EQ(signalNames, (QStringList {"ClosingSession", "Finished", "StartBurning", "BurnProgress", "Error"}));

    QList<int> errors;
    QObject::connect(control.get(), SIGNAL(Error(qint32, QString)), control.get(), SLOT(deleteLater()),
                     Qt::DirectConnection); // only to prove the signature connects by name
    // The connection must be gone before the calls below: an Error would otherwise schedule the
    // deletion of an object that the unique_ptr also deletes.
    QObject::disconnect(control.get(), SIGNAL(Error(qint32, QString)), control.get(), SLOT(deleteLater()));

    ASSERT_TRUE(QMetaObject::invokeMethod(control.get(), "Init"));
    // The results start with values the calls are not expected to return, so an untouched variable
    // fails the test.
    bool added = true;
    ASSERT_TRUE(QMetaObject::invokeMethod(control.get(), "FileAdd", Q_RETURN_ARG(bool, added),
                                          Q_ARG(QString, QStringLiteral("/nonexistent/file.mp3"))));
    EXPECT_FALSE(added);
    qint32 count = -1;
    ASSERT_TRUE(QMetaObject::invokeMethod(control.get(), "FilesCount", Q_RETURN_ARG(qint32, count)));
    EXPECT_EQ(count, 0);
    QStringList cds {QStringLiteral("kept")};
    qint32 rc = -1;
    // The list is passed as a pointer, and the type name in Q_ARG must match the one in the
    // method's signature.
    ASSERT_TRUE(QMetaObject::invokeMethod(control.get(), "GetCds", Q_RETURN_ARG(qint32, rc),
                                          Q_ARG(QStringList*, &cds)));
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(cds.first(), QStringLiteral("kept"));
    Q_UNUSED(errors);
}

} // namespace
