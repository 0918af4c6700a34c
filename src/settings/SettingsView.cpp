/*
 * Hosts the four settings forms under a tab bar in one tool window that is reused each time it is
 * opened. The constructor fills in missing services, builds every form at once and hides them;
 * from then on a tab change runs showTab, which shows one form and fits the window to its height.
 * The tab index is the only link between the bar and the forms. present brings the window up and
 * may be called whether or not it is already open.
 */
#include "settings/SettingsView.h"

#include "model/Events.h"
#include "platform/SymbolIcon.h"
#include "services/BuildInfo.h"
#include "services/UpdateChecker.h"
#include "settings/AboutSettings.h"
#include "settings/GeneralSettings.h"
#include "settings/NotesSettings.h"
#include "settings/SoundSettings.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QTabBar>
#include <QVBoxLayout>

// The application's own artwork lives in a resource of the views library.
static void initResources() { Q_INIT_RESOURCE(resources); }

namespace {

struct Tab {
    const char *title;
    const char *symbol;
};
// The order must match that of m_forms, since showTab uses the tab's index to pick the form.
constexpr Tab tabs[] = {
    {"General", "gearshape"},
    {"Notes", "note.text"},
    {"Sound", "speaker.wave.2"},
    {"About", "info.circle"},
};

// An icon can be non-null and still offer no sizes, so both are tested before the window icon is
// used.
QIcon applicationIcon()
{
    const QIcon window = QApplication::windowIcon();
    if (!window.isNull() && !window.availableSizes().isEmpty())
        return window;
    // Q_INIT_RESOURCE cannot be used inside a namespace, so it is reached through the function
    // above. It must run before the resource path is opened.
    initResources();
    return QIcon(QStringLiteral(":/icons/vastrelkin.svg"));
}

} // namespace

SettingsView::SettingsView(Services services, QWidget *parent)
    : QWidget(parent, Qt::Tool), m_services(std::move(services))
{
    // All four pointers are dereferenced below, so the caller must supply them. The host and icon
    // may be left empty; they are filled in before AboutSettings receives them.
    Q_ASSERT(m_services.defaults && m_services.events && m_services.loginItem && m_services.updates);
    if (m_services.siteHost.isEmpty())
        m_services.siteHost = QString::fromLatin1(BuildInfo::siteHost);
    if (m_services.appIcon.isNull())
        m_services.appIcon = applicationIcon();

    setObjectName(QStringLiteral("SettingsView"));
    setWindowTitle(windowTitleText);
    // Closing only hides the window, so its forms, current tab and position are there for the next
    // present.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(0);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("settingsTabs"));
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    m_tabs->setIconSize(QSize(18, 18));
    const QColor ink = palette().color(QPalette::WindowText);
    for (const Tab &tab : tabs)
        m_tabs->addTab(SymbolIcon::icon(QString::fromLatin1(tab.symbol), ink), QString::fromLatin1(tab.title));
    layout->addWidget(m_tabs, 0, Qt::AlignHCenter);

    Defaults &defaults = *m_services.defaults;
    m_general = new GeneralSettings(defaults, *m_services.loginItem, this);
    m_notes = new NotesSettings(defaults, *m_services.events, m_services.canHideFromCapture, this);
    m_sound = new SoundSettings(defaults, {m_services.playStick, m_services.playTear, m_services.playCrush}, this);
    m_about = new AboutSettings(defaults, *m_services.updates, m_services.appIcon, m_services.siteHost,
                                m_services.openUrl, this);
    m_forms = {m_general, m_notes, m_sound, m_about};
    for (SettingsForm *form : std::as_const(m_forms)) {
        form->hide();
        layout->addWidget(form);
    }
    // Adding the first tab already makes it current, and the bar reports that. Connecting after
    // the forms exist keeps showTab from running on an empty list, so the first tab is shown by
    // hand.
    connect(m_tabs, &QTabBar::currentChanged, this, &SettingsView::showTab);
    showTab(0);
}

void SettingsView::present()
{
    if (!m_placed) {
        // First shown in the middle of the screen under the pointer; later where the user left it.
        m_placed = true;
        QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        // width() and height() are right even before the first show, because showTab has already
        // fixed the size in the constructor.
        if (screen)
            move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
    show();
    // show does nothing for a window that is already open, so it is also raised and activated in
    // case others cover it.
    raise();
    activateWindow();
}

int SettingsView::currentTab() const { return m_tabs->currentIndex(); }

void SettingsView::setCurrentTab(int index) { m_tabs->setCurrentIndex(index); }

// Visibility is set before the range check, so an index of -1, which QTabBar gives when it has no
// current tab, hides every form and leaves the size alone.
void SettingsView::showTab(int index)
{
    for (int i = 0; i < m_forms.size(); ++i)
        m_forms[i]->setVisible(i == index);
    if (index < 0 || index >= m_forms.size())
        return;
    const QMargins margins = layout()->contentsMargins();
    // The height is the top margin, the tab bar and the form: with a bar 40 high, the About tab
    // gives 8 + 40 + 430 = 478.
    setFixedSize(windowWidth, margins.top() + m_tabs->sizeHint().height() + m_forms[index]->formHeight());
}
