#pragma once

#include "platform/Clock.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class Defaults;
class QNetworkAccessManager;
class QNetworkReply;

// Asks the update server for its version manifest, compares it with the running
// version and publishes the outcome. Main thread only; the transfer runs inside Qt's
// network stack, so nothing here blocks.
class UpdateChecker : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 autoCheckIntervalSeconds = 72000; // 20 hours
    static constexpr qint64 maxManifestBytes = 64 * 1024;
    // The whole check, from the request to the last byte; a server that trickles cannot stretch it.
    static constexpr int checkDeadlineMs = 10000;

    struct Release {
        QString version;
        QUrl url;
        std::optional<QString> notes;
        bool operator==(const Release &) const = default;
    };

    struct Status {
        enum class Kind { idle, checking, upToDate, available, failed };
        Kind kind = Kind::idle;
        Release release; // meaningful only for `available`

        static Status idle() { return {}; }
        static Status checking() { return {Kind::checking, {}}; }
        static Status upToDate() { return {Kind::upToDate, {}}; }
        static Status available(Release r) { return {Kind::available, std::move(r)}; }
        static Status failed() { return {Kind::failed, {}}; }
        bool isAvailable() const { return kind == Kind::available; }
        bool operator==(const Status &o) const
        {
            return kind == o.kind && (kind != Kind::available || release == o.release);
        }
    };

    // Opens a URL in the user's browser; the application's is QDesktopServices::openUrl.
    using UrlOpener = std::function<void(const QUrl &)>;

    struct Services {
        QUrl manifestUrl;                      // empty: https://<update host>/version.json
        QString currentVersion;                // empty: the application's version
        UrlOpener openUrl;                     // empty: the desktop's browser
        bool allowPlainHttpOnLoopback = false; // tests against a local server only
        int deadlineMs = checkDeadlineMs;
    };

    UpdateChecker(Defaults &defaults, Clock clock, QObject *parent = nullptr);
    UpdateChecker(Defaults &defaults, Clock clock, Services services, QObject *parent = nullptr);
    ~UpdateChecker() override;

    static UpdateChecker &shared();
    static void setShared(UpdateChecker *checker); // not owned; null: make one on next use

    Status status() const { return m_status; }
    bool autoCheckEnabled() const;
    QString currentVersion() const { return m_currentVersion; }
    QUrl manifestUrl() const { return m_manifestUrl; }

    // At launch and each change of day: checks when automatic checks are on and the last
    // successful check is more than 20 hours old (or lies in the future).
    void checkIfDue();
    bool isDue(const QDateTime &now) const;

    // Starts a check at once and returns; statusChanged reports each step.
    void check();

    // The release to offer in the banner: the available one unless its version was dismissed.
    std::optional<Release> bannerRelease() const;
    void dismissBanner();
    // Opens the available release's page; only an absolute https address with a host is opened.
    void openDownload();

    // Numeric ordering of version texts: digit runs compare as numbers (of any length),
    // everything else character by character; negative, zero or positive.
    static int compareVersions(const QString &a, const QString &b);
    // The manifest body as a release; no value when it is not a JSON object with the right fields.
    static std::optional<Release> decodeRelease(const QByteArray &body);

signals:
    void statusChanged();
    // Any change observers should redraw for: a status change or a dismissal.
    void changed();

private:
    void setStatus(Status status);
    void finish(QNetworkReply *reply, bool tooLarge);
    bool manifestUrlAllowed() const;

    Defaults &m_defaults;
    Clock m_clock;
    QUrl m_manifestUrl;
    QString m_currentVersion;
    UrlOpener m_openUrl;
    bool m_allowPlainHttpOnLoopback = false;
    int m_deadlineMs = checkDeadlineMs;
    QNetworkAccessManager *m_network = nullptr;
    Status m_status;
};
