// The screensaver window: what it shows, its jumps, its meter, and how it closes with and without the lock.

#include "core/config.h"
#include "platform/audio/audio.h"
#include "platform/desktop/passwordcheck.h"
#include "shell/frmBildschirmschoner.h"
#include "shell/weblinks.h"
#include "support/fake_seams.h"
#include "support/fake_session_bus.h"
#include "support/textfit.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace sonavi::test {

namespace {

// Drives the screensaver window against fakes for the decks, the password check and the session
// bus. The fixture builds one window per test and stops its clock timer, so the tests call
// Timer1_Timer and Timer2_Timer themselves and read the widgets right afterwards. Keys and clicks
// are sent straight to a widget and the fake password check answers within the call, so an unlock
// is decided by the time sendKey returns. The lock setting is changed while the window exists, and
// the window has to follow it.
constexpr int kStop = audio::kActiveStopped, kPlay = audio::kActivePlaying, kPause = audio::kActivePaused;

// Deck numbers index the arrays directly, so the tests set slots 1 and 2 and leave slot 0 alone.
// Artist and title carry the deck number, so a text such as "Interpret 2 - Titel 2" shows which
// deck was asked.
class FakeSource final : public ScreensaverSource {
public:
    int states[3] {kStop, kStop, kStop};
    qint32 levels[3] {0, 0, 0};
    bool cd = false;
    int state(int deck) const override { return states[deck]; }
    qint32 level(int deck) const override { return levels[deck]; }
    bool audioCd() const override { return cd; }
    QString artist(int deck) const override { return QStringLiteral("Interpret %1").arg(deck); }
    QString title(int deck) const override { return QStringLiteral("Titel %1").arg(deck); }
};

// Answers at once, as PAM would later: the right password is "geheim".
class FakePasswordCheck final : public platform::desktop::PasswordCheck {
public:
    // False plays a system on which no password can be checked; the lock then must not hold.
    bool canCheck = true;
    bool hasPassword = true;
    // Counts the calls of check, so a test can tell an unlock without any check from one that was
    // checked.
    int checks = 0;
    bool available() const override { return canCheck; }
    bool passwordSet() const override { return hasPassword; }
    void check(QByteArray& password, QObject*, std::function<void(bool)> done) override
    {
        ++checks;
        // Compared before the wipe, because wipe works on the caller's own array and the entry is
        // gone afterwards.
        const bool right = password == "geheim";
        platform::desktop::wipe(password);
        // Runs before check returns, so the window has already closed or hidden its panel when the
        // event that submitted the entry is done.
        done(right);
    }
};

// Delivers the key press to w itself, whichever widget has the focus, and returns after it was
// handled. No release follows.
void sendKey(QWidget* w, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// Sends just the release of the left button, which is the event the window has to react to. The
// widget w gets it directly: a child lying under the point would not catch it.
void sendClick(QWidget* w)
{
    // A point two pixels inside the right edge at half height, in w's own coordinates; mapToGlobal
    // supplies the matching screen position.
    const QPointF at(w->width() - 2, w->height() / 2);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// The order of the members matters: bus comes before inhibitor, which is built on it, and window
// comes last, so it is destroyed first while everything it was given still exists.
class ScreensaverTest : public ::testing::Test {
protected:
    Config settings;
    ScreensaverTest() : inhibitor(bus)
    {
        settings.ScreensaverLocked = false;
        // Inhibit answers with a cookie, here 7, as an unsigned 32-bit number as on the real bus;
        // UnInhibit answers without a value.
        bus.replies[QStringLiteral("org.freedesktop.ScreenSaver.Inhibit")] = {QVariant::fromValue(quint32(7))};
        bus.replies[QStringLiteral("org.freedesktop.ScreenSaver.UnInhibit")] = {};
        // Width and height differ, so a size check would notice if they were swapped.
        cover = QPixmap(40, 20);
        // The lambda reads the member at the time of the call, so the window gets the cover as it
        // is then.
        window = std::make_unique<frmBildschirmschoner>(settings, source, inhibitor, check, [this] { return cover; });
        window->Timer1->stop(); // the tests tick by hand
    }
    // The body runs before the members are destroyed, so the lock is off again when the window
    // goes.
    ~ScreensaverTest() override { settings.ScreensaverLocked = false; }

    // Shown and active, as the menu item leaves it.
    void showActive()
    {
        // The activation is sent by hand, so the test does not depend on the window system giving
        // the window the focus.
        window->show();
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(window.get(), &activate);
    }

    FakeSeams seams;
    FakeSessionBus bus;
    platform::desktop::ScreenSaverInhibitor inhibitor;
    FakePasswordCheck check;
    FakeSource source;
    QPixmap cover;
    std::unique_ptr<frmBildschirmschoner> window;
};

TEST_F(ScreensaverTest, LoadingCoversTheScreenAndPlacesTheControls)
{
    const int W = window->width(), H = window->height();
    EXPECT_EQ(window->geometry(), QGuiApplication::primaryScreen()->geometry());
    EXPECT_EQ(window->Label1->pos(), QPoint(0, 0));
    EXPECT_EQ(window->Label1->text(), QStringLiteral("Kein Titel im Wiedergabemodus..."));
    // QRect::bottom() is the last row inside the rectangle, hence H - 1 for a label that touches
    // the lower edge.
    EXPECT_EQ(window->Label2->geometry().bottom(), H - 1);
    // At 15 twips to the pixel, 50 twips come to 3 whole pixels, counted from the last column W -
    // 1.
    EXPECT_EQ(window->Label3->geometry().right(), W - 1 - 3); // 50 twips from the right edge
    // The centre of a QRect is rounded down: in a window 800 wide, a meter of 100 spans 350 to 449
    // and its centre is 399, which is W / 2 - 1.
    EXPECT_EQ(window->analyzer[1]->geometry().center().x(), W / 2 - 1);
    EXPECT_FALSE(window->Frame1->isVisible());
    EXPECT_EQ(window->Text1->echoMode(), QLineEdit::Password);
    EXPECT_EQ(window->Text1->placeholderText(), QStringLiteral("Bitte Passwort eingeben"));
}

// The window may get another size than the one asked for at loading (full screen by the desktop, another
// screen): the date line stays in the lower left corner, the banner in the lower right, the meter centred.
TEST_F(ScreensaverTest, TheEdgeLinesFollowTheWindowsRealSize)
{
    showActive();
    for (const QSize size : {QSize(900, 500), QSize(1600, 1000)}) {
        window->resize(size);
        QApplication::processEvents();
        // The positions below are computed from the size asked for, so they mean nothing unless
        // the window really took it. For 900 by 500 the date line ends in row 499, the banner in
        // column 896 and the meter is centred on 449.
        ASSERT_EQ(window->size(), size);
        window->Timer1_Timer();
        EXPECT_EQ(window->Label2->geometry().bottomLeft(), QPoint(0, size.height() - 1));
        EXPECT_EQ(window->Label3->geometry().bottom(), size.height() - 1);
        EXPECT_EQ(window->Label3->geometry().right(), size.width() - 1 - 3);
        EXPECT_EQ(window->analyzer[1]->geometry().center().x(), size.width() / 2 - 1);
    }
}

TEST_F(ScreensaverTest, ClockCoverAndNowPlayingFollowTheTicks)
{
    // Single digits in day, month, minute and second make the missing zeros visible if the format
    // does not pad them.
    seams.clock.current = QDateTime(QDate(2026, 3, 7), QTime(21, 5, 9));
    window->setNowPlaying(QStringLiteral("Alter Text"));
    window->Timer1_Timer();
    EXPECT_EQ(window->Label2->text(), QStringLiteral("07.03.2026 21:05:09"));
    EXPECT_EQ(window->Image1->size(), QSize(40, 20)); // the main window's cover, at its natural size
    EXPECT_EQ(window->Label1->text(), QStringLiteral("Alter Text")); // both stopped: kept

    struct Case {
        // The states of deck 1 and deck 2. The rows show that a paused deck keeps the old line,
        // even beside a playing one, and that the CD flag counts only while a deck plays: with
        // both stopped it changes nothing.
        int s1, s2;
        bool cd;
        const char* expected; // nullptr: kept
    } cases[] = {
        {kPlay, kStop, false, "Interpret 1 - Titel 1"},
        {kStop, kPlay, false, "Interpret 2 - Titel 2"},
        {kPlay, kPlay, false, "Automatisches Überblenden..."},
        {kPlay, kPlay, true, "CD Audio"},
        {kStop, kPlay, true, "CD Audio"},
        {kPause, kStop, false, nullptr},
        {kPlay, kPause, true, nullptr},
        {kStop, kStop, true, nullptr},
    };
    for (const Case& c : cases) {
        // Set anew for each row, so a kept line reads "vorher" and cannot be mistaken for the text
        // of the row before.
        window->setNowPlaying(QStringLiteral("vorher"));
        source.states[1] = c.s1;
        source.states[2] = c.s2;
        source.cd = c.cd;
        window->Timer1_Timer();
        EXPECT_EQ(window->Label1->text(), c.expected ? QString::fromUtf8(c.expected) : QStringLiteral("vorher"))
            << c.s1 << " " << c.s2 << " " << c.cd;
    }
}

TEST_F(ScreensaverTest, CoverLockNoticeAndBannerJumpEveryTenTicks)
{
    const int W = window->width(), H = window->height();
    const QPoint start = window->Image1->pos();
    const int start5 = window->Label5->x(), top5 = window->Label5->y();
    // Ticks on until the counter stands at 0, so that nine more ticks stay just short of the jump.
    while (window->tickCount() != 0)
        window->Timer1_Timer();
    for (int i = 0; i < 9; ++i)
        window->Timer1_Timer();
    EXPECT_EQ(window->Image1->pos(), start);
    EXPECT_EQ(window->Label3->text(), QStringLiteral("<<-- Sonavi -->>"));

    // Taken in this order: the cover's x, the cover's y, then the x of the lock notice.
    seams.random.values = {0.5, 0.25, 0.75};
    window->Timer1_Timer();
    EXPECT_EQ(window->tickCount(), 0);
    const QSize picture = window->Image1->size();
    // A random value r gives int((room - size) * r + 1). In a window 800 wide, the cover of 40
    // lands at 760 * 0.5 + 1 = 381.
    EXPECT_EQ(window->Image1->pos(), QPoint(int((W - picture.width()) * 0.5 + 1), int((H - picture.height()) * 0.25 + 1)));
    // The notice jumps sideways only; its height stays what it was.
    EXPECT_EQ(window->Label5->pos(), QPoint(int((W - window->Label5->width()) * 0.75 + 1), top5));
    EXPECT_NE(window->Label5->x(), start5);
    EXPECT_EQ(window->Label3->text(), homePageAddress());
    // The address and the banner text differ in width, so the label has to be placed again with
    // each change to keep its right edge.
    EXPECT_EQ(window->Label3->geometry().right(), W - 1 - 3);

    for (int i = 0; i < 10; ++i)
        window->Timer1_Timer();
    EXPECT_EQ(window->Label3->text(), QStringLiteral("<<-- Sonavi -->>"));
    EXPECT_EQ(window->Label3->geometry().right(), W - 1 - 3);
}

TEST_F(ScreensaverTest, MeterShowsTheOnlyPlayingDeck)
{
    // Two channel levels in one number, 100 in the low 16 bits and 50 in the high ones. The meter
    // must get it unchanged.
    source.levels[1] = 100 | (50 << 16);
    source.levels[2] = 10;
    struct Case {
        int s1, s2;
        // Empty where the meter shows nothing: when no deck plays, and also when both do.
        std::optional<qint32> expected;
    } cases[] = {
        {kPlay, kStop, 100 | (50 << 16)},
        {kStop, kPlay, 10},
        {kPlay, kPlay, std::nullopt},
        {kStop, kStop, std::nullopt},
        {kPause, kStop, std::nullopt},
    };
    for (const Case& c : cases) {
        source.states[1] = c.s1;
        source.states[2] = c.s2;
        window->Timer2_Timer();
        EXPECT_EQ(window->analyzer[1]->level(), c.expected) << c.s1 << " " << c.s2;
    }
    // A failed reading draws nothing.
    source.states[1] = kPlay;
    // Deck 1 is the only one playing here, so an empty meter can come only from the reading of -1.
    source.states[2] = kStop;
    source.levels[1] = -1;
    window->Timer2_Timer();
    EXPECT_EQ(window->analyzer[1]->level(), std::nullopt);
}

TEST_F(ScreensaverTest, WithoutTheLockAKeyOrAClickCloses)
{
    showActive();
    EXPECT_TRUE(window->Timer1->isActive());
    EXPECT_TRUE(window->Timer2->isActive());
    EXPECT_TRUE(inhibitor.held());
    EXPECT_FALSE(window->Label5->isVisible());

    // A click on a text line does nothing.
    sendClick(window->Label1);
    EXPECT_TRUE(window->isVisible());

    sendKey(window.get(), Qt::Key_A);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->Timer1->isActive());
    EXPECT_FALSE(window->Timer2->isActive());
    // One showing makes one pair of calls; the desktop's own screensaver is released when the
    // window closes.
    EXPECT_EQ(bus.methods(),
              (QStringList {"org.freedesktop.ScreenSaver.Inhibit", "org.freedesktop.ScreenSaver.UnInhibit"}));

    showActive();
    sendClick(window.get());
    EXPECT_FALSE(window->isVisible());
    // The same window shown a second time adds a second pair, which makes four calls.
    EXPECT_EQ(bus.calls.size(), 4);
}

TEST_F(ScreensaverTest, WithTheLockOnlyTheRightPasswordCloses)
{
    settings.ScreensaverLocked = true;
    showActive();
    EXPECT_TRUE(window->Label5->isVisible());

    // The key that opens the panel must not end up in the entry, so the field is still empty
    // afterwards.
    sendKey(window.get(), Qt::Key_Space);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->Frame1->isVisible());
    EXPECT_TRUE(window->Text1->text().isEmpty());

    window->Text1->setText(QStringLiteral("falsch"));
    sendKey(window->Text1, Qt::Key_Return);
    EXPECT_EQ(check.checks, 1);
    EXPECT_TRUE(window->isVisible());
    // A wrong entry puts the panel away, so the next attempt begins with another key or click.
    EXPECT_FALSE(window->Frame1->isVisible());
    EXPECT_TRUE(window->Text1->text().isEmpty()); // the entry is not kept
    EXPECT_TRUE(inhibitor.held());

    sendClick(window.get());
    EXPECT_TRUE(window->Frame1->isVisible());
    window->Text1->setText(QStringLiteral("geheim"));
    // The button submits the entry just as Return does in the field.
    window->Command1->click();
    EXPECT_EQ(check.checks, 2);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->Frame1->isVisible());
    EXPECT_FALSE(inhibitor.held());
}

// The unlock panel is as wide as its bold heading and its button need, and stays centred.
TEST_F(ScreensaverTest, TheUnlockPanelShowsItsTextsWhole)
{
    settings.ScreensaverLocked = true;
    showActive();
    sendKey(window.get(), Qt::Key_Space);
    ASSERT_TRUE(window->Frame1->isVisible());
    EXPECT_EQ(clippedTexts(window->Frame1), "");
    QFont bold = window->Label6->font();
    EXPECT_TRUE(bold.bold());
    // Measured with the bold font, which can run wider than the regular one at the same size.
    EXPECT_LE(QFontMetrics(bold).horizontalAdvance(window->Label6->text()), window->Label6->contentsRect().width());
    EXPECT_LE(window->Label6->geometry().right(), window->Frame1->contentsRect().right());
    // One pixel of tolerance, since the centre is rounded down: a panel of 100 in a window of 800
    // has its centre at 399, not 400.
    EXPECT_NEAR(window->Frame1->geometry().center().x(), window->width() / 2, 1);
}

// An account without a password (none set, or locked) unlocks with an empty entry, and only with that;
// an account with one never unlocks empty.
TEST_F(ScreensaverTest, WithTheLockAnEmptyEntryUnlocksOnlyAnAccountWithoutPassword)
{
    struct Case {
        bool hasPassword;
        const char* entry;
        bool closes;
        // How often the password check may be asked. An empty entry on an account without a
        // password opens at once, with 0 checks; the other rows ask once. "geheim" opens even
        // without a password set, because the fake compares the text alone.
        int checks;
    } cases[] = {
        {false, "", true, 0},
        {false, "falsch", false, 1},
        {false, "geheim", true, 1},
        {true, "", false, 1},
    };
    settings.ScreensaverLocked = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        check.hasPassword = c.hasPassword;
        check.checks = 0;
        showActive();
        sendKey(window.get(), Qt::Key_Space);
        window->Text1->setText(QString::fromUtf8(c.entry));
        sendKey(window->Text1, Qt::Key_Return);
        EXPECT_EQ(window->isVisible(), !c.closes);
        EXPECT_FALSE(window->Frame1->isVisible());
        EXPECT_EQ(check.checks, c.checks);
        EXPECT_EQ(inhibitor.held(), !c.closes);
        // Two of the rows leave the window locked and open; hiding it lets the next row start from
        // a fresh showing.
        window->hide();
    }
}

// With the lock set but no way to check a password, the window could not be closed again, so it
// behaves as if unlocked: no notice, and a key closes it.
TEST_F(ScreensaverTest, LockCannotHoldWhereThePasswordCannotBeChecked)
{
    settings.ScreensaverLocked = true;
    check.canCheck = false;
    showActive();
    EXPECT_FALSE(window->Label5->isVisible());
    sendKey(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

} // namespace
} // namespace sonavi::test
