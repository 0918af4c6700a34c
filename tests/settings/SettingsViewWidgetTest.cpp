/*
 * Drives the settings window through its real widgets and checks both directions: a click or pick
 * must reach the stored defaults, and a value stored elsewhere must reach the widgets. The fixture
 * owns the in-memory defaults, the event hub, a fake login item and an update checker, and hands
 * pointers to them to the view. Sounds and opened links are recorded in lists instead of being
 * carried out. Tests that depend on what was stored before the window appears set those values
 * first and only then call shown(), which builds the view on first use.
 */
#include "settings/SettingsView.h"

#include "model/Events.h"
#include "model/SettingsKeys.h"
#include "platform/Defaults.h"
#include "services/UpdateChecker.h"
#include "settings/AboutSettings.h"
#include "settings/GeneralSettings.h"
#include "settings/NotesSettings.h"
#include "settings/SettingsSwitch.h"
#include "settings/SoundSettings.h"
#include "support/FakeLoginItem.h"
#include "platform/linux/XdgAutostartLoginItem.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Port 0 lets the system pick a free port. The probe stops listening when it is destroyed on
// return, so the address points at a port where nothing answers and an update check fails quickly
// without leaving the machine. The port has to be read while the probe still listens, since a
// closed server reports 0.
QUrl closedLoopbackUrl()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return QUrl(QStringLiteral("http://127.0.0.1:%1/version.json").arg(probe.serverPort()));
}

// Member order matters: the view is declared last and so destroyed first, while the defaults,
// events, login item and checker it points to still exist. The update checker likewise goes before
// the defaults it was built with.
class SettingsWindow : public ::testing::Test {
protected:
    Defaults defaults; // in memory
    Events events;
    FakeLoginItem login;
    std::unique_ptr<UpdateChecker> updates;
    QStringList played;
    QList<QUrl> opened;
    std::unique_ptr<SettingsView> view;

    // Registered values act as fallbacks and do not count as stored, so contains() stays false for
    // these keys until something writes them. A test that needs another starting value stores it
    // before building the view.
    void SetUp() override
    {
        // What the launch registers: the window and the readers agree while keys are absent.
        defaults.registerDefaults({{SettingsKeys::noteDisplayMode, QStringLiteral("alwaysOnTop")},
                                   {SettingsKeys::dailyBurn, true},
                                   {SettingsKeys::soundEffectsEnabled, true},
                                   {SettingsKeys::completionEffect, QStringLiteral("crush")},
                                   {SettingsKeys::wakeResurface, true}});
        UpdateChecker::Services options;
        options.manifestUrl = closedLoopbackUrl();
        options.currentVersion = QStringLiteral("1.0.0");
        options.allowPlainHttpOnLoopback = true;
        updates = std::make_unique<UpdateChecker>(defaults, systemClock(), options);
    }

    // The callbacks capture the fixture, so they append to its lists for as long as the view
    // lives. A second call would replace the view and leave earlier references dangling; shown()
    // avoids that by reusing an existing one.
    SettingsView &make()
    {
        SettingsView::Services s;
        s.defaults = &defaults;
        s.events = &events;
        s.loginItem = &login;
        s.updates = updates.get();
        s.playStick = [this] { played << QStringLiteral("stick"); };
        s.playTear = [this] { played << QStringLiteral("tear"); };
        s.playCrush = [this] { played << QStringLiteral("crush"); };
        s.openUrl = [this](const QUrl &url) { opened << url; };
        s.siteHost = QStringLiteral("vastrelkin.app");
        view = std::make_unique<SettingsView>(std::move(s));
        return *view;
    }
    // The tab is chosen before the window is presented, so it is the first one the user would see.
    // Pending events are then processed, so that work queued by showing is done before a test
    // looks at the widgets or counts signals.
    SettingsView &shown(int tab)
    {
        SettingsView &v = view ? *view : make();
        v.setCurrentTab(tab);
        v.present();
        QCoreApplication::processEvents();
        return v;
    }
    // Finds the entry by its stored raw value, not its visible label. QComboBox emits activated
    // only for a user's choice, not for setCurrentIndex, so the signal is sent by hand. An unknown
    // value fails the assertion and leaves this helper, but the calling test carries on.
    static void choose(QComboBox *choice, const QString &raw)
    {
        const int index = choice->findData(raw);
        ASSERT_GE(index, 0) << raw.toStdString();
        choice->setCurrentIndex(index);
        emit choice->activated(index); // as the user's pick
    }
};

TEST_F(SettingsWindow, TabsInOrderAtTheirHeights)
{
    SettingsView &v = make();
    ASSERT_EQ(v.tabBar()->count(), 4);
    const QStringList titles{QStringLiteral("General"), QStringLiteral("Notes"), QStringLiteral("Sound"),
                             QStringLiteral("About")};
    const int heights[] = {GeneralSettings::height, NotesSettings::height, SoundSettings::height,
                           AboutSettings::height};
    EXPECT_EQ(v.currentTab(), 0);
    // The window opens on the first tab, so taking that form's height from the window's leaves the
    // bar. If the window were 340 high and the form 300, the bar would be 40, and a 200 high form
    // would then have to give a window of 240.
    const int bar = v.height() - heights[0]; // the tab bar above every form
    EXPECT_GT(bar, 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v.tabBar()->tabText(i), titles[i]);
        EXPECT_FALSE(v.tabBar()->tabIcon(i).isNull()) << i;
        v.setCurrentTab(i);
        EXPECT_EQ(v.width(), 500);
        EXPECT_EQ(v.height(), bar + heights[i]) << i;
    }
}

TEST_F(SettingsWindow, EverySwitchShowsItsDefaultAndWritesOnEachFlip)
{
    SettingsView &v = make();
    struct Row {
        QAbstractButton *control;
        QLatin1String key;
        bool fallback;
    };
    // planNudge, appNotesTuck and autoCheckUpdates are not among the values registered in SetUp,
    // so their switches have to come up on without help from the fixture.
    const Row rows[] = {
        {v.general()->planNudgeSwitch(), SettingsKeys::planNudge, true},
        {v.general()->dailyBurnSwitch(), SettingsKeys::dailyBurn, true},
        {v.notes()->wakeResurfaceSwitch(), SettingsKeys::wakeResurface, true},
        {v.notes()->tuckSwitch(), SettingsKeys::appNotesTuck, true},
        {v.sound()->soundsSwitch(), SettingsKeys::soundEffectsEnabled, true},
        {v.about()->autoCheckSwitch(), SettingsKeys::autoCheckUpdates, true},
    };
    for (const Row &row : rows) {
        const QString key(row.key);
        // Nothing may be stored yet: this shows both that the state comes from a fallback and that
        // building the window wrote nothing.
        ASSERT_FALSE(defaults.contains(key)) << key.toStdString();
        EXPECT_EQ(row.control->isChecked(), row.fallback) << key.toStdString();
        row.control->click();
        EXPECT_EQ(defaults.boolValue(key), !row.fallback) << key.toStdString();
        EXPECT_EQ(row.control->isChecked(), !row.fallback);
        // The second flip has to store the default explicitly. For the first row the key goes from
        // absent to false to true, and is not removed again.
        row.control->click();
        EXPECT_EQ(defaults.boolValue(key), row.fallback) << key.toStdString();
    }
    // Privacy shows its default, off, and cannot be used where capture cannot be kept out.
    EXPECT_FALSE(v.notes()->privacySwitch()->isChecked());
    EXPECT_FALSE(v.notes()->privacySwitch()->isEnabled());
    EXPECT_EQ(v.notes()->displayModeChoice()->currentText(), QStringLiteral("Always on Top"));
    EXPECT_EQ(v.notes()->displayModeRow()->subtitleLabel()->text(), QStringLiteral("Floats above all apps"));
    EXPECT_EQ(v.notes()->paperThemeChoice()->currentText(), QStringLiteral("Plain Paper"));
    EXPECT_EQ(v.notes()->completionChoice()->currentText(), QStringLiteral("Crush into Trash"));

    choose(v.notes()->completionChoice(), QStringLiteral("shred"));
    EXPECT_EQ(defaults.stringValue(QString(SettingsKeys::completionEffect)), QStringLiteral("shred"));
    choose(v.notes()->paperThemeChoice(), QStringLiteral("construction"));
    EXPECT_EQ(defaults.stringValue(QString(SettingsKeys::defaultPaperTheme)), QStringLiteral("construction"));
}

TEST_F(SettingsWindow, AKeyChangedElsewhereShowsWithoutBeingWrittenBack)
{
    // The Notes tab is in front, yet the rows below also change keys of the General and Sound
    // tabs, so switches on tabs out of view have to follow as well.
    SettingsView &v = shown(1);
    // The spy is attached after the window is up, so only the changes made in the loop are
    // counted.
    QSignalSpy writes(&defaults, &Defaults::valueChanged);
    struct Row {
        QLatin1String key;
        QVariant elsewhere; // invalid: removed
        std::function<bool()> shows;
    };
    NotesSettings *notes = v.notes();
    // The rows run in order on one store and lean on each other. dailyBurn is first set to false
    // so that its removal visibly turns the switch back on. The sound key is false before it
    // becomes "yes", since otherwise a switch that ignored the change would pass as showing the
    // default.
    const Row rows[] = {
        {SettingsKeys::dailyBurn, false, [&] { return !v.general()->dailyBurnSwitch()->isChecked(); }},
        {SettingsKeys::dailyBurn, QVariant(), [&] { return v.general()->dailyBurnSwitch()->isChecked(); }},
        // A value of another type shows the default, and stays as it was stored.
        {SettingsKeys::soundEffectsEnabled, false, [&] { return !v.sound()->soundsSwitch()->isChecked(); }},
        {SettingsKeys::soundEffectsEnabled, QStringLiteral("yes"),
         [&] { return v.sound()->soundsSwitch()->isChecked(); }},
        {SettingsKeys::hideFromScreenShare, true, [&] { return notes->privacySwitch()->isChecked(); }},
        {SettingsKeys::noteDisplayMode, QStringLiteral("desktop"),
         [&] {
             return notes->displayModeChoice()->currentText() == QLatin1String("Desktop")
                 && notes->displayModeRow()->subtitleLabel()->text()
                 == QLatin1String("Sits on wallpaper, below other windows");
         }},
        // A mode that is none of the three selects nothing and leaves the subtitle empty.
        {SettingsKeys::noteDisplayMode, QStringLiteral("floating"),
         [&] {
             return notes->displayModeChoice()->currentIndex() == -1
                 && notes->displayModeRow()->subtitleLabel()->isHidden();
         }},
        {SettingsKeys::noteDisplayMode, 3, [&] { return notes->displayModeChoice()->currentIndex() == -1; }},
        {SettingsKeys::completionEffect, QStringLiteral("shred"),
         [&] { return notes->completionChoice()->currentText() == QLatin1String("Shred"); }},
        {SettingsKeys::defaultPaperTheme, QStringLiteral("lined"),
         [&] { return notes->paperThemeChoice()->currentText() == QLatin1String("Lined Notebook"); }},
    };
    for (const Row &row : rows) {
        const QString key(row.key);
        // Earlier rows have left signals in the spy; clearing it makes the count below belong to
        // this row alone.
        writes.clear();
        if (row.elsewhere.isValid())
            defaults.setValue(key, row.elsewhere);
        else
            defaults.remove(key);
        EXPECT_TRUE(row.shows()) << key.toStdString() << " = " << row.elsewhere.toString().toStdString();
        // The one signal comes from the change made here. A second would mean that a widget, on
        // being updated, took it for user input and stored the value again.
        EXPECT_EQ(writes.size(), 1) << key.toStdString() << ": written back";
        EXPECT_EQ(defaults.contains(key), row.elsewhere.isValid()) << key.toStdString() << ": written back";
        // After a removal the lookup falls back to the registered value, so dailyBurn reads true
        // although contains() is false. For stored values, even of the wrong type, exactly what
        // was put in must come back.
        EXPECT_EQ(defaults.value(key), row.elsewhere.isValid() ? row.elsewhere : defaults.registeredValue(key))
            << key.toStdString();
    }
}

TEST_F(SettingsWindow, NotesTabPostsOnEveryChangeWhileShownAndNeverOnFirstShow)
{
    // Both values differ from their defaults before the window exists, and the spies are attached
    // before it is shown. Anything posted while the tab loads its state would therefore be
    // counted.
    defaults.setValue(QString(SettingsKeys::noteDisplayMode), QStringLiteral("desktop"));
    defaults.setValue(QString(SettingsKeys::hideFromScreenShare), true);
    QSignalSpy modes(&events, &Events::noteDisplayModeChanged);
    QSignalSpy privacy(&events, &Events::notePrivacyChanged);
    SettingsView &v = shown(1);
    NotesSettings *notes = v.notes();
    EXPECT_EQ(modes.size(), 0);
    EXPECT_EQ(privacy.size(), 0);

    choose(notes->displayModeChoice(), QStringLiteral("mouseThrough"));
    EXPECT_EQ(defaults.stringValue(QString(SettingsKeys::noteDisplayMode)), QStringLiteral("mouseThrough"));
    EXPECT_EQ(notes->displayModeRow()->subtitleLabel()->text(),
              QStringLiteral("See-through for you. Clicks pass through; hold Alt to grab."));
    EXPECT_EQ(modes.size(), 1);
    // The helper emits activated even though the index stays the same, as happens when a user
    // reopens the list and picks the current entry. The count must stay at 1.
    choose(notes->displayModeChoice(), QStringLiteral("mouseThrough"));
    EXPECT_EQ(modes.size(), 1) << "the mode that was already chosen";

    // A change made elsewhere while the tab is shown is posted by the tab too.
    defaults.setValue(QString(SettingsKeys::noteDisplayMode), QStringLiteral("alwaysOnTop"));
    // One post came from the pick and one from this outside change. Privacy is counted separately,
    // so its first change below brings its own count to 1.
    EXPECT_EQ(modes.size(), 2);
    defaults.setValue(QString(SettingsKeys::hideFromScreenShare), false);
    EXPECT_EQ(privacy.size(), 1);

    // The other settings of the tab post nothing.
    notes->wakeResurfaceSwitch()->click();
    notes->tuckSwitch()->click();
    choose(notes->paperThemeChoice(), QStringLiteral("graph"));
    choose(notes->completionChoice(), QStringLiteral("shred"));
    EXPECT_EQ(modes.size(), 2);
    EXPECT_EQ(privacy.size(), 1);

    // Not shown: nothing is posted, and showing it again is no change.
    v.setCurrentTab(0);
    // Both keys change while General is in front. The counts taken after returning cover the
    // hidden period and the return together, while the choice must still have caught up to
    // Desktop.
    defaults.setValue(QString(SettingsKeys::noteDisplayMode), QStringLiteral("desktop"));
    defaults.setValue(QString(SettingsKeys::hideFromScreenShare), true);
    v.setCurrentTab(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(modes.size(), 2);
    EXPECT_EQ(privacy.size(), 1);
    EXPECT_EQ(notes->displayModeChoice()->currentText(), QStringLiteral("Desktop"));
    // Notes is still the current tab when the window closes, so being current is not enough: the
    // form has to be visible for a change to be posted.
    v.close();
    defaults.setValue(QString(SettingsKeys::noteDisplayMode), QStringLiteral("mouseThrough"));
    EXPECT_EQ(modes.size(), 2);
}

TEST_F(SettingsWindow, LaunchAtLoginShowsWhatTheDesktopHoldsAfterEachAttempt)
{
    // Set before the window is built, so that the first reading of the status finds the item off.
    login.current = LoginItem::Status::notRegistered;
    SettingsView &v = shown(0);
    GeneralSettings *general = v.general();
    QAbstractButton *launch = general->launchAtLoginSwitch();
    QLabel *error = general->loginErrorLabel();
    EXPECT_FALSE(launch->isChecked());
    EXPECT_TRUE(error->isHidden());

    // A failure: the system's text in red beneath, the switch off.
    login.failWith = QStringLiteral("/home/u/.config/autostart: File exists");
    // A click flips the switch before the outcome is known, so after a failed registration it has
    // to be put back to off.
    launch->click();
    EXPECT_EQ(login.calls, QStringList{QStringLiteral("register")});
    EXPECT_FALSE(launch->isChecked());
    EXPECT_FALSE(error->isHidden());
    EXPECT_EQ(error->text(), QStringLiteral("/home/u/.config/autostart: File exists"));
    EXPECT_EQ(error->palette().color(QPalette::WindowText), QColor(0xFF, 0x3B, 0x30));

    // Showing the tab again re-reads the status and leaves the message.
    login.failWith.reset();
    login.current = LoginItem::Status::enabled; // turned on some other way meanwhile
    v.setCurrentTab(3);
    v.setCurrentTab(0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(launch->isChecked());
    EXPECT_EQ(error->text(), QStringLiteral("/home/u/.config/autostart: File exists"));

    // A failed unregistration leaves it on; a later success clears the message.
    login.failWith = QStringLiteral("Permission denied");
    // The switch is on at this point, so the click asks for the opposite, an unregistration. Its
    // message replaces the one left over from the failed registration.
    launch->click();
    EXPECT_TRUE(launch->isChecked());
    EXPECT_EQ(error->text(), QStringLiteral("Permission denied"));
    login.failWith.reset();
    launch->click();
    EXPECT_FALSE(launch->isChecked());
    EXPECT_TRUE(error->isHidden());

    // A registration that succeeds but leaves the item off shows it off, without a message.
    login.statusAfterRegister = LoginItem::Status::notRegistered;
    // The call itself reports no error here. The switch must follow the status read afterwards,
    // not the success of the call or the position the click gave it.
    launch->click();
    EXPECT_FALSE(launch->isChecked());
    EXPECT_TRUE(error->isHidden());
    // Four clicks make four calls: a failed registration, a failed and a successful
    // unregistration, and a last registration. Returning to the tab in between only read the
    // status and added none.
    EXPECT_EQ(login.calls.size(), 4);
}

TEST(SettingsLaunchAtLogin, AnAutostartFolderThatCannotBeMadeShowsTheSystemsTextAndStaysOff)
{
    // A regular file where the folder should be: the write fails for root too.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString home = dir.filePath(QStringLiteral("config"));
    QDir().mkpath(home);
    QFile blocker(home + QStringLiteral("/autostart"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Defaults defaults;
    // This is the real login item, not the fake, pointed at folders inside the temporary directory
    // so that the user's own autostart entries are not touched.
    XdgAutostartLoginItem login(home, {dir.filePath(QStringLiteral("xdg"))}, QCoreApplication::applicationFilePath());
    GeneralSettings general(defaults, login);
    general.show();
    general.launchAtLoginSwitch()->click();
    EXPECT_FALSE(general.launchAtLoginSwitch()->isChecked());
    EXPECT_FALSE(general.loginErrorLabel()->isHidden());
    // Only the path and the colon are compared, because the rest is the system's own error text,
    // which can vary with platform and language.
    EXPECT_TRUE(general.loginErrorLabel()->text().startsWith(home + QStringLiteral("/autostart: ")))
        << general.loginErrorLabel()->text().toStdString();
}

TEST_F(SettingsWindow, PreviewsPlayOnlyWhileSoundsAreOn)
{
    SettingsView &v = shown(2);
    SoundSettings *sound = v.sound();
    sound->stickButton()->click();
    sound->tearButton()->click();
    sound->crushButton()->click();
    EXPECT_EQ(played, (QStringList{QStringLiteral("stick"), QStringLiteral("tear"), QStringLiteral("crush")}));

    // Emptied so that a sound recorded after the switch goes off can't be mistaken for one of the
    // three above.
    played.clear();
    sound->soundsSwitch()->click();
    EXPECT_EQ(defaults.boolValue(QString(SettingsKeys::soundEffectsEnabled)), false);
    EXPECT_FALSE(sound->previewRow()->isEnabled());
    // In Qt a child of a disabled widget is disabled too, so turning off the row is enough to
    // cover its buttons.
    EXPECT_FALSE(sound->stickButton()->isEnabled());
    // A simulated mouse click takes the same event path as a real one, where a disabled button
    // ignores it, so nothing is added to the list.
    QTest::mouseClick(sound->stickButton(), Qt::LeftButton);
    EXPECT_TRUE(played.isEmpty());
    // Switched on from elsewhere, the row follows.
    defaults.setValue(QString(SettingsKeys::soundEffectsEnabled), true);
    EXPECT_TRUE(sound->stickButton()->isEnabled());
}

TEST_F(SettingsWindow, AboutShowsTheVersionTheCheckAndTheSite)
{
    SettingsView &v = shown(3);
    AboutSettings *about = v.about();
    EXPECT_EQ(about->versionLabel()->text(), QStringLiteral("Version 1.0.0"));
    EXPECT_TRUE(about->checkNowButton()->isVisible());
    EXPECT_FALSE(about->progress()->isVisible());
    EXPECT_FALSE(about->downloadButton()->isVisible());

    about->checkNowButton()->click();
    // No events have been processed since the click, so the connection has had no chance to fail
    // and the checking state can still be observed, with the progress indicator in place of the
    // button.
    EXPECT_EQ(updates->status().kind, UpdateChecker::Status::Kind::checking);
    EXPECT_TRUE(about->progress()->isVisible());
    EXPECT_FALSE(about->checkNowButton()->isVisible());
    // Runs the event loop until the refused connection is reported, or gives up after the macro's
    // timeout. A plain comparison would still see the checking state.
    QTRY_COMPARE(updates->status().kind, UpdateChecker::Status::Kind::failed);
    EXPECT_TRUE(about->checkNowButton()->isVisible());
    EXPECT_EQ(about->captionLabel()->text(), QStringLiteral("Couldn't reach server"));

    // Switching automatic checks starts none.
    about->autoCheckSwitch()->click();
    // A check started by the switch would have moved the status from failed back to checking.
    EXPECT_EQ(updates->status().kind, UpdateChecker::Status::Kind::failed);

    EXPECT_EQ(about->siteLink()->text(), QStringLiteral("vastrelkin.app"));
    about->siteLink()->click();
    // The label shows the bare host, while the link opens it as an https address ending in a
    // slash. The recorded list also proves that one click opens it once.
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://vastrelkin.app/"))});
}

TEST_F(SettingsWindow, ScreenshotOfEachTab)
{
    // Without this variable the string is empty and nothing is saved, but each tab is still
    // rendered and its width checked.
    const QString dir = qEnvironmentVariable("VASTRELKIN_SCREENSHOT_DIR");
    SettingsView &v = shown(0);
    const char *names[] = {"settings-general.png", "settings-notes.png", "settings-sound.png", "settings-about.png"};
    for (int i = 0; i < 4; ++i) {
        v.setCurrentTab(i);
        QCoreApplication::processEvents();
        const QPixmap shot = v.grab();
        // A grabbed pixmap is measured in device pixels. On a display with a ratio of 2 it is 1000
        // wide, and dividing gives the 500 of the layout.
        EXPECT_EQ(shot.width() / shot.devicePixelRatio(), 500);
        if (!dir.isEmpty()) {
            EXPECT_TRUE(shot.save(QDir(dir).filePath(QString::fromLatin1(names[i]))));
        }
    }
}

} // namespace
