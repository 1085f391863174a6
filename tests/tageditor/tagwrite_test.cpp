/*
 * Drives the tag editor window through its widgets and checks what a save or rename leaves in the
 * MP3 file, the archive record and the decks. Typically a test creates files with addTitle, opens
 * them with openEditor, edits widgets, calls writeTags and reads the result back with readTags,
 * recordOf or raw tag bytes. Messages collect in fakes.dialogs, so an empty list there means the
 * editor raised no complaint. Later tests build ID3v2 frames by hand and compare bytes before and
 * after a save. Renames and deck loads answer later, so those tests process events before looking
 * at the outcome.
 */
#include "core/utilities.h"
#include "decks/deckengine.h"
#include "platform/audio/audio.h"
#include "platform/tags/frameid.h"
#include "support/data_folder.h"
#include "support/date_readers.h"
#include "support/events_until.h"
#include "support/stalled_open.h"
#include "support/title_loads.h"
#include "tageditor/frmDateinamenAendern.h"
#include "tageditor_fixture.h"

#include <QCheckBox>
#include <QtEndian>
#include <QGroupBox>
#include <QLabel>
#include <taglib/unsynchronizedlyricsframe.h>
#include <QPlainTextEdit>
#include <optional>

using namespace sonavi;

namespace {

using test::TagEditorTest;

// Fills ten fields with values that differ from what addTitle stores, so a field that was not
// written shows up as a mismatch. SingleFileWriteGoesIntoTheFileAndItsOwnRecordOnly repeats these
// literals in its checks; change both together.
void typeValues(frmTagBearbeiten& e)
{
    e.txtTitelV2->setText("Neuer Titel");
    e.txtInterpretV2->setCurrentText("Neue Band");
    e.txtAlbumV2->setCurrentText("Neues Album");
    e.txtJahrV2->setCurrentText("1999");
    e.cmbStilV2->setCurrentText("Party");
    e.txtKommentarV2->setCurrentText("Kommentar eins");
    e.txtBewertungV2->setCurrentText("5 Sterne");
    e.txtTrackV2->setText("7");
    e.txtBPMV2->setText("128");
    e.Text1->setPlainText("La la la");
}

// The second file is never opened in the editor. Its tag and record are read at the end to show
// that the write is tied to the path of the opened file and does not spill over to a neighbour.
TEST_F(TagEditorTest, SingleFileWriteGoesIntoTheFileAndItsOwnRecordOnly)
{
    const QString a = addTitle("a.mp3", "Titel A", "Band A");
    const QString b = addTitle("b.mp3", "Titel B", "Band B");
    openEditor({a});
    ASSERT_FALSE(editor->multiFileMode());
    EXPECT_EQ(editor->datei, a);
    EXPECT_EQ(editor->txtTitelV2->text(), "Titel A");
    typeValues(*editor);
    writeTags();

    EXPECT_TRUE(fakes.dialogs.texts().isEmpty()) << fakes.dialogs.texts().join('|').toStdString();
    // A window destroyed by deleteLater() goes away when its DeferredDelete event is delivered.
    // Nothing here returns to an event loop, so the event is delivered by hand before the pointer
    // is tested.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull()); // the write closes the editor
    EXPECT_TRUE(mainWindow->isEnabled());
    const auto t = readTags(a);
    EXPECT_EQ(t.title, "Neuer Titel");
    EXPECT_EQ(t.artist, "Neue Band");
    EXPECT_EQ(t.album, "Neues Album");
    EXPECT_EQ(t.year, "1999");
    EXPECT_EQ(t.genre, "Party");
    EXPECT_EQ(t.v1Comment, "Kommentar eins");
    EXPECT_EQ(t.rating, "5 Sterne");
    EXPECT_EQ(t.track, "7");
    EXPECT_EQ(t.bpm, "128");
    EXPECT_EQ(t.lyric, "La la la");
    EXPECT_FALSE(t.encoder.isEmpty());

    // The record has no fields named after the comment, the track or the BPM: they are expected in
    // Extra1, Extra3 and Extra4.
    const ArchiveRecord ra = recordOf(a);
    EXPECT_EQ(ra.value(Field::Titel), "Neuer Titel");
    EXPECT_EQ(ra.value(Field::Interpret), "Neue Band");
    EXPECT_EQ(ra.value(Field::Album), "Neues Album");
    EXPECT_EQ(ra.value(Field::Jahr), "1999");
    EXPECT_EQ(ra.value(Field::Stil), "Party");
    EXPECT_EQ(ra.value(Field::Extra1), "Kommentar eins");
    EXPECT_EQ(ra.value(Field::Bewertung), "5 Sterne");
    EXPECT_EQ(ra.value(Field::Extra3), "7");
    EXPECT_EQ(ra.value(Field::Extra4), "128");
    EXPECT_EQ(ra.value(Field::Pfad), a);
    const ArchiveRecord rb = recordOf(b);
    EXPECT_EQ(rb.value(Field::Titel), "Titel B");
    EXPECT_EQ(rb.value(Field::Interpret), "Band B");
    EXPECT_EQ(readTags(b).title, "Titel B");
}

TEST_F(TagEditorTest, SavingTheRatingAgainReplacesTheOldRatingComment)
{
    const QString a = addTitle("a.mp3", "Titel A", "Band A");
    // The second pass opens the file that already carries the first rating, so its save meets an
    // existing rating comment. Appending instead of replacing would leave ratingFrames at 2.
    for (const char* rating : {"3", "4"}) {
        openEditor({a});
        editor->txtBewertungV2->setCurrentText(rating);
        writeTags();
    }
    const auto t = readTags(a);
    EXPECT_EQ(t.rating, "4");
    EXPECT_EQ(t.ratingFrames, 1);
}

// The editor read such a file with a 16-bit counter that never passed 32767: it hung.
TEST_F(TagEditorTest, AFileWith32767CommentsOrMoreIsReadWithItsRating)
{
    const QString path = addTitle("comments.mp3", "Viele", "Kommentare");
    // Builds a version 2.3 frame: four bytes of id, the body size as a plain big-endian number,
    // two zero flag bytes, then the body. The size leaves out these ten header bytes.
    const auto frame = [](const char* id, const QByteArray& body) {
        QByteArray size(4, '\0');
        qToBigEndian<quint32>(quint32(body.size()), size.data());
        return QByteArray(id, 4) + size + QByteArray(2, '\0') + body;
    };
    QByteArray frames = frame("TIT2", QByteArray("\0Viele", 6));
    // Each of these comments has the description x and an empty text. The rating comes after them
    // as comment number 32768, one more than a signed 16-bit counter can hold, so a reader has to
    // get past that limit to find it.
    for (int i = 0; i < 32767; ++i)
        frames += frame("COMM", QByteArray("\0engx\0", 6));
    // The 35 bytes are 1 for the encoding, 3 for the language, 21 for the description, 1 zero, 8
    // for the text and the closing zero of the literal.
    frames += frame("COMM", QByteArray("\0engMusicMatch_Preference\0Sehr gut", 35));
    const auto n = quint32(frames.size());
    // The tag size in the header is stored with seven bits to a byte. The frames add up to 16 +
    // 32767 * 16 + 45 = 524333 bytes, which gives the four bytes 0, 32, 0 and 45, as 32 * 16384 +
    // 45 = 524333.
    const char size[4] = {char((n >> 21) & 0x7F), char((n >> 14) & 0x7F), char((n >> 7) & 0x7F), char(n & 0x7F)};
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray old = file.readAll();
    // Skips the old tag: its ten-byte header plus the size kept in bytes 6 to 9. This relies on
    // the file starting with an ID3v2 tag. The top bit of those size bytes is clear, so a signed
    // char does no harm in the shifts.
    const QByteArray audio = old.mid(10 + ((old[6] << 21) | (old[7] << 14) | (old[8] << 7) | old[9]));
    // Reading left the position at the end of the file. Cutting the file to nothing also moves the
    // position back to 0, so the write below starts at the beginning.
    file.resize(0);
    file.write(QByteArray("ID3\x03\0\0", 6) + QByteArray(size, 4) + frames + audio);
    file.close();

    openEditor({path});
    EXPECT_EQ(editor->txtTitelV2->text(), QString("Viele"));
    EXPECT_EQ(editor->txtBewertungV2->currentText(), QString("Sehr gut"));
}

// Ticks one box out of several and types into two fields. The ticked album has to reach all three
// files, while the artist typed without its tick must reach none of them.
TEST_F(TagEditorTest, MultiFileWriteSetsTheTickedFieldsOnEverySelectedFile)
{
    const QStringList files {addTitle("1.mp3", "Eins", "Band 1"), addTitle("2.mp3", "Zwei", "Band 2"),
                             addTitle("3.mp3", "Drei", "Band 3")};
    openEditor(files);
    ASSERT_TRUE(editor->multiFileMode());
    // With several files open the fields start unticked and greyed, so a write made without
    // touching them has nothing selected to set.
    for (QCheckBox* box : {editor->chkInterpret, editor->chkAlbum, editor->chkBild}) {
        EXPECT_TRUE(box->isVisibleTo(editor));
        EXPECT_FALSE(box->isChecked());
    }
    EXPECT_EQ(frmTagBearbeiten::look(editor->txtAlbumV2), frmTagBearbeiten::Look::Greyed);
    EXPECT_FALSE(editor->Text1->isEnabled());
    EXPECT_FALSE(editor->Command7->isEnabled());

    editor->chkAlbum->click();
    EXPECT_EQ(frmTagBearbeiten::look(editor->txtAlbumV2), frmTagBearbeiten::Look::Ticked);
    EXPECT_TRUE(editor->Command6->isEnabled());
    editor->txtAlbumV2->setCurrentText("Sammlung");
    // The artist box stays unticked, so this text must be dropped. The checks below expect the
    // three different artists the files started with, in the files as well as in their records.
    editor->txtInterpretV2->setCurrentText("nicht geschrieben");
    writeTags();

    EXPECT_TRUE(fakes.dialogs.texts().isEmpty()) << fakes.dialogs.texts().join('|').toStdString();
    const QStringList artists {"Band 1", "Band 2", "Band 3"};
    for (int i = 0; i < 3; ++i) {
        const auto t = readTags(files[i]);
        EXPECT_EQ(t.album, "Sammlung");
        EXPECT_EQ(t.artist, artists[i]);
        EXPECT_FALSE(t.encoder.isEmpty());
        const ArchiveRecord r = recordOf(files[i]);
        EXPECT_EQ(r.value(Field::Album), "Sammlung");
        EXPECT_EQ(r.value(Field::Interpret), artists[i]);
    }
}

// The first click ticks the box and the second takes the tick back. The field returns to its
// greyed, disabled state, but Command6 stays enabled although no box is ticked any more.
TEST_F(TagEditorTest, UntickingGreysTheFieldAndKeepsTheWriteButton)
{
    openEditor({addTitle("1.mp3", "Eins", "Band 1"), addTitle("2.mp3", "Zwei", "Band 2")});
    editor->chkAlbum->click();
    editor->chkAlbum->click();
    EXPECT_EQ(frmTagBearbeiten::look(editor->txtAlbumV2), frmTagBearbeiten::Look::Greyed);
    EXPECT_FALSE(editor->txtAlbumV2->isEnabled());
    EXPECT_TRUE(editor->Command6->isEnabled());
}

TEST_F(TagEditorTest, AFileThatCannotBeReadIsReportedAndLeavesTheList)
{
    const QString good = addTitle("gut.mp3", "Gut", "Band");
    const QString bad = settings.DataFolder + "/Musik/kaputt.mp3";
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A run of the letter x has neither an ID3 header nor the 0xFF byte that begins an MPEG
        // frame, so there is nothing in it to read as an MP3. The end of the block closes the
        // file, which puts the bytes on disk before the editor looks.
        f.write(QByteArray(2000, 'x'));
    }
    // The unreadable file comes first on purpose: once it is dropped, the good one must move up to
    // row 0 and be the only entry left.
    openEditor({bad, good});
    ASSERT_EQ(fakes.dialogs.asked.size(), 1);
    EXPECT_EQ(fakes.dialogs.asked[0].title, "Fehler beim Lesen des ID3Tag!");
    EXPECT_EQ(fakes.dialogs.asked[0].text, bad + "\n\nist keine kompatible MP3-Datei!");
    ASSERT_EQ(editor->List2->count(), 1);
    EXPECT_EQ(editor->List2->item(0)->text(), good);
}

using TagEditorDecks = test::TagEditorAudioTest;

// Player two is playing the file that gets rewritten, and player one holds another title, loaded
// but not started. After the save, player two must have a new stream at the old place, while
// player one keeps the same handle, position and stopped state.
TEST_F(TagEditorDecks, AFilePlayingOnPlayerTwoPlaysOnWherItStoodAndPlayerOneIsUntouched)
{
    const QString other = addTitle("eins.mp3", "Eins", "Band");
    const QString playing = addTitle("zwei.mp3", "Zwei", "Band");
    const audio::Handle one = player(1).load(other);
    ASSERT_NE(one, 0u);
    audio::ChannelSetPosition(one, 4000);
    const audio::Handle two = player(2).load(playing);
    ASSERT_NE(two, 0u);
    player(2).start();
    ASSERT_TRUE(audio::ChannelSetPosition(two, 88200));
    // The position is read back after the seek, and this value is what the reloaded stream is
    // compared with. The comparison is exact, so a reload that starts from the beginning or a
    // little off fails.
    const qint64 position = audio::ChannelGetPosition(two);

    openEditor({playing});
    editor->txtTitelV2->setText("Zwei neu");
    writeTags();
    // The deck opens the rewritten file again beside the window.
    ASSERT_TRUE(test::waitForTitleLoads(deckSet));

    EXPECT_TRUE(fakes.dialogs.texts().isEmpty()) << fakes.dialogs.texts().join('|').toStdString();
    EXPECT_EQ(readTags(playing).title, "Zwei neu");
    // The handle has to differ from the old one: an unchanged handle would mean that the deck
    // still reads through the stream opened before the rewrite.
    const audio::Handle reloaded = player(2).Stream();
    EXPECT_NE(reloaded, two);
    EXPECT_EQ(player(2).Path(), playing);
    EXPECT_EQ(audio::ChannelGetPosition(reloaded), position);
    EXPECT_EQ(audio::ChannelIsActive(reloaded), audio::kActivePlaying);
    EXPECT_EQ(player(1).Stream(), one);
    EXPECT_EQ(audio::ChannelGetPosition(one), 4000);
    EXPECT_EQ(audio::ChannelIsActive(one), audio::kActiveStopped);
}

// The deck that played the rewritten file opens it again beside the window: the save ends while that open
// still stands, and the deck plays on once it answers.
TEST_F(TagEditorDecks, TheDeckOpensTheSavedFileAgainBesideTheWindow)
{
    const QString playing = addTitle("zwei.mp3", "Zwei", "Band");
    const audio::Handle before = player(2).load(playing);
    ASSERT_NE(before, 0u);
    player(2).start();
    test::StalledOpen slow(audio::kOpenDeadline);
    // Installed after the first load, so that load goes through normally and the stalled open
    // applies to the one the save causes.
    deckSet.loader().setOpen(slow.open(), slow.deadline());

    openEditor({playing});
    editor->txtTitelV2->setText("Zwei neu");
    writeTags();
    // The tags are already in the file at this point although the deck's open has not been
    // released, which shows that the save does not depend on that open finishing.
    EXPECT_EQ(readTags(playing).title, "Zwei neu");
    EXPECT_TRUE(test::processEventsUntil([&slow] { return slow.opens() == 1; })) << "the deck's open";
    EXPECT_EQ(player(2).Stream(), before) << "nothing waits for the file";
    slow.release();
    ASSERT_TRUE(test::processEventsUntil([this] { return !deckSet.loader().busy(); }));
    EXPECT_NE(player(2).Stream(), before);
    // Being different from the old handle is not enough, since 0, the value of a failed load,
    // differs too.
    EXPECT_NE(player(2).Stream(), 0u);
    EXPECT_EQ(player(2).Path(), playing);
}

// A Pause pressed on that deck while the open stands holds: the title stands paused where it was.
TEST_F(TagEditorDecks, APauseWhileTheDeckOpensTheSavedFileAgainHolds)
{
    // The deck is playing when the save starts, and the reload would normally carry on playing, as
    // the player two test above expects. The pause arrives in between and has to win over that
    // remembered state.
    const QString playing = addTitle("zwei.mp3", "Zwei", "Band");
    const audio::Handle before = player(2).load(playing);
    ASSERT_NE(before, 0u);
    player(2).start();
    ASSERT_TRUE(audio::ChannelSetPosition(before, 88200));
    const qint64 position = audio::ChannelGetPosition(before);
    test::StalledOpen slow(audio::kOpenDeadline);
    deckSet.loader().setOpen(slow.open(), slow.deadline());

    openEditor({playing});
    editor->txtTitelV2->setText("Zwei neu");
    writeTags();
    ASSERT_TRUE(test::processEventsUntil([&slow] { return slow.opens() == 1; }));
    // What the deck's Pause does while its title is on its way.
    ASSERT_TRUE(deckSet.loader().loading(2));
    // holdPause is meant for a title that is still loading, which is why loading(2) is asserted
    // first. It has to be called before release(), because afterwards the open may answer before
    // the pause is noted.
    deckSet.loader().holdPause(2);
    slow.release();
    ASSERT_TRUE(test::processEventsUntil([this] { return !deckSet.loader().busy(); }));
    const audio::Handle reloaded = player(2).Stream();
    ASSERT_NE(reloaded, 0u);
    // Both the state and the place count here: a reload that is paused at the start of the title
    // would satisfy the first check and fail the second.
    EXPECT_EQ(audio::ChannelIsActive(reloaded), audio::kActivePaused);
    EXPECT_EQ(audio::ChannelGetPosition(reloaded), position);
}

// The rename proposal is made from the fields, so characters that cannot stand in a file name are
// refused before a dialog is created. The test calls the handler directly and expects a message
// naming the field together with no rename dialog.
TEST_F(TagEditorTest, ATitleWithASlashIsRefusedNamingTheField)
{
    const QString a = addTitle("a.mp3", "Titel", "Band");
    openEditor({a});
    editor->txtTitelV2->setText("a/b");
    editor->Command7_Click();
    ASSERT_EQ(fakes.dialogs.asked.size(), 1);
    EXPECT_EQ(fakes.dialogs.asked[0].title, "Fehler!");
    EXPECT_EQ(fakes.dialogs.asked[0].text,
              "Sonderzeichen ? \\ / : * < > ! dürfen nicht im Feld Titel vorhanden sein!");
    EXPECT_EQ(editor->renameDialog(), nullptr);

    // The title is made acceptable again so that the artist is the one field left with a refused
    // character. The messages are not cleared in between, so the second one is at index 1.
    editor->txtTitelV2->setText("ab");
    editor->txtInterpretV2->setCurrentText("Band!");
    editor->Command7_Click();
    ASSERT_EQ(fakes.dialogs.asked.size(), 2);
    EXPECT_EQ(fakes.dialogs.asked[1].text,
              "Sonderzeichen ? \\ / : * < > ! dürfen nicht im Feld Interpret vorhanden sein!");
    EXPECT_EQ(editor->renameDialog(), nullptr);
}

// Lists two files but shows one. The rename must change the disk name, the list row, the stored
// path and the record of the shown file, and leave the second row and its record as they were.
TEST_F(TagEditorTest, RenameMovesOnlyTheShownFileAndItsOwnRecord)
{
    const QString a = addTitle("track01.mp3", "Intro", "Band");
    const QString b = addTitle("track02.mp3", "Outro", "Band");
    openEditor({a});
    editor->addEntry(b, b);
    editor->Command7_Click();
    ASSERT_NE(editor->renameDialog(), nullptr);
    // The proposal is built as artist, space, hyphen, space, title in the folder of the old file,
    // so Band and Intro turn track01.mp3 into Band - Intro.mp3.
    const QString expected = settings.DataFolder + "/Musik/Band - Intro.mp3";
    EXPECT_EQ(editor->renameDialog()->lblDateinameAlt->text(), a);
    EXPECT_EQ(editor->renameDialog()->lblDateinameNeu->text(), expected);
    editor->renameDialog()->Command1_Click();
    // The click starts the rename and may return before it is finished. The dialog can be gone by
    // the time it ends, so the condition tests the pointer before asking it.
    ASSERT_TRUE(test::processEventsUntil([this] { return !editor->renameDialog() || !editor->renameDialog()->renaming(); }));

    EXPECT_TRUE(fakes.dialogs.texts().isEmpty()) << fakes.dialogs.texts().join('|').toStdString();
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_TRUE(QFile::exists(expected));
    EXPECT_EQ(editor->datei, expected);
    EXPECT_EQ(editor->List2->item(0)->text(), expected);
    EXPECT_EQ(editor->entryPfad(0), expected);
    EXPECT_EQ(editor->List2->item(1)->text(), b);
    EXPECT_EQ(recordOf(expected).value(Field::Titel), "Intro");
    EXPECT_EQ(recordOf(b).value(Field::Pfad), b);

    // The dialog closed: the editor selects every entry and reads them again, the file under its new name.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(editor->renameDialog(), nullptr);
    EXPECT_TRUE(editor->multiFileMode());
    EXPECT_EQ(editor->List2->selectedItems().size(), 2);
}

// The proposed name is already taken by a file with other content. Refusal has to leave both
// files, the editor's path and the record as they were; comparing the bytes of the occupied file
// shows that it was not replaced.
TEST_F(TagEditorTest, RenameOntoAnExistingFileChangesNothing)
{
    const QString a = addTitle("track01.mp3", "Intro", "Band");
    const QString clash = settings.DataFolder + "/Musik/Band - Intro.mp3";
    {
        QFile f(clash);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anderer Titel");
    }
    openEditor({a});
    editor->Command7_Click();
    ASSERT_NE(editor->renameDialog(), nullptr);
    editor->renameDialog()->Command1_Click();
    // Waits for the message itself, because the refusal is reported after the click has returned.
    ASSERT_TRUE(test::processEventsUntil([this] { return !fakes.dialogs.asked.isEmpty(); }));

    ASSERT_EQ(fakes.dialogs.asked.size(), 1);
    EXPECT_TRUE(fakes.dialogs.asked[0].text.startsWith("Diese Datei wird gerade vom Player wiedergegeben"));
    EXPECT_TRUE(QFile::exists(a));
    EXPECT_EQ(test::fileBytes(clash), "anderer Titel");
    EXPECT_EQ(editor->datei, a);
    EXPECT_EQ(recordOf(a).value(Field::Titel), "Intro");
}

// In the user's folders, whether another of the program's players holds the file, the look at the new name and the
// rename run beside the window: a held file is refused, a free one renamed; the dialog keeps open until they answer.
TEST_F(TagEditorTest, RenameInTheUsersFolderLooksBesideTheWindow)
{
    // A folder outside the test's data folder, which stands for one of the user's own.
    QTemporaryDir folder;
    const QString a = addTitle("track01.mp3", "Intro", "Band", folder.path());
    const QString expected = folder.filePath("Band - Intro.mp3");
    // The held pass must come first: it leaves the file under its old name, which the free pass
    // then needs. The other way round, the first pass would have moved the file away.
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held);
        fakes.dialogs.asked.clear();
        // Holds the file for the length of one pass. The optional is destroyed at the end of the
        // loop body, so the next pass finds the file free again.
        std::optional<FileHold> playing;
        if (held)
            playing.emplace(a);
        openEditor({a});
        editor->Command7_Click();
        // A QPointer becomes null when the dialog is destroyed, which can happen while events are
        // processed below. A plain pointer would dangle there.
        const QPointer<frmDateinamenAendern> dialog = editor->renameDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->Command1_Click();
        // Right after the click the rename has not answered yet, so the dialog has to refuse to
        // close, whether the file is held or free.
        EXPECT_FALSE(dialog->close()) << "closed before the rename answered";
        ASSERT_TRUE(test::processEventsUntil([dialog] { return !dialog || !dialog->renaming(); }));
        EXPECT_EQ(QFile::exists(a), held);
        EXPECT_EQ(QFile::exists(expected), !held);
        EXPECT_EQ(fakes.dialogs.texts().size(), held ? 1 : 0);
        EXPECT_EQ(recordOf(held ? a : expected).value(Field::Titel), "Intro");
        // A refused rename can leave the editor and its dialog standing. Deleting the editor and
        // delivering the pending deletions gives the next pass a fresh start.
        delete editor.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(TagEditorTest, TheProposalEqualToThePathDoesNothing)
{
    // The file already carries the name that its artist and title produce, so there is nothing to
    // rename: the button opens no dialog and shows no message either.
    const QString a = addTitle("Band - Intro.mp3", "Intro", "Band");
    openEditor({a});
    editor->Command7_Click();
    EXPECT_EQ(editor->renameDialog(), nullptr);
    EXPECT_TRUE(fakes.dialogs.asked.isEmpty());
}

TEST_F(TagEditorTest, ClosingEnablesTheMainWindowAndTheGridAgain)
{
    openEditor({addTitle("a.mp3", "A", "B")});
    EXPECT_FALSE(mainWindow->isEnabled());
    // Disabled by hand, so that the check at the end proves that closing enables the grid, not
    // merely that it was enabled all along.
    pane->DataGrid2->setEnabled(false);
    editor->close();
    EXPECT_TRUE(mainWindow->isEnabled());
    EXPECT_TRUE(pane->DataGrid2->isEnabled());
}

} // namespace

// ID3v1 texts are Windows-1252 bytes, read and written: punctuation of an old comment (a 1.0 tag's 30
// bytes too) survives a save, and a title whose bytes also make valid UTF-8 saves into both tags.
TEST_F(TagEditorTest, Id3v1TextsAreWindows1252BytesThroughTheEditorsSave)
{
    // In Windows-1252 the bytes 92, 96, 84 and 93 are the punctuation shown in the field below.
    // The text is 22 bytes long and so fits both the 28 bytes of a 1.1 comment and the 30 of a 1.0
    // one.
    const QByteArray comment("Don\x92t stop \x96 Live \x84" "ok\x93");
    // Track 0 gives the 1.0 layout without a track and 4 gives the 1.1 layout. Combined with ID3v2
    // versions 2.3 and 2.4 this makes four files, each under its own name.
    for (const int track : {0, 4}) {
        for (const int version : {3, 4}) {
            const QString name = QStringLiteral("v1_%1_v2_%2.mp3").arg(track).arg(version);
            const QString path = addTitle(name, "Alt", "Band");
            ASSERT_TRUE(test::editId3v2(path, [](TagLib::ID3v2::Tag& tag) { tag.setTitle("Alt"); }, version));
            ASSERT_TRUE(test::appendRawId3v1(path, "Alt", "Band", "", "2001", comment, track, 17));
            openEditor({path});
            EXPECT_EQ(editor->txtKommentarV2->currentText(), "Don’t stop – Live „ok“") << name.toStdString();
            // The title ends in the bytes DF 93 in Windows-1252. Read as UTF-8 they would be one
            // valid character, U+07D3, so a reader that tries UTF-8 first would show the wrong
            // text.
            editor->txtTitelV2->setText("Gruß“");
            writeTags();

            EXPECT_TRUE(fakes.dialogs.texts().isEmpty()) << name.toStdString() << ": "
                                                         << fakes.dialogs.texts().join('|').toStdString();
            // Keeps a message from one combination from being counted against the following ones.
            fakes.dialogs.asked.clear();
            const QByteArray v1 = test::id3v1TagBytes(path);
            ASSERT_EQ(v1.size(), 128) << name.toStdString();
            // An ID3v1 tag is 128 bytes: TAG, then the title at offset 3, the artist at 33, the
            // album at 63, the year at 93 and the comment at 97. The two zeros after the title
            // show that nothing of a longer text follows.
            EXPECT_EQ(v1.mid(3, 7), QByteArray("Gru\xDF\x93\0\0", 7)) << name.toStdString();
            EXPECT_EQ(v1.mid(97, comment.size()), comment) << name.toStdString();
            const auto t = readTags(path);
            EXPECT_EQ(t.title, "Gruß“") << name.toStdString();
            EXPECT_EQ(t.v1Comment, "Don’t stop – Live „ok“") << name.toStdString();
            clsAudioGenie tags;
            ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
            EXPECT_EQ(tags.ID3V1Title(), "Gruß“") << name.toStdString();
        }
    }
}

// A text Windows-1252 cannot hold is not written as "?": its ID3v1 field keeps the old value and the message
// names it, the other ID3v1 fields and the ID3v2 tag take the new values, and the record follows the file. A
// later save, with the text already in the ID3v2 tag, writes the ID3v1 fields again without a word.
TEST_F(TagEditorTest, AnId3v1TextWindows1252CannotHoldKeepsItsOldValueAndTheOtherFieldsAreWritten)
{
    const QString path = addTitle("kalinka.mp3", "Alt", "Band");
    ASSERT_TRUE(test::appendRawId3v1(path, "Alt", "Band", "", "2010", "", 1, 17));
    openEditor({path});
    editor->txtTitelV2->setText("Калинка");
    editor->txtJahrV2->setCurrentText("2011");
    writeTags();

    ASSERT_EQ(fakes.dialogs.asked.size(), 1) << fakes.dialogs.texts().join('|').toStdString();
    EXPECT_EQ(fakes.dialogs.asked[0].title, "Fehler beim Speichern des ID3v1-Tag");
    EXPECT_TRUE(fakes.dialogs.asked[0].text.contains("Windows-1252")) << fakes.dialogs.asked[0].text.toStdString();
    // The names of the fields that kept their old value end the message. A colon directly before
    // Titel means that it is the only one listed.
    EXPECT_TRUE(fakes.dialogs.asked[0].text.endsWith(": Titel.")) << fakes.dialogs.asked[0].text.toStdString();
    QByteArray v1 = test::id3v1TagBytes(path);
    // The old title and the new year stand side by side in the ID3v1 tag, so one unwritable text
    // does not hold back the other fields.
    EXPECT_EQ(v1.mid(3, 4), QByteArray("Alt\0", 4));
    EXPECT_EQ(v1.mid(93, 4), "2011");
    EXPECT_EQ(readTags(path).title, "Калинка");
    EXPECT_EQ(readTags(path).year, "2011");
    EXPECT_EQ(recordOf(path).value(Field::Titel), "Калинка");
    EXPECT_EQ(recordOf(path).value(Field::Jahr), "2011");

    fakes.dialogs.asked.clear();
    // The Cyrillic title now comes from the ID3v2 tag and is not touched. This time the year and
    // the track change, and the save must succeed without repeating the message while the ID3v1
    // title stays Alt.
    openEditor({path});
    EXPECT_EQ(editor->txtTitelV2->text(), "Калинка");
    editor->txtJahrV2->setCurrentText("2012");
    editor->txtTrackV2->setText("4");
    writeTags();
    EXPECT_TRUE(fakes.dialogs.texts().isEmpty()) << fakes.dialogs.texts().join('|').toStdString();
    v1 = test::id3v1TagBytes(path);
    EXPECT_EQ(v1.mid(3, 4), QByteArray("Alt\0", 4));
    EXPECT_EQ(v1.mid(93, 4), "2012");
    // Offset 126 is the track byte of the 1.1 layout, the last byte before the genre.
    EXPECT_EQ(v1.at(126), char(4));
    EXPECT_EQ(recordOf(path).value(Field::Jahr), "2012");
}

// A save of the year keeps what the ID3v1 tag holds: a 1.1 track that no ID3v2 track stands beside (shown in
// the track field, written into both tags), and a 1.0 comment of 30 bytes (no track: the 1.0 layout).
TEST_F(TagEditorTest, ASaveOfTheYearKeepsTheId3v1TrackAndThirtyByteComment)
{
    // The raw comment and track go into the ID3v1 tag; the shown texts and the caption are what
    // the editor must display for them. Track 0 stands for no track and is shown as an empty
    // field.
    struct Case {
        QByteArray comment;
        int track;
        QString shownComment, shownTrack, caption;
    };
    // The second comment is 27 digits, one byte 93 and two letters, which fills all 30 bytes and
    // leaves no room for a track. The literal is split because a and b would otherwise be read as
    // further hex digits of the escape.
    const Case cases[] {{"c", 7, "c", "7", "ID3v1.1 Tag"},
                        {"123456789012345678901234567\x93" "ab", 0, "123456789012345678901234567“ab", "", "ID3v1.0 Tag"}};
    for (const Case& c : cases) {
        const QString path = addTitle(QStringLiteral("v1_%1.mp3").arg(c.track), "Titel", "Band");
        ASSERT_TRUE(test::appendRawId3v1(path, "Titel", "Band", "", "2001", c.comment, c.track, 17));
        openEditor({path});
        EXPECT_EQ(editor->txtTrackV2->text(), c.shownTrack);
        editor->txtJahrV2->setCurrentText("2002");
        writeTags();

        EXPECT_TRUE(fakes.dialogs.texts().isEmpty()) << fakes.dialogs.texts().join('|').toStdString();
        const QByteArray v1 = test::id3v1TagBytes(path);
        ASSERT_EQ(v1.size(), 128);
        EXPECT_EQ(v1.mid(93, 4), "2002");
        // With a track, the 30 bytes are the comment padded to 28, a zero and the track number;
        // for the first case that is c, 27 zeros, a zero and 7. Without one, the comment takes up
        // the whole space.
        EXPECT_EQ(v1.mid(97, 30), c.track ? c.comment.leftJustified(28, '\0') + '\0' + char(c.track)
                                          : c.comment);
        EXPECT_EQ(readTags(path).track, c.shownTrack);
        EXPECT_EQ(recordOf(path).value(Field::Extra3), c.shownTrack);
        openEditor({path});
        EXPECT_EQ(editor->txtKommentarV2->currentText(), c.shownComment);
        EXPECT_EQ(editor->fraV1->title(), c.caption);
    }
}

// Windows-1252 punctuation in a 1.0 comment that the save does not set (the several-file write of the year)
// goes back as the bytes it came from, and the check after the save reads it as the editor does.
TEST_F(TagEditorTest, AnUntouchedId3v10CommentWithPunctuationLetsTheYearBeSaved)
{
    // The second comment fills all 30 bytes and ends in three punctuation bytes, so losing or
    // widening one would show. The last one ends in 81, a byte to which Windows-1252 assigns no
    // character; it must still come back unchanged.
    const QList<QByteArray> comments {QByteArray("Don\x92t stop \x96 Live \x84" "ok\x93"),
                                      QByteArray("123456789012345678901234567\x93\x84\x92"),
                                      QByteArray("Caf\xE9 \x80 5"), QByteArray("ab\x85\x81")};
    QStringList paths;
    for (const QByteArray& comment : comments) {
        paths << addTitle(QStringLiteral("k%1.mp3").arg(paths.size()), "Titel", "Band");
        ASSERT_TRUE(test::appendRawId3v1(paths.back(), "Titel", "Band", "", "2001", comment, 0, 17));
    }
    openEditor(paths);
    ASSERT_TRUE(editor->multiFileMode());
    // The year is the one field ticked, so the comments are not part of the edit and the save has
    // to carry them over from the old tag.
    editor->chkJahr->click();
    editor->txtJahrV2->setCurrentText("2002");
    writeTags();

    EXPECT_TRUE(fakes.dialogs.texts().isEmpty()) << fakes.dialogs.texts().join('|').toStdString();
    for (int i = 0; i < paths.size(); ++i) {
        const QByteArray v1 = test::id3v1TagBytes(paths[i]);
        ASSERT_EQ(v1.size(), 128);
        EXPECT_EQ(v1.mid(93, 4), "2002") << i;
        // The 1.0 layout keeps its full 30 bytes for the comment, with zeros filling the rest. The
        // save must not switch to 1.1, which would take the last two bytes.
        EXPECT_EQ(v1.mid(97, 30), comments[i].leftJustified(30, '\0')) << i;
        EXPECT_EQ(recordOf(paths[i]).value(Field::Jahr), "2002") << i;
    }
}

// The lyrics field shows the first lyrics frame: a save of another field leaves every lyrics frame as it
// was, a changed text goes into the shown frame under its own language and description, and a file without
// lyrics gets no empty frame.
TEST_F(TagEditorTest, TheSaveKeepsLyricsFramesAndChangesOnlyTheShownText)
{
    // Lists the lyrics frames in the order of the tag as language, description and text joined by
    // bars, so one comparison covers number, order and content. The frames are numbered from 1.
    const auto lyricsOf = [](const QString& path) {
        clsAudioGenie tags;
        EXPECT_EQ(tags.AUDIOAnalyzeFile(path), 1);
        QStringList frames;
        for (qint16 k = 1; k <= tags.ID3V2GetLyrics(); ++k)
            frames << tags.ID3V2GetLyricLanguage(k) + '|' + tags.ID3V2GetLyricDescription(k) + '|' + tags.ID3V2GetLyric(k);
        return frames;
    };
    const QString path = addTitle("lyrics.mp3", "Titel", "Band");
    ASSERT_TRUE(test::editId3v2(path, [](TagLib::ID3v2::Tag& tag) {
        for (const auto& [language, description, text] :
             {std::tuple {"deu", "", "Erste Strophe\r\nZweite Zeile"}, {"eng", "translation", "First verse"}}) {
            auto* frame = new TagLib::ID3v2::UnsynchronizedLyricsFrame(TagLib::String::UTF8);
            frame->setLanguage(language);
            frame->setDescription(description);
            frame->setText(TagLib::String(text, TagLib::String::UTF8));
            // The tag takes ownership of the frame, so it is not deleted here.
            tag.addFrame(frame);
        }
    }));
    const QStringList before = lyricsOf(path);
    ASSERT_EQ(before, QStringList({"deu||Erste Strophe\r\nZweite Zeile", "eng|translation|First verse"}));
    const QString bare = addTitle("ohne.mp3", "Ohne", "Band");

    // One file has two lyrics frames and the other has none; both get a new title and no change to
    // the lyrics.
    for (const QString& file : {path, bare}) {
        openEditor({file});
        editor->txtTitelV2->setText("Neuer Titel");
        writeTags();
        EXPECT_TRUE(fakes.dialogs.texts().isEmpty()) << fakes.dialogs.texts().join('|').toStdString();
    }
    // The frame holds a carriage return and line feed, while the text field hands back a plain
    // line feed. That difference must not count as an edit, or the save would rewrite the frame
    // with other line ends.
    EXPECT_EQ(lyricsOf(path), before);
    EXPECT_EQ(lyricsOf(bare), QStringList());

    openEditor({path});
    EXPECT_EQ(editor->Text1->toPlainText(), "Erste Strophe\nZweite Zeile");
    editor->Text1->setPlainText("Neue Strophe");
    writeTags();
    // The new text goes into the first frame, which keeps its language deu and its empty
    // description. The second frame is not shown and stays as it is.
    EXPECT_EQ(lyricsOf(path), QStringList({"deu||Neue Strophe", "eng|translation|First verse"}));
    openEditor({path});
    editor->Text1->setPlainText("");
    writeTags();
    // Emptying the field removes the shown frame rather than leaving one without text, and the
    // English frame is then the only one.
    EXPECT_EQ(lyricsOf(path), QStringList({"eng|translation|First verse"}));
}

// A Lyrics3 tag before the ID3v1 tag stays as it was through the editor's save, and reads as the Windows-1252
// it is written in.
TEST_F(TagEditorTest, ALyrics3TagStaysThroughTheSaveAndReadsAsWindows1252)
{
    const QString path = addTitle("lyrics3.mp3", "Titel", "Band");
    // The text field states 5 bytes, and the 000024 before the end marker counts from LYRICSBEGIN
    // through the text: 11 + 3 + 5 + 5. The literal is split after 93 because the following 0
    // would be taken as a hex digit.
    const QByteArray lyrics3("LYRICSBEGINLYR00005Gru\xDF\x93" "000024LYRICS200");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        ASSERT_EQ(f.write(lyrics3), lyrics3.size());
    }
    // Appended after the lyrics, since a Lyrics3 block stands directly before the ID3v1 tag at the
    // end of the file.
    ASSERT_TRUE(test::appendRawId3v1(path, "Titel", "Band", "", "2001", "", 1, 17));
    openEditor({path});
    editor->txtTitelV2->setText("Gruß“");
    writeTags();

    EXPECT_TRUE(fakes.dialogs.texts().isEmpty()) << fakes.dialogs.texts().join('|').toStdString();
    const QByteArray bytes = test::fileBytes(path);
    // Counts back from the end: 128 bytes for the ID3v1 tag, then the 39 bytes of the lyrics
    // block. This checks its place as well as its content.
    EXPECT_EQ(bytes.mid(bytes.size() - 128 - lyrics3.size(), lyrics3.size()), lyrics3);
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(tags.LYRICSLyrics(), "Gruß“");
    EXPECT_EQ(tags.ID3V1Title(), "Gruß“");
}

namespace {

// Spreads a number over four bytes with seven bits in each, the highest first, as ID3v2 stores its
// tag size: 300 becomes 0, 0, 2, 44, since 2 * 128 + 44 = 300. Numbers of more than 28 bits would
// lose their upper part.
QByteArray syncSafe(quint32 n)
{
    const char size[4] = {char((n >> 21) & 0x7F), char((n >> 14) & 0x7F), char((n >> 7) & 0x7F), char(n & 0x7F)};
    return QByteArray(size, 4);
}

// A frame of a version 2.3 tag, and one of a 2.4 tag.
QByteArray frame3(const char* id, quint8 format, const QByteArray& body)
{
    QByteArray size(4, '\0');
    qToBigEndian<quint32>(quint32(body.size()), size.data());
    // The first flag byte stays 0, and format fills the second, which holds the encryption (0x40)
    // and grouping (0x20) bits. The size before them is a plain big-endian number in version 2.3.
    return QByteArray(id, 4) + size + '\0' + char(format) + body;
}
// Version 2.4 stores the frame size with seven bits to a byte, unlike 2.3. For bodies below 128
// bytes both forms are equal, so a mix-up would not show with short frames.
QByteArray frame4(const char* id, const QByteArray& body)
{
    return QByteArray(id, 4) + syncSafe(quint32(body.size())) + QByteArray(2, '\0') + body;
}

// A version 2.3 text frame as mutagen writes it: UTF-16 with a byte order mark and a closing zero.
QByteArray utf16Frame3(const char* id, const QString& text)
{
    // Encoding 1 followed by the mark FF FE announces UTF-16 with the low byte first, so the loop
    // puts the low byte of a character before its high byte: T becomes 54 00.
    QByteArray body("\x01\xff\xfe", 3);
    for (const QChar c : text)
        body.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return frame3(id, 0, body + QByteArray(2, '\0'));
}

// Puts a tag of the version around frames in place of the file's ID3v2 tag.
void replaceId3v2Tag(const QString& path, int version, const QByteArray& frames)
{
    QByteArray file = test::fileBytes(path);
    // The size in the header covers the frames and 32 zero bytes of padding behind them. The right
    // side still reads the old content, so the old tag's own size, in bytes 6 to 9, decides where
    // the audio begins. The file must therefore start with an ID3v2 tag.
    file = QByteArray("ID3") + char(version) + QByteArray(2, '\0') + syncSafe(quint32(frames.size() + 32)) + frames
           + QByteArray(32, '\0') + file.mid(10 + ((file[6] << 21) | (file[7] << 14) | (file[8] << 7) | file[9]));
    QFile f(path);
    // A failed ASSERT in here ends this helper and not the test that called it; the test is marked
    // as failed but runs on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(file), file.size());
}

} // namespace

// Frames with the grouping or encryption flag that the save does not change: a grouped user text keeps its
// text, an encrypted frame stays byte for byte.
TEST_F(TagEditorTest, GroupedAndEncryptedFramesComeThroughTheSave)
{
    // The body begins with 81, which is no text encoding, so a save that treated it as text could
    // not reproduce it. The whole frame is kept in a variable to be searched for later, header and
    // flag included.
    const QByteArray encrypted = frame3("TCOM", 0x40, QByteArray("\x81\x13\xFE\x00\x7F geheim", 13));
    const QString path = addTitle("flags.mp3", "Titel", "Band");
    // The grouping flag puts one group byte, here 5, before the body of the TXXX frame. A reader
    // has to skip it before it comes to the encoding byte 0, or the description and text come out
    // wrong.
    replaceId3v2Tag(path, 3, frame3("TIT2", 0, QByteArray("\0Titel", 6)) + frame3("TPE1", 0, QByteArray("\0Band", 5))
                                 + frame3("TXXX", 0x20, QByteArray("\x05\0Quelle\0Schallplatte", 21)) + encrypted
                                 + frame3("TALB", 0, QByteArray("\0Album", 6)));
    openEditor({path});
    EXPECT_EQ(editor->txtAlbumV2->currentText(), "Album");
    editor->txtTitelV2->setText("Neuer Titel");
    writeTags();

    EXPECT_TRUE(fakes.dialogs.texts().isEmpty()) << fakes.dialogs.texts().join('|').toStdString();
    EXPECT_TRUE(test::id3v2TagBytes(path).contains(encrypted));
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(tags.ID3V2Title(), "Neuer Titel");
    EXPECT_EQ(tags.ID3V2Album(), "Album");
    ASSERT_EQ(tags.ID3V2GetUserTexts(), 1);
    EXPECT_EQ(tags.ID3V2GetUserTextDescription(1), "Quelle");
    EXPECT_EQ(tags.ID3V2GetUserText(1), "Schallplatte");
    // The encrypted frame must also still be found as a frame when the tag is read, not just as
    // bytes somewhere inside it.
    EXPECT_EQ(tags.ID3V2GetFrameCount(platform::tags::frameId("TCOM")), 1);
}

// What the user left in the editor is no edit: frames of several values, as taggers write them into a 2.4 tag,
// come through a save of the title byte for byte. In a 2.3 tag whose date is a time stamp (saved as 2.3 by a
// program that did not convert it), a new year gives the tag one date of its version: year, date and time.
TEST_F(TagEditorTest, FieldsLeftAsTheyWereKeepTheirFramesAndANewYearLeavesOneDate)
{
    // In these 2.4 frames a zero separates the values of one field, and 3 stands for UTF-8. The
    // literals are split after the escape because a letter such as E, B or A would be read as
    // another hex digit.
    const QByteArray artists = frame4("TPE1", QByteArray("\x03" "Erster\0Zweiter", 15));
    const QByteArray genres = frame4("TCON", QByteArray("\x03" "Rock\0Pop", 9));
    const QByteArray composers = frame4("TCOM", QByteArray("\x03" "Bach\0H\xc3\xa4ndel", 13));
    const QByteArray userTexts = frame4("TXXX", QByteArray("\x03" "Quelle\0Platte\0Band", 19));
    const QByteArray album = frame4("TALB", QByteArray("\x03" "Album", 6));
    const QString several = addTitle("several.mp3", "Titel", "Band");
    replaceId3v2Tag(several, 4, frame4("TIT2", QByteArray("\x03" "Titel", 6)) + artists + album + genres + composers
                                    + userTexts);
    openEditor({several});
    // The field shows several values joined by a slash. Saving that joined text would turn two
    // values into one, so an untouched field must not be written back.
    EXPECT_EQ(editor->txtInterpretV2->currentText(), "Erster / Zweiter");
    EXPECT_EQ(editor->cmbStilV2->currentText(), "Rock / Pop");
    editor->txtTitelV2->setText("Neuer Titel");
    writeTags();
    EXPECT_TRUE(fakes.dialogs.texts().isEmpty()) << fakes.dialogs.texts().join('|').toStdString();
    QByteArray tag = test::id3v2TagBytes(several);
    // Each search starts where the last frame was found, so the loop checks the order of the
    // frames along with their bytes.
    qsizetype at = 0;
    for (const QByteArray& kept : {artists, album, genres, composers, userTexts}) {
        at = tag.indexOf(kept, at);
        EXPECT_GE(at, 0) << kept.left(4).toStdString() << " changed or moved: " << tag.toHex().toStdString();
    }
    EXPECT_EQ(readTags(several).title, "Neuer Titel");

    const std::vector<QByteArray> others {utf16Frame3("TIT2", "Titel"), utf16Frame3("TPE1", "Band"),
                                          utf16Frame3("TALB", "Album"), utf16Frame3("TCON", "Rock")};
    const QString stamped = addTitle("stamped.mp3", "Titel", "Band");
    // The time stamp sits between the album and the genre, so the check below sees whether frames
    // on either side of it were moved or rewritten.
    replaceId3v2Tag(stamped, 3, others[0] + others[1] + others[2] + utf16Frame3("TDRC", "2001-05-12T13:45") + others[3]);
    openEditor({stamped});
    EXPECT_EQ(editor->txtJahrV2->currentText(), "2001");
    editor->txtJahrV2->setCurrentText("1999");
    writeTags();
    EXPECT_TRUE(fakes.dialogs.texts().isEmpty()) << fakes.dialogs.texts().join('|').toStdString();
    tag = test::id3v2TagBytes(stamped);
    // The byte after ID3 is the major version: the save keeps the tag at 2.3 although it held a
    // frame id of 2.4.
    EXPECT_EQ(tag.at(3), '\x03');
    at = 0;
    for (const QByteArray& kept : others) {
        at = tag.indexOf(kept, at);
        EXPECT_GE(at, 0) << kept.left(4).toStdString() << " changed or moved: " << tag.toHex().toStdString();
    }
    // The stamp 2001-05-12T13:45 must be split into the 2.3 frames: TYER takes the new year 1999,
    // TDAT the day and month as 1205, and TIME the hour and minute as 1345.
    EXPECT_FALSE(tag.contains("TDRC")) << tag.toHex().toStdString();
    for (const QByteArray& date : {frame3("TYER", 0, QByteArray("\0" "1999", 5)), frame3("TDAT", 0, QByteArray("\0" "1205", 5)),
                                   frame3("TIME", 0, QByteArray("\0" "1345", 5))})
        EXPECT_EQ(tag.count(date), 1) << date.left(4).toStdString() << ": " << tag.toHex().toStdString();
    EXPECT_EQ(readTags(stamped).year, "1999");
    EXPECT_EQ(recordOf(stamped).value(Field::Jahr), "1999");
}

// A version 2.2 frame: a three-letter id and a three-byte size.
QByteArray frame2(const char* id, const QByteArray& body)
{
    // The size is a plain big-endian number, one byte to each conversion to char, which keeps the
    // low eight bits. There are no flag bytes, so the header is six bytes long.
    const auto n = quint32(body.size());
    return QByteArray(id, 3) + char(n >> 16) + char(n >> 8) + char(n) + body;
}

// A new year, or an empty one, in each shape of date a tagger leaves: the year lands in every date frame that
// carries it (a 2.3 tag's time stamp beside its TYER, the first value of a 2.4 stamp, a 2.4 tag's TYER and TDAT
// as one stamp), and the tag ends with one date, every other frame byte for byte. An empty year takes the whole
// date with it, a new one the recording dates of TRDA. A 2.2 tag is saved as 2.3, its date with it. The editor
// shows the year again, and mutagen and ffprobe read it, or no date.
TEST_F(TagEditorTest, ANewOrEmptyYearLeavesOneDateInEachShapeOfDate)
{
    const QByteArray stamp = utf16Frame3("TDRC", "2001-05-12T13:45");
    const QByteArray year = frame3("TYER", 0, QByteArray("\0" "2001", 5));
    const QByteArray dates23 = year + frame3("TDAT", 0, QByteArray("\0" "1205", 5))
                               + frame3("TIME", 0, QByteArray("\0" "1345", 5))
                               + frame3("TRDA", 0, QByteArray("\0" "12 May 2001", 12));
    const QByteArray dates22 = frame2("TYE", QByteArray("\0" "2001", 5)) + frame2("TDA", QByteArray("\0" "1205", 5))
                               + frame2("TIM", QByteArray("\0" "1345", 5));
    // Two values with a zero between them: 1 + 10 + 1 + 4 = 16 bytes. The literal is split after
    // the zero because the digit 2 would otherwise belong to the octal escape.
    const QByteArray twoValues = frame4("TDRC", QByteArray("\x03" "2001-05-12\0" "2003", 16));
    // The year changes while day, month and time stay. TRDA is missing here because the new year
    // no longer matches its recording dates.
    const QList<QByteArray> dates23After {frame3("TYER", 0, QByteArray("\0" "1999", 5)),
                                          frame3("TDAT", 0, QByteArray("\0" "1205", 5)),
                                          frame3("TIME", 0, QByteArray("\0" "1345", 5))};
    struct Case {
        const char* name;
        int version;
        QByteArray dates; // between the other frames
        const char* typed;
        QList<QByteArray> after; // every date frame after the save
    };
    // Typing the year already shown, 2001, is no edit, so that 2.3 case keeps its TRDA frame. In
    // the two-value stamp 1999 replaces the year of the first value and 2003 stays. The 2.4 tag
    // with TYER 2001 and TDAT 1205 ends with one TDRC of 1999-05-12, still in encoding 0. An empty
    // list means that no date frame may remain.
    const QList<Case> cases {
        {"2.3 stamp and year", 3, stamp + year, "1999", dates23After},
        {"2.3 year and stamp cleared", 3, year + stamp, "", {}},
        {"2.3 year, date, time and recording dates", 3, dates23, "1999", dates23After},
        {"2.3 year, date, time and recording dates cleared", 3, dates23, "", {}},
        {"2.3 year, date, time and recording dates kept", 3, dates23, "2001",
         {year, frame3("TDAT", 0, QByteArray("\0" "1205", 5)), frame3("TIME", 0, QByteArray("\0" "1345", 5)),
          frame3("TRDA", 0, QByteArray("\0" "12 May 2001", 12))}},
        {"2.4 stamp of two values", 4, twoValues, "1999", {frame4("TDRC", QByteArray("\x03" "1999-05-12\0" "2003", 16))}},
        {"2.4 stamp of two values cleared", 4, twoValues, "", {}},
        {"2.4 stamp with a time cleared", 4, frame4("TDRC", QByteArray("\x03" "2001-05-12T13:45")), "", {}},
        {"2.4 stamp of a month cleared", 4, frame4("TDRC", QByteArray("\x03" "2001-05")), "", {}},
        {"2.4 stamp of a year cleared", 4, frame4("TDRC", QByteArray("\x03" "2001")), "", {}},
        // As ffmpeg writes it.
        {"2.4 stamp of a year, ended by a zero, cleared", 4, frame4("TDRC", QByteArray("\x03" "2001\0", 6)), "", {}},
        {"2.4 tag with 2.3's year and date", 4,
         frame4("TYER", QByteArray("\0" "2001", 5)) + frame4("TDAT", QByteArray("\0" "1205", 5)), "1999",
         {frame4("TDRC", QByteArray("\0" "1999-05-12", 11))}},
        {"2.4 tag with 2.3's year and date cleared", 4,
         frame4("TYER", QByteArray("\0" "2001", 5)) + frame4("TDAT", QByteArray("\0" "1205", 5)), "", {}},
        {"2.2 year, date and time kept", 2, dates22, "2001",
         {frame3("TYER", 0, QByteArray("\0" "2001", 5)), frame3("TDAT", 0, QByteArray("\0" "1205", 5)),
          frame3("TIME", 0, QByteArray("\0" "1345", 5))}},
        {"2.2 year, date and time", 2, dates22, "1999", dates23After},
        {"2.2 year, date and time cleared", 2, dates22, "", {}},
    };
    // Written in UTF-16, so that a frame rebuilt in another encoding differs in its bytes even
    // where the text is the same.
    const QList<QByteArray> others {utf16Frame3("TIT2", "Titel"), utf16Frame3("TPE1", "Band"),
                                    utf16Frame3("TALB", "Album"), utf16Frame3("TCON", "Rock")};
    // The same four texts in the form of version 2.2, which has frame ids of its own: TT2, TP1,
    // TAL and TCO.
    const QList<QByteArray> others22 {frame2("TT2", QByteArray("\0Titel", 6)), frame2("TP1", QByteArray("\0Band", 5)),
                                      frame2("TAL", QByteArray("\0" "Album", 6)), frame2("TCO", QByteArray("\0Rock", 5))};
    // What a 2.2 tag's frames become where the editor changes none of them.
    const QList<QByteArray> others22After {frame3("TPE1", 0, QByteArray("\0Band", 5)),
                                           frame3("TALB", 0, QByteArray("\0" "Album", 6)),
                                           frame3("TCON", 0, QByteArray("\0Rock", 5))};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = addTitle(QStringLiteral("dates%1.mp3").arg(n++), "Titel", "Band");
        const QList<QByteArray>& before = c.version == 2 ? others22 : others;
        // The dates go between the album and the genre, so that frames moved while the dates are
        // replaced come out in the wrong order below.
        replaceId3v2Tag(path, c.version, before[0] + before[1] + before[2] + c.dates + before[3]);
        openEditor({path});
        EXPECT_EQ(editor->txtJahrV2->currentText(), "2001");
        editor->txtJahrV2->setCurrentText(c.typed);
        // The title changes as well in the 2.2 cases. For that reason others22After has no title
        // frame, and the title check further down expects the new text.
        if (c.version == 2)
            editor->txtTitelV2->setText("Neuer Titel");
        writeTags();
        EXPECT_TRUE(fakes.dialogs.texts().isEmpty()) << fakes.dialogs.texts().join('|').toStdString();
        // Ends the window now if it still exists, so that the file is opened by a new one later;
        // deleting a null pointer does nothing.
        delete editor.data();

        const QByteArray tag = test::id3v2TagBytes(path);
        // A 2.2 tag comes out as 2.3, while 2.3 and 2.4 keep their version: max(2, 3) is 3 and
        // max(4, 3) is 4.
        EXPECT_EQ(int(tag.at(3)), std::max(c.version, 3));
        qsizetype at = 0;
        for (const QByteArray& kept : c.version == 2 ? others22After : others) {
            at = tag.indexOf(kept, at);
            EXPECT_GE(at, 0) << kept.left(4).toStdString() << " changed or moved: " << tag.toHex().toStdString();
        }
        // Looks up each date id in the frames expected for this case. One that is listed must
        // occur once and match byte for byte; one that is not listed must not occur at all, which
        // catches a leftover beside the new date.
        for (const char* id : {"TYER", "TDAT", "TIME", "TRDA", "TDRC"}) {
            const auto made =
                std::find_if(c.after.begin(), c.after.end(), [&](const QByteArray& d) { return d.startsWith(id); });
            EXPECT_EQ(tag.count(id), made == c.after.end() ? 0 : 1) << id << ": " << tag.toHex().toStdString();
            if (made != c.after.end())
                EXPECT_TRUE(tag.contains(*made)) << id << ": " << tag.toHex().toStdString();
        }
        EXPECT_EQ(readTags(path).year, c.typed);
        EXPECT_EQ(readTags(path).title, c.version == 2 ? "Neuer Titel" : "Titel");
        EXPECT_EQ(recordOf(path).value(Field::Jahr), c.typed);
        // Texts of the old date that must no longer turn up. A changed year rules out 2001; a
        // cleared one rules out the day and month 1205 and the time 1345 too, since they go with
        // the year.
        QStringList gone;
        if (QString(c.typed) != "2001")
            gone << "2001";
        if (QString(c.typed).isEmpty())
            gone << "1205" << "1345";
        EXPECT_TRUE(test::othersReadOneDate(path, c.typed, gone));
        // Opens the saved file once more, because the editor must find the year in whichever date
        // frames the save chose, or show an empty field.
        openEditor({path});
        EXPECT_EQ(editor->txtJahrV2->currentText(), c.typed) << "reopened";
        delete editor.data();
    }
}
