#include "app/translations.h"

#include <QCoreApplication>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

// The standard dialogs take their texts from Qt's translations: with them installed they speak German.
TEST(Translations, TheStandardDialogsSpeakGerman)
{
    ASSERT_TRUE(sonavi::installGermanTranslations(*QCoreApplication::instance()));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Open"), "Öffnen");
    EXPECT_EQ(QCoreApplication::translate("QColorDialog", "&Red:"), "&Rot:");
    // Other tests of this program see Qt's own texts again.
    qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator*>());
}

} // namespace
