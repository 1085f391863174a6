// The comment lives in the ID3v1 tag alone, 30 bytes wide, 28 beside a track: a comment cut to that width is
// named in the save's message, and the archive record holds what the file holds.
#include "support/file_bytes.h"
#include "tageditor_fixture.h"

#include <QCheckBox>

using namespace sonavi;

namespace {

using test::TagEditorTest;

const QString kText = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz");

// The messages shown about the save; the one that names the comment, or "".
QString commentMessage(const test::FakeDialogs& dialogs)
{
    for (const auto& asked : dialogs.asked)
        if (asked.text.contains(QStringLiteral("Kommentar")))
            return asked.title + QLatin1Char('|') + asked.text;
    return {};
}

// A file whose 1.0 comment fills its 30 bytes gets a comment of the given length, with or without a track.
TEST_F(TagEditorTest, ACommentCutToTheId3v1WidthIsNamedAndTheRecordHoldsWhatTheFileHolds)
{
    struct Case {
        int length;
        QString track;
        int held; // what the file keeps
    };
    const Case cases[] {{28, "", 28}, {29, "", 29}, {30, "", 30}, {33, "", 30},
                        {28, "5", 28}, {29, "5", 28}, {30, "5", 28}, {33, "5", 28}};
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.length) + (c.track.isEmpty() ? " ohne Track" : " mit Track");
        const QString path = addTitle(QStringLiteral("k%1_%2.mp3").arg(c.length).arg(c.track), "Titel", "Band");
        ASSERT_TRUE(test::appendRawId3v1(path, "Titel", "Band", "", "2001", kText.left(30).toLatin1(), 0, 17));
        openEditor({path});
        ASSERT_EQ(editor->txtKommentarV2->currentText(), kText.left(30)) << name;
        editor->txtKommentarV2->setCurrentText(kText.left(c.length));
        editor->txtTrackV2->setText(c.track);
        writeTags();

        const QString message = commentMessage(fakes.dialogs);
        if (c.held < c.length) {
            EXPECT_TRUE(message.startsWith("Fehler beim Speichern des ID3v1-Tag|")) << name << ": " << message.toStdString();
            EXPECT_TRUE(message.contains(QStringLiteral("Kommentar (%1 von %2 Zeichen)").arg(c.held).arg(c.length)))
                << name << ": " << message.toStdString();
        } else {
            EXPECT_EQ(message, "") << name;
        }
        EXPECT_EQ(fakes.dialogs.asked.size(), c.held < c.length ? 1 : 0) << name;
        EXPECT_EQ(readTags(path).v1Comment, kText.left(c.held)) << name;
        EXPECT_EQ(test::id3v1TagBytes(path).mid(97, c.held), kText.left(c.held).toLatin1()) << name;
        EXPECT_EQ(recordOf(path).value(Field::Extra1), kText.left(c.held)) << name;
        fakes.dialogs.asked.clear();
    }
}

// The several-file write cuts the comment by each file's own track: each record holds its own file's comment,
// and only the file that cut it is named.
TEST_F(TagEditorTest, TheSeveralFileWriteNamesTheFilesThatCutTheComment)
{
    const QString withTrack = addTitle("mit.mp3", "Eins", "Band");
    const QString without = addTitle("ohne.mp3", "Zwei", "Band");
    ASSERT_TRUE(test::appendRawId3v1(withTrack, "Eins", "Band", "", "2001", "", 3, 17));
    ASSERT_TRUE(test::appendRawId3v1(without, "Zwei", "Band", "", "2001", "", 0, 17));
    openEditor({withTrack, without});
    ASSERT_TRUE(editor->multiFileMode());
    editor->chkKommentar->click();
    editor->txtKommentarV2->setCurrentText(kText.left(30));
    writeTags();

    ASSERT_EQ(fakes.dialogs.asked.size(), 1) << fakes.dialogs.texts().join('|').toStdString();
    EXPECT_TRUE(fakes.dialogs.asked[0].text.contains(withTrack));
    EXPECT_TRUE(fakes.dialogs.asked[0].text.contains("Kommentar (28 von 30 Zeichen)"));
    EXPECT_EQ(recordOf(withTrack).value(Field::Extra1), kText.left(28));
    EXPECT_EQ(readTags(withTrack).v1Comment, kText.left(28));
    EXPECT_EQ(recordOf(without).value(Field::Extra1), kText.left(30));
    EXPECT_EQ(readTags(without).v1Comment, kText.left(30));
}

} // namespace
