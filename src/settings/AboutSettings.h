#pragma once

#include "settings/SettingsForm.h"

#include <QIcon>
#include <QUrl>

#include <functional>

class Defaults;
class QLabel;
class QProgressBar;
class QPushButton;
class SettingsSwitch;
class UpdateChecker;

// The About tab: the application's icon, name and version with the update control,
// the automatic-check switch, the board's keys and the link to the web site. It keeps
// no state: the control follows the update checker's status each time it changes.
class AboutSettings : public SettingsForm {
    Q_OBJECT
public:
    static constexpr int height = 430;

    using UrlOpener = std::function<void(const QUrl &)>;

    AboutSettings(Defaults &defaults, UpdateChecker &updates, QIcon appIcon, QString siteHost, UrlOpener openUrl,
                  QWidget *parent = nullptr);

    // The site's home page over https; empty when `host` is no plain host name.
    static QUrl siteUrl(const QString &host);

    SettingsSwitch *autoCheckSwitch() const { return m_autoCheck; }
    QPushButton *downloadButton() const { return m_download; }
    QProgressBar *progress() const { return m_progress; }
    QPushButton *checkNowButton() const { return m_checkNow; }
    QLabel *captionLabel() const { return m_caption; }
    QLabel *versionLabel() const { return m_version; }
    QPushButton *siteLink() const { return m_site; }

private:
    QWidget *makeUpdateControl();
    void showStatus();

    UpdateChecker &m_updates;
    UrlOpener m_openUrl;
    QUrl m_siteUrl;
    SettingsSwitch *m_autoCheck = nullptr;
    QLabel *m_version = nullptr;
    QPushButton *m_download = nullptr;
    QProgressBar *m_progress = nullptr;
    QWidget *m_checkColumn = nullptr;
    QPushButton *m_checkNow = nullptr;
    QLabel *m_caption = nullptr;
    QPushButton *m_site = nullptr;
};
