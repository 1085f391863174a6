// The main window's menu bar: every menu and item in its order with caption and accelerator, the
// launchers of the shell's menus, and the web items that go to the URL seam.

#include "mainwindow_fixture.h"

#include "app/MenuControls.h"
#include "shell/frmInfo.h"
#include "support/textfit.h"
#include "shell/frmLyrics.h"
#include "archive/frmZuletztCount.h"
#include "app/menulaunchers.h"
#include "look/menupictures.h"
#include "playlists/menupopup.h"
#include "playlists/playlistmenus.h"
#include "archive/archivepane.h"
#include "archive/archiveview.h"
#include "archive/archivedatabase.h"
#include "archive/archivequery.h"
#include "archive/frmTitelEinlesen.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>

namespace sonavi::test {

namespace {

// For a real entry, name is matched against the action's objectName and caption against its text,
// so a renamed object fails as surely as a changed label. Both are UTF-8 bytes and are decoded
// with fromUtf8, because names such as TitelZumMusikarchivHinzufügen contain umlauts.
struct Item {
    const char* name; // objectName; "-" a separator
    // Ignored for a separator: the comparison reduces it to "-" whatever stands here.
    const char* caption;
};

// An empty items list does not claim that the menu is empty; it tells the order test to check only
// name, title and visibility.
struct TopMenu {
    const char* name;
    const char* caption;
    bool shown;
    std::vector<Item> items;
};

// Separators are listed where the menu draws them.
const std::vector<TopMenu>& expectedBar()
{
    // Rows are matched to the menu bar by index, hidden menus included, so a new menu must be
    // entered here at the same position. The table is built on the first call and then shared by
    // reference.
    static const std::vector<TopMenu> bar = {
        {"VUMeter", "VU Meter", false, {}},
        {"datei", "&Sonavi", true,
         {{"XSONAVI(0)", "CD &Ripper (aktuelle Wiedergabe wird unterbrochen)"}, {"-", ""},
          {"XSONAVI(2)", "Datei &konvertieren"}, {"-", ""}, {"XSONAVI(4)", "&Update (Versionsabfrage)"}, {"-", ""},
          {"XSONAVI(6)", "&Beenden"}}},
        {"musikarchiv", "&Musikarchiv", true,
         {{"TitelZumMusikarchivHinzufügen", "Titel zum Musikarchiv &hinzufügen"}, {"-", ""},
          {"Suchen", "&Suchen"}, {"AutoDj", "&Auto DJ"}, {"Wunschzettel", "&Wunschzettel"}, {"-", ""},
          {"AlleTitelAusMusikarchivLoeschen", "Alle Titel aus dem Musikarchiv &löschen"},
          {"MADrucken", "&Drucken"}, {"-", ""}, {"MAVollansicht", "&Vollansicht"},
          {"EigenschaftenMusikarchiv", "&Eigenschaften"}, {"-", ""},
          {"SucheDoubletten", "Suche nach Doubletten"},
          {"ZuletztGespieltLoeschen", "Einträge in \"Zuletzt Gespielt\" löschen"}}},
        {"Wiedergabeliste", "&Wiedergabeliste", true,
         {{"WiedergabelisteSpeichern", "&Speichern"}, {"WiedergabelisteOeffnen", "&Öffnen"},
          {"WLLoeschen", "&Löschen"}, {"-", ""}, {"WLVollansicht", "&Vollansicht"}}},
        {"MenMusikarchiv", "MA", false,
         {{"TitelzumPlayer1hinzufuegen", "Titel zum Player &1 hinzufügen"},
          {"TitelzumPlayer2hinzufuegen", "Titel zum Player &2 hinzufügen"},
          {"TitelAufBeidePlayerVerteilen", "Titel auf &beide Player verteilen"},
          {"TitelZumWunschzettelHinzufuegen", "Titel zum &Wunschzettel hinzufügen"}, {"-", ""},
          {"MAAlleTitelAuswaehlen", "&Alle Titel auswählen"}, {"-", ""},
          {"TitelBearbeiten", "Titel &bearbeiten (ID3Tag editieren)"},
          {"GainTitel", "Lautstärke des Titel anpassen (aktuelle Wiedergabe wird unterbrochen)"},
          {"TitelMitKopfhörerVorhören", "Titel mit Kopfhörer vorhören"}, {"-", ""},
          {"TitelAusMusikarchivlLoeschen", "Titel aus Musikarchiv &löschen"}}},
        {"MenWiedergabeliste", "WL", false, {}},
        {"player", "&Player", true,
         {{"Wiedergabemodus", "&Wiedergabemodus"}, {"MMixer", "&Mixer"}, {"Equalizer", "&Equalizer"}, {"-", ""},
          {"Charts", "&Charts"}, {"-", ""}, {"AudioCdStarten", "&Audio CD starten"},
          {"AudioCdBeenden", "Audio CD &beenden"}}},
        {"Extras", "&Extras", true,
         {{"Bildschirmschoner", "&Bildschirmschoner"}, {"Optionen", "&Optionen"},
          {"SampleAnzeigen", "&Sampler anzeigen"}, {"RekorderAnzeigen", "&Rekorder anzeigen"}, {"-", ""},
          {"TerminPlay", "&Termin-Play"}, {"-", ""}, {"LyricsEinblenden(1)", "Lyrics einblenden"}}},
        {"Hilfe", "&Hilfe", true,
         {{"SonaviHilfe", "&Sonavi Hilfe"}, {"FAQimInternet", "&FAQ im Internet"},
          {"SONAVIHomepage", "Sonavi &Homepage"}, {"EmailAnDenAutor", "&E-Mail an den Autor"}, {"-", ""},
          {"Info", "&Info"}}},
        {"ueberblendgeschwindigkeit", "Überblendgeschwindigkeit", false, {}},
        {"MenCD", "MenCD", false,
         {{"CDTitelBearbeiten", "CD Titel bearbeiten"}, {"-", ""}, {"CDDBAufrufen", "CDDB aufrufen"}}},
        {"MenBild", "MenBild", false, {{"BildKopieren", "Bild kopieren"}, {"BildSpeichern", "Bild speichern"}}},
    };
    return bar;
}

// Gives the form in which the expected entries are written, for example "Suchen | &Suchen".
// Separators become a bare "-", so an object name on one cannot upset the comparison.
QString itemText(const QAction* a)
{
    return a->isSeparator() ? QStringLiteral("-") : a->objectName() + QStringLiteral(" | ") + a->text();
}

} // namespace

class MenuBarTest : public MainWindowTest {
protected:
    // Valid only once SetUp has built the form, and not after TearDown has reset it.
    MenuControls& menus() { return *form->menuControls(); }
};

// Works on the form as constructed, without load(), so the bar has to be complete before the
// loading runs.
TEST_F(MenuBarTest, EveryMenuAndItemStandsInItsOrderWithItsCaption)
{
    const QList<QAction*> top = form->menuBar()->actions();
    const auto& expected = expectedBar();
    // This must stop the test on a mismatch, because the loop uses the table's index on the bar's
    // actions and would run past their end if the bar were shorter. The cast is there because
    // vector sizes are unsigned and Qt's are signed.
    ASSERT_EQ(top.size(), static_cast<qsizetype>(expected.size()));
    for (size_t k = 0; k < expected.size(); ++k) {
        const TopMenu& want = expected[k];
        // An action without a submenu returns null here, which the assertion catches before the
        // pointer is used.
        QMenu* menu = top[static_cast<qsizetype>(k)]->menu();
        ASSERT_NE(menu, nullptr) << want.name;
        EXPECT_EQ(menu->objectName(), QString::fromUtf8(want.name));
        EXPECT_EQ(menu->title(), QString::fromUtf8(want.caption)) << want.name;
        // Reads the visibility flag of the menu's action, not what is on screen, so the window
        // need not be shown for this check.
        EXPECT_EQ(menu->menuAction()->isVisible(), want.shown) << want.name;
        if (want.items.empty())
            continue; // the popups of other parts keep their own tests
        QStringList wanted;
        for (const Item& item : want.items)
            wanted << (QString::fromUtf8(item.name) == QStringLiteral("-")
                           ? QStringLiteral("-")
                           : QString::fromUtf8(item.name) + QStringLiteral(" | ") + QString::fromUtf8(item.caption));
        QStringList actual;
        for (const QAction* a : menu->actions())
            actual << itemText(a);
        // Comparing whole lists catches a missing, surplus or swapped item in one step, and a
        // failure prints both sequences.
        EXPECT_EQ(actual, wanted) << want.name;
    }
}

TEST_F(MenuBarTest, SubmenusHoldTheDecksSwitchesAndTheChartsItems)
{
    auto names = [](const QMenu* m) {
        QStringList out;
        for (const QAction* a : m->actions())
            out << itemText(a);
        return out;
    };
    EXPECT_EQ(names(menus().Wiedergabemodus), QStringList {QStringLiteral("WMkontinuierlich | Kontinuierlich")});
    EXPECT_EQ(names(menus().MMixer), QStringList {QStringLiteral("MAutomatisch | Automatisch")});
    // The extra parentheses keep the macro from taking the comma between the two braces' entries
    // as an argument separator; the single-entry lists above do not need them.
    EXPECT_EQ(names(menus().Charts), (QStringList {QStringLiteral("MeineCharts | &Meine Sonavi Charts"),
                                                   QStringLiteral("AktuelleChartsImWeb | Aktuelle Charts im &Web")}));
    // The bar reuses the decks' own items: one way to do each thing.
    EXPECT_EQ(form->findChildren<QAction*>(QStringLiteral("MAutomatisch")).size(), 1);
    EXPECT_EQ(form->findChildren<QAction*>(QStringLiteral("WMkontinuierlich")).size(), 1);
}

TEST_F(MenuBarTest, ItemsWithoutTheirWorkYetAreDisabledAndBuiltOnesEnabled)
{
    // Takes its items from the menu's own list, so it passes without a check if that list is
    // empty. The named items below are what pin the enabled side.
    for (QAction* waiting : menus().unbuilt())
        EXPECT_FALSE(waiting->isEnabled()) << waiting->objectName().toStdString();
    for (QAction* built : {menus().TitelZumMusikarchivHinzufuegen, menus().ZuletztGespieltLoeschen, menus().XSONAVI[6],
                           menus().SonaviHilfe, menus().FAQimInternet, menus().SONAVIHomepage,
                           menus().EmailAnDenAutor, menus().Info, menus().AktuelleChartsImWeb,
                           menus().LyricsEinblenden[1]}) {
        EXPECT_TRUE(built->isEnabled()) << built->objectName().toStdString();
        // Enabled state and membership in unbuilt() must agree; an item that is enabled but still
        // listed would contradict the loop above.
        EXPECT_FALSE(menus().unbuilt().contains(built));
    }
    QAction* later = menus().Wunschzettel;
    // markBuilt has to do both things, enable the item and take it off the waiting list. The
    // change stays in this test, since SetUp creates a new form for each one.
    menus().markBuilt(later);
    EXPECT_TRUE(later->isEnabled());
    EXPECT_FALSE(menus().unbuilt().contains(later));
}

TEST_F(MenuBarTest, WebItemsHandTheirAddressToTheUrlSeam)
{
    const std::pair<QAction*, QString> cases[] = {
        {menus().FAQimInternet, QStringLiteral("https://www.sonavi.example/modules.php?name=FAQ")},
        {menus().SONAVIHomepage, QStringLiteral("https://www.sonavi.example")},
        {menus().EmailAnDenAutor, QStringLiteral("mailto:autor@sonavi.example?subject=Sonavi")},
        {menus().AktuelleChartsImWeb, QStringLiteral("https://charts.example.net/aktuell")},
    };
    for (const auto& [item, url] : cases) {
        // Cleared in each round so that a size of 1 proves one opening per trigger, not a sum over
        // the earlier items.
        fakes.urls.opened.clear();
        item->trigger();
        ASSERT_EQ(fakes.urls.opened.size(), 1) << url.toStdString();
        EXPECT_EQ(fakes.urls.opened.front().toString(), url);
    }
    // The addresses must go through the URL seam alone; starting a browser or mail program as a
    // process would show up here.
    EXPECT_TRUE(fakes.processes.calls.isEmpty());

    // The help is the page the program ships, opened the same way; a refusal is not reported.
    fakes.urls.opened.clear();
    // The fake now answers that opening failed. The request must still be recorded, while no
    // message box appears and no wait cursor is left behind.
    fakes.urls.answer = false;
    menus().SonaviHilfe->trigger();
    ASSERT_EQ(fakes.urls.opened.size(), 1);
    EXPECT_TRUE(fakes.urls.opened.front().isLocalFile());
    // Only the end of the path is checked, since the folder in front of it depends on where the
    // program is built or installed.
    EXPECT_TRUE(fakes.urls.opened.front().toLocalFile().endsWith(QStringLiteral("/sonavi.html")));
    EXPECT_TRUE(fakes.dialogs.asked.isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MenuBarTest, EqualizerOpensWhatTheEqualizerIconsOpenAndKeepsItsMark)
{
    int opened = 0;
    QObject::connect(form->mixerControls(), &MixerControls::showEqualizerWindow, [&] { ++opened; });
    // Comes before the trigger because Qt ignores a trigger on an action that has been explicitly
    // disabled.
    menus().markBuilt(menus().Equalizer);
    // setChecked emits toggled but not triggered, so it does not count as an opening. The trigger
    // that follows flips a checkable action from checked to unchecked, so the mark is still set at
    // the end only if the handling restores it.
    menus().Equalizer->setChecked(true);
    menus().Equalizer->trigger();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(menus().Equalizer->isChecked());
}

TEST_F(MenuBarTest, BeendenAsksTheQuitQuestion)
{
    load();
    form->show();
    // Drops whatever the loading asked, so that the count of 1 below belongs to the quit question.
    fakes.dialogs.asked.clear();
    // The answer has to be queued before the trigger, because the question is asked and answered
    // while the trigger is still running.
    fakes.dialogs.captions.push_back(QStringLiteral("Nein"));
    menus().XSONAVI[6]->trigger();
    ASSERT_EQ(fakes.dialogs.asked.size(), 1);
    EXPECT_EQ(fakes.dialogs.asked.front().window.text, QStringLiteral("Wollen Sie Sonavi wirklich beenden?"));
    // Answering "Nein" must leave the main window open.
    EXPECT_TRUE(form->isVisible());
}

TEST_F(MenuBarTest, TheArchiveMenuOpensTheImportWindow)
{
    load();
    menus().TitelZumMusikarchivHinzufuegen->trigger();
    frmTitelEinlesen* window = nullptr;
    // Looks through the application's top-level widgets instead of the form's children, so the
    // test does not depend on who owns the window.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* import = qobject_cast<frmTitelEinlesen*>(w))
            window = import;
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    window->close();
    // Removes the window at once so that it is not left among the top-level widgets for a later
    // test. If closing has posted a deferred delete, destroying the object also discards that
    // event.
    delete window;
}

TEST_F(MenuBarTest, AutoDjNeedsTitlesAndHandsOnTheCurrentPosition)
{
    load();
    fakes.dialogs.asked.clear();
    QList<int> opened;
    QObject::connect(&menus(), &MenuControls::openAutoDj, [&](int position) { opened << position; });
    menus().markBuilt(menus().AutoDj);

    // First round with an empty archive: the notice must appear and the signal must stay silent.
    // The second round triggers the same item with three titles present.
    menus().AutoDj->trigger();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(fakes.dialogs.texts(),
              QStringList {QStringLiteral("Sie müssen erst Titel zum Musikarchiv hinzufügen bevor Sie Auto DJ starten können")});

    ArchiveView& data1 = *form->archivePane()->Data1;
    for (int n = 0; n < 3; ++n) {
        FieldValues values;
        values.set(Field::Titel, QStringLiteral("T%1").arg(n));
        ASSERT_TRUE(data1.database().append(values));
    }
    // The records were appended straight to the database, so the view has to query again before it
    // can be positioned on them.
    ASSERT_TRUE(data1.refresh());
    // A position other than the start shows that the signal carries the view's current place; a
    // fixed 0 or 1 would fail the comparison with 2.
    data1.setAbsolutePosition(2);
    menus().AutoDj->trigger();
    EXPECT_EQ(opened, QList<int> {2});
}

TEST_F(MenuBarTest, InfoShowsTheVersionAndOpensTheMakersAddresses)
{
    menus().Info->trigger();
    // Found below the form, so the window must be created as its descendant.
    auto* info = form->findChild<frmInfo*>();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isVisible());
    EXPECT_TRUE(info->Label5->text().startsWith(QStringLiteral("Version ")));
    EXPECT_EQ(info->Label2->textFormat(), Qt::PlainText);
    // grab() renders the widget into a pixmap, so the colour can be read without a screenshot. The
    // sample lies two pixels in from the lower left corner, at x = 2 and y = height - 2.
    const QImage picture = info->grab().toImage();
    EXPECT_EQ(picture.pixelColor(2, picture.height() - 2), QColor(Qt::black)); // its own black, not the default grey
    EXPECT_EQ(clippedTexts(info), "");

    // A hand-built left-button release, with no button still held, is sent to the labels directly.
    // No press comes before it, so the labels must react to the release alone. The same event
    // serves both clicks.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(info->Label6, &release);
    ASSERT_EQ(fakes.urls.opened.size(), 1);
    EXPECT_EQ(fakes.urls.opened.front().scheme(), QStringLiteral("mailto"));
    EXPECT_TRUE(info->isVisible());

    // The click on Label5 may hide the window or destroy it. The QPointer turns null on
    // destruction, so the check below accepts either outcome without touching a dead object.
    QPointer<frmInfo> guard(info);
    QApplication::sendEvent(info->Label5, &release);
    QApplication::processEvents();
    EXPECT_TRUE(guard.isNull() || !guard->isVisible());
}

TEST_F(MenuBarTest, LyricsWindowTogglesWithItsCheckMarkAndShowsPlainText)
{
    QAction* item = menus().LyricsEinblenden[1];
    // A start fills the window hidden: tags are shown as they are, never interpreted.
    StartedTitle title;
    title.artist = QStringLiteral("A");
    title.title = QStringLiteral("B");
    title.lyric = QStringLiteral("<b>laut</b>");
    // The title goes in before the state changes, so whatever reacts to Playing already finds
    // artist, title and lyric in place.
    player(1).setTitle(title);
    player(1).setState(PlayState::Playing);
    ASSERT_NE(menus().lyricsWindow.get(), nullptr);
    EXPECT_FALSE(menus().lyricsWindow.get()->isVisible());
    // If the text had been taken as HTML, toPlainText() would return "laut" without the tags.
    EXPECT_EQ(menus().lyricsWindow.get()->Text1->toPlainText(), QStringLiteral("<b>laut</b>"));
    EXPECT_EQ(menus().lyricsWindow.get()->windowTitle(), QStringLiteral(" Lyrics | A - B"));

    item->trigger();
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(menus().lyricsWindow.get()->isVisible());

    // Closed by its own close box: the mark goes, and the next click opens it again.
    menus().lyricsWindow.get()->close();
    // Handles events that closing has queued before the check mark is read.
    QApplication::processEvents();
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    // The window is fetched again through menus() after the close, because a pointer kept from
    // before could belong to a window that no longer exists.
    ASSERT_NE(menus().lyricsWindow.get(), nullptr);
    EXPECT_TRUE(menus().lyricsWindow.get()->isVisible());
    // The mark runs through on, off by the close box, on, and now off by the item itself.
    item->trigger();
    EXPECT_FALSE(item->isChecked());
}

TEST_F(MenuBarTest, EraserClearsLastPlayedOfTheShownRecordsOnly)
{
    load();
    fakes.dialogs.asked.clear(); // the loading's own notices
    ArchiveView& data1 = *form->archivePane()->Data1;
    ArchiveDatabase& db = data1.database();
    // Identical stamps on two Abba records and one Queen record, so that the filter alone decides
    // which are cleared.
    for (const char* artist : {"Abba", "Abba", "Queen"}) {
        FieldValues values;
        values.set(Field::Interpret, QString::fromLatin1(artist));
        values.set(Field::Titel, QStringLiteral("T"));
        values.set(Field::Extra2, QStringLiteral("01.02.2026, 10:00 Uhr"));
        ASSERT_TRUE(db.append(values));
    }
    // A filtered archive: only Abba shows, and only Abba loses its stamps.
    data1.setRecordSource(ArchiveQuery::defaultQuery().where(ArchiveCondition::like(Field::Interpret, QStringLiteral("Ab*"))));
    ASSERT_TRUE(data1.refresh());
    // Proves that the filter is in force; with all three records showing, the later result for
    // Queen would say nothing about it.
    ASSERT_EQ(data1.count(), 2);

    menus().ZuletztGespieltLoeschen->trigger();
    auto* eraser = form->findChild<frmZuletztCount*>();
    ASSERT_NE(eraser, nullptr);
    // An active timer shows that the work is scheduled and not done inside the trigger. The test
    // then calls the handler itself instead of waiting for the timeout.
    EXPECT_TRUE(eraser->Timer1->isActive());
    QPointer<frmZuletztCount> guard(eraser);
    eraser->Timer1_Timer();
    QApplication::processEvents();
    // processEvents() does not carry out deferred deletions, so they are sent explicitly; without
    // this the guard could still point to a window that has asked to be deleted.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    // The main window must accept input again once the eraser is gone, and a successful run ends
    // without a message.
    EXPECT_TRUE(form->isEnabled());
    EXPECT_TRUE(fakes.dialogs.asked.isEmpty());

    QStringList stamps;
    // Uses the default query instead of the view's filter, since the Queen record has to be read
    // back as well. A cleared stamp leaves "Abba:" with nothing after the colon.
    const auto ids = db.selectIds(ArchiveQuery::defaultQuery());
    ASSERT_TRUE(ids);
    for (qint64 id : *ids)
        stamps << db.record(id).value(Field::Interpret) + QStringLiteral(":") + db.record(id).value(Field::Extra2);
    EXPECT_EQ(stamps, (QStringList {QStringLiteral("Abba:"), QStringLiteral("Abba:"),
                                    QStringLiteral("Queen:01.02.2026, 10:00 Uhr")}));
    // Asks the view and not the database, so a view that still held the old stamp of its current
    // record would fail.
    EXPECT_EQ(data1.value(Field::Extra2), QString());
}

TEST_F(MenuBarTest, EraserReportsAFailureInsteadOfSuccess)
{
    load();
    fakes.dialogs.asked.clear(); // the loading's own notices
    ArchiveView& data1 = *form->archivePane()->Data1;
    // Both the view's access and the database itself are closed, which leaves the eraser nothing
    // to write to.
    data1.closeDatabase();
    data1.database().close();
    // A local object, destroyed when the test body ends and so before TearDown resets the form
    // that was passed to it.
    frmZuletztCount eraser(data1, form.get());
    eraser.Timer1_Timer();
    ASSERT_EQ(fakes.dialogs.asked.size(), 1);
    EXPECT_TRUE(fakes.dialogs.asked.front().text.startsWith(QStringLiteral("Die Einträge in \"Zuletzt Gespielt\"")));
    // The failure path must also hand the main window back enabled, or the user could not go on
    // after the message.
    EXPECT_TRUE(form->isEnabled());
}

namespace {

// Both images are brought to ARGB32 first, because QImage treats different formats as unequal for
// most formats even when the pixels look alike. A missing icon counts as a mismatch, not as an
// empty picture.
bool samePicture(const QAction* item, int picture)
{
    return !item->icon().isNull()
        && item->icon().pixmap(13, 13).toImage().convertToFormat(QImage::Format_ARGB32)
        == menuPicture(picture).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Stands in for the real popup and returns at once, so no open menu waits for a click.
class RecordingPopup final : public MenuPopup {
public:
    // Runs inside popup(), the one moment at which the caller has arranged the menu for showing;
    // afterwards items may be shown or hidden again.
    std::function<void(QMenu*)> whileOpen;
    void popup(QMenu* menu) override
    {
        // Calling an empty std::function throws, so a popup without a hook simply does nothing.
        if (whileOpen)
            whileOpen(menu);
    }
};

} // namespace

TEST_F(MenuBarTest, EachPictureLandsOnItsNamedItemAfterAPopupWasShownAndHidden)
{
    load();
    PlaylistControls& playlists = *form->playlistControls();
    // Pairs of item and picture index, checked twice: after the loading and again after the popup
    // has come and gone. The -1 for TerminPlay is an index with a picture of its own, not a sign
    // for "no icon".
    const std::pair<QAction*, int> bar[] = {
        {menus().XSONAVI[0], 5},          {menus().XSONAVI[6], 8},
        {menus().TitelZumMusikarchivHinzufuegen, 1}, {menus().ZuletztGespieltLoeschen, 8},
        {menus().SucheDoubletten, 52},    {playlists.WLVollansicht, 17},
        {menus().Wiedergabemodus->menuAction(), 21}, {menus().AudioCdBeenden, 25},
        {menus().TerminPlay, -1},         {menus().Info, 35},
    };
    for (const auto& [item, picture] : bar)
        EXPECT_TRUE(samePicture(item, picture)) << item->objectName().toStdString();
    EXPECT_TRUE(menus().Equalizer->icon().isNull());
    EXPECT_TRUE(menus().LyricsEinblenden[1]->icon().isNull());

    // Playlist 1's popup hides the move to Player 1; the move to Player 2 still gets the right arrow.
    RecordingPopup popup;
    // Starts as false so that the test also fails when the popup is not called at all.
    bool sawPictures = false;
    popup.whileOpen = [&](QMenu* menu) {
        sawPictures = menu == playlists.MenWiedergabeliste && samePicture(playlists.TitelzurWL2hinzufuegen, 37)
            && samePicture(playlists.Shuffle, 38) && samePicture(playlists.TitelVorhoerenWL, 50);
    };
    // Set only around the mouse release and cleared straight after, because the popup is a local
    // that dies before the form and its playlist controls.
    playlists.menuPopup = &popup;
    List_MouseUp(playlists, 1, Qt::RightButton);
    playlists.menuPopup = nullptr;
    EXPECT_TRUE(sawPictures);
    // The icon must be on this item too, although the popup of playlist 1 does not show it.
    EXPECT_TRUE(samePicture(playlists.TitelzurWL1hinzufuegen, 36));
    EXPECT_FALSE(playlists.MenWiedergabeliste->menuAction()->isVisible());
    // Repeats the first check to show that opening the popup has not shifted or removed pictures
    // in the bar.
    for (const auto& [item, picture] : bar)
        EXPECT_TRUE(samePicture(item, picture)) << item->objectName().toStdString();
}

TEST_F(MenuBarTest, EveryPictureOfTheTablesIsDrawn)
{
    // The indices have gaps, so they are listed instead of counted through: 31, 32, 46 to 49 and
    // 51 are left out, and 31 is checked below to give a null picture.
    for (int index : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
                      27, 28, 29, 30, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 50, 52, -1}) {
        const QImage image = menuPicture(index).toImage();
        // Stops on a wrong size, because the scan reads the fixed coordinates 0 to 12 in both
        // directions.
        ASSERT_EQ(image.size(), QSize(13, 13)) << index;
        // One pixel with an alpha above 0 is enough, and both loops end as soon as it is found. A
        // picture of the right size that is fully transparent therefore fails.
        bool painted = false;
        for (int y = 0; y < 13 && !painted; ++y)
            for (int x = 0; x < 13 && !painted; ++x)
                painted = qAlpha(image.pixel(x, y)) > 0;
        EXPECT_TRUE(painted) << index;
    }
    EXPECT_TRUE(menuPicture(31).isNull());
}

} // namespace sonavi::test
