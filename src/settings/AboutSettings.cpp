/*
 * Builds the About form once, in the constructor, and afterwards changes only its update control.
 * The checker's statusChanged signal leads to showStatus, which turns the current status into a
 * choice between a download button, a busy bar and a column with a check button and caption.
 * Clicks travel the other way, into the checker or the URL opener, and no result is read back from
 * them here. The widgets showStatus touches are made by makeUpdateControl, so that has to run
 * before the first showStatus call.
 */
#include "settings/AboutSettings.h"

#include "look/CardFaceFonts.h"
#include "model/SettingsKeys.h"
#include "platform/Defaults.h"
#include "services/UpdateChecker.h"
#include "settings/KeyCaps.h"
#include "settings/SettingBinding.h"
#include "settings/SettingsSwitch.h"
#include "settings/UpdateControl.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int iconSide = 52;

struct KeyHelp {
    const char *title;
    const char *keys;
};
// The arrows are separated by spaces because KeyCaps::capTextsFor splits at them, while a chord
// such as "⌘⌫" is written without any. The texts hold characters outside ASCII, so they must be
// decoded with fromUtf8.
constexpr KeyHelp keyboardHelp[] = {
    {"Pick a note", "← → ↑ ↓"},
    {"Crush selected note", "⌘⌫"},
    {"Edit selected note", "↩"},
    {"Undo crush", "⌘Z"},
};

} // namespace

QUrl AboutSettings::siteUrl(const QString &host)
{
    if (host.isEmpty())
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(host, QUrl::StrictMode);
    url.setPath(QStringLiteral("/"));
    // Nothing but a host: no port, user, path or query may ride in on the setting.
    if (!url.isValid() || url.host().isEmpty() || url.host() != host.toLower())
        return {};
    return url;
}

// The checker is held by reference and used by later clicks, so it must outlive this form. The
// opener may be empty.
AboutSettings::AboutSettings(Defaults &defaults, UpdateChecker &updates, QIcon appIcon, QString siteHost,
                             UrlOpener openUrl, QWidget *parent)
    : SettingsForm(height, parent), m_updates(updates), m_openUrl(std::move(openUrl)), m_siteUrl(siteUrl(siteHost))
{
    setObjectName(QStringLiteral("AboutSettings"));

    SettingsSection *first = addSection();
    auto *header = new QWidget;
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(12, 8 + 4, 12, 8 + 4);
    headerRow->setSpacing(14);
    auto *icon = new QLabel;
    icon->setFixedSize(iconSide, iconSide);
    // The size is in logical pixels and the ratio picks the resolution: at a ratio of 2 the icon
    // is asked for 104 by 104 real pixels and still fills the 52 by 52 label.
    icon->setPixmap(appIcon.pixmap(QSize(iconSide, iconSide), devicePixelRatioF()));
    headerRow->addWidget(icon, 0, Qt::AlignVCenter);
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    names->addWidget(makeLabel(QStringLiteral("Vastrelkin"), CardFaceFonts::font(15, QFont::DemiBold), header));
    // An empty version is shown as "Version 0", so the label never ends after the word.
    const QString version = updates.currentVersion().isEmpty() ? QStringLiteral("0") : updates.currentVersion();
    m_version = makeLabel(QStringLiteral("Version ") + version, subtitleFont(), header);
    m_version->setObjectName(QStringLiteral("versionLabel"));
    setSecondary(m_version);
    names->addWidget(m_version);
    headerRow->addLayout(names);
    headerRow->addStretch(1);
    headerRow->addWidget(makeUpdateControl(), 0, Qt::AlignVCenter);
    first->addWidget(header);

    m_autoCheck = new SettingsSwitch;
    m_autoCheck->setObjectName(QStringLiteral("autoCheckSwitch"));
    first->addRow(QStringLiteral("Check for updates automatically"),
                  QStringLiteral("Reads one small version file. Nothing about you or your notes is sent."),
                  m_autoCheck);
    // Only the key: switching starts or stops no check.
    SettingBinding::bindSwitch(m_autoCheck, defaults, SettingsKeys::autoCheckUpdates, true);

    SettingsSection *keyboard = addSection(QStringLiteral("Keyboard"));
    for (const KeyHelp &help : keyboardHelp)
        keyboard->addRow(QString::fromUtf8(help.title), QString(), new KeyCaps(QString::fromUtf8(help.keys)));

    SettingsSection *site = addSection();
    // A rejected host is still shown as it was given, but the button is disabled below and opens
    // nothing.
    m_site = new QPushButton(m_siteUrl.isEmpty() ? siteHost : m_siteUrl.host());
    m_site->setObjectName(QStringLiteral("siteLink"));
    m_site->setFlat(true);
    m_site->setCursor(Qt::PointingHandCursor);
    m_site->setEnabled(!m_siteUrl.isEmpty());
    // Only the text colour changes, to the palette's link colour, so the flat button reads as a
    // link.
    QPalette link = m_site->palette();
    link.setColor(QPalette::ButtonText, link.color(QPalette::Link));
    m_site->setPalette(link);
    m_site->setFont(titleFont());
    // Calling an empty std::function throws, so the opener is tested before use; without one the
    // click does nothing.
    connect(m_site, &QPushButton::clicked, this, [this] {
        if (!m_siteUrl.isEmpty() && m_openUrl)
            m_openUrl(m_siteUrl);
    });
    auto *siteRow = new QWidget;
    auto *siteLayout = new QHBoxLayout(siteRow);
    siteLayout->setContentsMargins(6, 4, 12, 4);
    siteLayout->addWidget(m_site, 0, Qt::AlignLeft);
    siteLayout->addStretch(1);
    site->addWidget(siteRow);

    connect(&m_updates, &UpdateChecker::statusChanged, this, &AboutSettings::showStatus);
    // The signal tells of later changes only, so the status the checker already has must be drawn
    // once here. Until then the check button has no text and none of the three alternatives is
    // hidden.
    showStatus();
}

// Puts all three alternatives into one row without choosing between them. A Qt layout gives hidden
// widgets no room, so once showStatus has hidden two, the remaining one takes the place alone. The
// returned widget has no parent yet; the caller's layout adopts it.
QWidget *AboutSettings::makeUpdateControl()
{
    auto *control = new QWidget;
    control->setObjectName(QStringLiteral("updateControl"));
    auto *stack = new QHBoxLayout(control);
    stack->setContentsMargins(0, 0, 0, 0);

    m_download = new QPushButton;
    m_download->setObjectName(QStringLiteral("downloadButton"));
    m_download->setDefault(true);
    // Works on a copy of the button's palette: the highlight pair replaces the button pair, so
    // text and background keep a matching contrast.
    QPalette prominent = m_download->palette();
    prominent.setColor(QPalette::Button, prominent.color(QPalette::Highlight));
    prominent.setColor(QPalette::ButtonText, prominent.color(QPalette::HighlightedText));
    m_download->setPalette(prominent);
    connect(m_download, &QPushButton::clicked, this, [this] { m_updates.openDownload(); });
    stack->addWidget(m_download);

    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("updateProgress"));
    // An equal minimum and maximum of 0 makes QProgressBar show a busy indicator instead of a
    // percentage.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedSize(64, 8);
    stack->addWidget(m_progress);

    // Button and caption share a parent so that showStatus can show or hide them with one call.
    m_checkColumn = new QWidget;
    auto *column = new QVBoxLayout(m_checkColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    m_checkNow = new QPushButton;
    m_checkNow->setObjectName(QStringLiteral("checkNowButton"));
    // The check reports through statusChanged; the click returns at once.
    connect(m_checkNow, &QPushButton::clicked, this, [this] { m_updates.check(); });
    column->addWidget(m_checkNow, 0, Qt::AlignRight);
    m_caption = makeLabel(QString(), captionFont(), m_checkColumn);
    m_caption->setObjectName(QStringLiteral("updateCaption"));
    setSecondary(m_caption);
    column->addWidget(m_caption, 0, Qt::AlignRight);
    stack->addWidget(m_checkColumn);
    return control;
}

// Sets every part from the current status and relies on nothing left from the previous call, so it
// may run any number of times and in any order of statuses.
void AboutSettings::showStatus()
{
    const UpdateControl control = UpdateControl::forStatus(m_updates.status());
    m_download->setVisible(control.kind == UpdateControl::Kind::download);
    m_progress->setVisible(control.kind == UpdateControl::Kind::progress);
    m_checkColumn->setVisible(control.kind == UpdateControl::Kind::checkNow);
    // The title is cleared for the other kinds, so a hidden button keeps no text from an earlier
    // status.
    m_download->setText(control.kind == UpdateControl::Kind::download ? control.buttonTitle : QString());
    m_checkNow->setText(QStringLiteral("Check Now"));
    m_caption->setText(control.caption);
    // An empty caption is hidden, which also drops its spacing and lets the button sit centred in
    // the row. A caption made visible here still appears only while its column is shown.
    m_caption->setVisible(!control.caption.isEmpty());
}
