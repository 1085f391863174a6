// Every save path asks once before it replaces an existing file: the save dialog itself, or the command's
// own question where it has one. "Nein" leaves the file as it was, byte for byte.
#include "playlist_fixture.h"

#include "core/printtarget.h"
#include "platform/audio/audio.h"
#include "platform/audio/capture.h"
#include "platform/mixer/scriptedmixer.h"
#include "playlists/savedplaylists.h"
#include "shell/coverpicture.h"
#include "soundtools/frmRecTest.h"
#include "support/data_folder.h"
#include "support/events_until.h"

#include <QPainter>
#include <QPrinter>

using namespace sonavi;
using namespace sonavi::test;

namespace {

// A recording device that records nothing: the recorder saves what an earlier recording left.
class SilentCapture final : public audio::CaptureDevice {
public:
    bool open(int, Sink) override { return true; }
    bool start() override { return true; }
    void stop() override {}
};

class SaveQuestionTest : public PlaylistTest {
protected:
    void SetUp() override
    {
        PlaylistTest::SetUp();
        ASSERT_TRUE(audio::InitOffline(0));
        playlist(1).append(row(QStringLiteral("Eins"), QStringLiteral("/m/eins.mp3")));
        controls->AktiveListe = 1;
    }
    void TearDown() override
    {
        while (audio::Free()) {
        }
        PlaylistTest::TearDown();
    }

    QString inDataFolder(const QString& name) const { return settings.DataFolder + u'/' + name; }

    // The questions asked, the dialog's own one named by its file.
    QStringList questions() const
    {
        QStringList out;
        for (const AskedDialog& a : fakes.dialogs.asked)
            if (a.kind != QLatin1String("saveFileName"))
                out << a.text;
        return out;
    }
};

const QString databaseQuestion = QStringLiteral("Datenbank besteht bereits, soll diese überschrieben werden?");

TEST_F(SaveQuestionTest, EachSavePathAsksOnceBeforeItReplacesAFile)
{
    const auto mixer = std::make_shared<platform::ScriptedMixer>();
    mixer->captures = {{"Line", true, 40}};
    const RecorderDevices devices {[] { return std::make_unique<SilentCapture>(); }, mixer};
    CoverPicture cover(settings, nullptr, nullptr);
    const QString coverFolder = coverSaveFolder(settings.DataFolder);
    QDir().mkpath(coverFolder);
    QDir().mkpath(inDataFolder(QStringLiteral("Wiedergabeliste")));
    QDir().mkpath(inDataFolder(QStringLiteral("Musikarchiv")));
    const QString recording = inDataFolder(QStringLiteral("temp.mp3"));
    QFile rec(recording);
    ASSERT_TRUE(rec.open(QIODevice::WriteOnly));
    rec.write("die Aufnahme");
    rec.close();

    const auto saveRecording = [&] {
        frmRecTest* window = frmRecTest::open(nullptr, settings, recording, devices);
        ASSERT_TRUE(window);
        window->cmdSaveRecording_Click();
        ASSERT_TRUE(processEventsUntil([window] { return !window->saving(); }));
        delete window;
    };

    struct Row {
        const char* path;
        QString target;                  // the existing file
        QStringList chosen;              // the dialogs' answers before the cancel that ends them
        QList<QMessageBox::StandardButton> before; // answers to questions before the one about the target
        QStringList asked;               // the questions, up to the one about the target
        std::function<void()> save;
    };
    const QString wil = inDataFolder(QStringLiteral("Wiedergabeliste/party.wil"));
    const QString otherArchive = inDataFolder(QStringLiteral("Musikarchiv/anderes.mav"));
    const QString listDatabase = inDataFolder(QStringLiteral("Wiedergabeliste/archiv.mav"));
    const QString completed = coverFolder + QStringLiteral("Mr. Big.jpg");
    const QList<Row> rows {
        {"m3u", inDataFolder(QStringLiteral("liste.m3u")), {inDataFolder(QStringLiteral("liste.m3u"))}, {},
         {inDataFolder(QStringLiteral("liste.m3u"))},
         [&] {
             controls->m3uSpeichern->trigger();
             ASSERT_TRUE(processEventsUntil([&] { return !controls->findChild<QObject*>(QStringLiteral("m3uExport")); }));
         }},
        {"PDF", inDataFolder(QStringLiteral("meins.pdf")), {inDataFolder(QStringLiteral("meins.pdf"))}, {},
         {inDataFolder(QStringLiteral("meins.pdf"))},
         [this] {
             PrintTarget target(settings.DataFolder);
             if (!target.chooseOutput(nullptr, QStringLiteral("Kein Drucker gefunden - Charts als PDF-Datei speichern")))
                 return;
             QPainter painter;
             ASSERT_TRUE(painter.begin(&target.printer()));
             painter.drawText(100, 100, QStringLiteral("neu"));
             painter.end();
             EXPECT_EQ(savePdf(target.takeSave()), QString()); // the PDF takes the chosen file's place
         }},
        {"recorder", inDataFolder(QStringLiteral("Mitschnitt.mp3")), {inDataFolder(QStringLiteral("Mitschnitt.mp3"))},
         {}, {inDataFolder(QStringLiteral("Mitschnitt.mp3"))}, saveRecording},
        // A name typed without its extension: the dialog completes it and asks about the completed name.
        {"recorder, a name typed without its extension", inDataFolder(QStringLiteral("aufnahme.mp3")),
         {inDataFolder(QStringLiteral("aufnahme"))}, {}, {inDataFolder(QStringLiteral("aufnahme.mp3"))}, saveRecording},
        {"cover", coverFolder + QStringLiteral("cover.jpg"), {coverFolder + QStringLiteral("cover.jpg")}, {},
         {coverFolder + QStringLiteral("cover.jpg")}, [&] { cover.BildSpeichern_Click(); }},
        // The writer completes a name without a picture extension: the question is about the completed name.
        {"cover, a name completed", completed, {coverFolder + QStringLiteral("Mr. Big")}, {},
         {QStringLiteral("Die Datei \"%1\" gibt es schon.\nSoll sie ersetzt werden?").arg(completed)},
         [&] { cover.BildSpeichern_Click(); }},
        // The list asks whether to append first ("Nein" here), then the database's question: the dialog does not.
        {".wil", wil, {wil}, {QMessageBox::No},
         {QStringLiteral("Die Titel dieser Wiedergabeliste können an die zu speichernde Wiedergabeliste:\n\n%1\n\n"
                         "angehängt werden.\n\nMöchten Sie die Titel anhängen?")
              .arg(wil),
          databaseQuestion},
         [&] { WiedergabelisteSpeichern_Click(*controls); }},
        {"archive database", defaultArchivePath(settings), {}, {}, {databaseQuestion},
         [&] { MusikarchivErstellen(settings); }},
        // "Nein" to the database's question, then another existing file in its dialog.
        {"archive database, another name", otherArchive, {otherArchive}, {QMessageBox::No},
         {databaseQuestion, otherArchive}, [&] { MusikarchivErstellen(settings); }},
        {"list database, another name typed without its extension", listDatabase,
         {inDataFolder(QStringLiteral("Wiedergabeliste/archiv"))}, {QMessageBox::No}, {databaseQuestion, listDatabase},
         [&] {
             settings.WiedergabelistePfad = inDataFolder(QStringLiteral("Wiedergabeliste/default.mav"));
             if (!QFileInfo::exists(settings.WiedergabelistePfad))
                 ASSERT_TRUE(createDatabaseFile(settings.WiedergabelistePfad, DatabaseKind::Playlists));
             WiedergabelisteErstellen(settings);
         }},
    };

    const QByteArray old("alte Datei, die niemand ersetzen soll\n");
    for (const Row& r : rows) {
        for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
            SCOPED_TRACE(std::string(r.path) + (answer == QMessageBox::Yes ? " Ja" : " Nein"));
            settings.ArchivPfad = defaultArchivePath(settings);
            QFile::remove(settings.ArchivPfad);
            if (r.target != settings.ArchivPfad)
                ASSERT_TRUE(createDatabaseFile(settings.ArchivPfad, DatabaseKind::Archive));
            QFile file(r.target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(old);
            file.close();
            fakes.dialogs.asked.clear();
            fakes.dialogs.fileNames.assign(r.chosen.cbegin(), r.chosen.cend());
            fakes.dialogs.fileNames.push_back({}); // the dialog shown again after "Nein" is cancelled
            fakes.dialogs.buttons.assign(r.before.cbegin(), r.before.cend());
            fakes.dialogs.buttons.push_back(answer);

            r.save();

            EXPECT_EQ(questions().mid(0, r.asked.size()).join(u'|').toStdString(), r.asked.join(u'|').toStdString());
            EXPECT_EQ(questions().count(r.asked.last()), 1) << "asked once";
            if (answer == QMessageBox::No)
                EXPECT_EQ(fileBytes(r.target), old);
            else
                EXPECT_NE(fileBytes(r.target), old);
        }
    }
}

} // namespace
