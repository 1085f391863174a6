#pragma once
// Archive titles made in the test run for the tag editor: MP3 files with their archive records, the
// archive's pane on a stand-in main window, and an editor over a chosen set of entries.

#include "archive/archive_fixture.h"
#include "archive/archivegrid.h"
#include "archive/archivepane.h"
#include "archive/archiveview.h"
#include "decks/DeckSet.h"
#include "platform/audio/audio.h"
#include "support/events_until.h"
#include "support/tag_fixtures.h"
#include "tageditor/frmTagBearbeiten.h"
#include "tags/clsAudioGenie.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <taglib/id3v2tag.h>

namespace sonavi::test {

class TagEditorTest : public ArchiveTest {
protected:
    static void SetUpTestSuite()
    {
        templateDir_ = new QTemporaryDir;
        templateMp3_ = templateDir_->filePath(QStringLiteral("template.mp3"));
        ASSERT_TRUE(makeMp3(templateMp3_, 44100, 2, {}, 2.0));
    }
    static void TearDownTestSuite()
    {
        delete templateDir_;
        templateDir_ = nullptr;
    }

    void SetUp() override
    {
        ArchiveTest::SetUp();
        createArchive();
        mainWindow = std::make_unique<QWidget>();
        pane = new ArchivePane(mainWindow.get(), archiveDatabase(), settings);
        pane->Data1->setDatabaseName(settings.ArchivPfad);
    }
    void TearDown() override
    {
        if (editor)
            delete editor.data();
        mainWindow.reset();
        ArchiveTest::TearDown();
    }

    // An MP3 file with an ID3v2 title and artist and its archive record, in folder (the data folder's "Musik"
    // where none is given).
    QString addTitle(const QString& name, const QString& title, const QString& artist, QString folder = {})
    {
        if (folder.isEmpty())
            folder = settings.DataFolder + QStringLiteral("/Musik");
        QDir().mkpath(folder);
        const QString path = folder + QLatin1Char('/') + name;
        EXPECT_TRUE(QFile::copy(templateMp3_, path));
        QFile(path).setPermissions(QFile(path).permissions() | QFileDevice::WriteOwner);
        EXPECT_TRUE(editId3v2(path, [&](TagLib::ID3v2::Tag& tag) {
            tag.setTitle(TagLib::String(title.toStdString(), TagLib::String::UTF8));
            tag.setArtist(TagLib::String(artist.toStdString(), TagLib::String::UTF8));
            tag.setAlbum("Altes Album");
        }));
        addRecord(title, artist, path);
        return path;
    }

    // The editor over paths (each its own archive Pfad), shown and activated as the opener does.
    frmTagBearbeiten* openEditor(const QStringList& paths)
    {
        pane->Data1->refresh();
        editor = new frmTagBearbeiten(mainWindow.get(), pane->DataGrid2, pane->Data1, &deckSet, settings);
        for (const QString& path : paths)
            editor->addEntry(path, path);
        editor->Form_Activate();
        waitForRead();
        return editor;
    }

    // Lets the window's events run until the editor's reading has shown what it read beside the window.
    void waitForRead()
    {
        ASSERT_TRUE(processEventsUntil([this] { return !editor || !editor->readingFiles(); }))
            << "the reading did not end";
    }

    // Lets the window's events run until the editor's write has ended: its saves run beside the window.
    void waitForWrite()
    {
        ASSERT_TRUE(processEventsUntil([this] { return !editor || !editor->writing(); })) << "the write did not end";
    }
    // "Tag schreiben", waited for.
    void writeTags()
    {
        editor->WriteTags();
        waitForWrite();
    }

    ArchiveRecord recordOf(const QString& path)
    {
        const auto ids = archiveDatabase().idsWithPath(path);
        return ids && ids->size() == 1 ? archiveDatabase().record(ids->front()) : ArchiveRecord();
    }

    struct FileTags {
        QString title, artist, album, year, genre, v1Comment, rating, track, bpm, lyric, encoder;
        int ratingFrames = 0;
    };
    static FileTags readTags(const QString& path)
    {
        clsAudioGenie tags;
        EXPECT_EQ(tags.AUDIOAnalyzeFile(path), 1);
        FileTags t {tags.ID3V2Title(), tags.ID3V2Artist(), tags.ID3V2Album(), tags.ID3V2Year(), tags.ID3V2Genre(),
                    tags.ID3V1Comment(), tags.ID3V2GetLastComment(QStringLiteral("MusicMatch_Preference")),
                    tags.ID3V2Track(), tags.ID3V2BeatsPerMinute(), tags.ID3V2GetLyric(1), tags.ID3V2Encoder()};
        for (qint16 k = 1; k <= tags.ID3V2GetComments(); ++k)
            if (tags.ID3V2GetCommentDescription(k) == QLatin1String("MusicMatch_Preference"))
                ++t.ratingFrames;
        return t;
    }

    DeckSet deckSet {settings};
    Deck& player(int n) { return deckSet.deck(n); }
    std::unique_ptr<QWidget> mainWindow;
    ArchivePane* pane = nullptr;
    QPointer<frmTagBearbeiten> editor;

    static inline QTemporaryDir* templateDir_ = nullptr;
    static inline QString templateMp3_;
};

// The same with an offline audio device, for the decks and the decoding streams.
class TagEditorAudioTest : public TagEditorTest {
protected:
    void SetUp() override
    {
        TagEditorTest::SetUp();
        ASSERT_TRUE(audio::InitOffline(0));
    }
    void TearDown() override
    {
        TagEditorTest::TearDown();
        while (audio::Free()) {
        }
    }
};

} // namespace sonavi::test
