/*
 * Fetches a small JSON manifest, decodes it into a release and compares its version with the
 * running one. check() starts the transfer and sets the size limit and the deadline; however the
 * transfer ends, finish() turns the reply into one final status. Each status change passes through
 * setStatus(), which stores it before signalling. The settings hold the time of the last
 * successful check, which decides when an automatic one is due, and the dismissed version, which
 * hides the banner.
 */
#include "services/UpdateChecker.h"

#include "model/SettingsKeys.h"
#include "services/AppVersion.h"
#include "services/BuildInfo.h"
#include "platform/Defaults.h"

#include <QDesktopServices>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>

#include <memory>

namespace {

UpdateChecker *installed = nullptr;

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Only a web page over HTTPS is ever offered or opened.
bool downloadUrlAllowed(const QUrl &url)
{
    return url.isValid() && !url.isRelative() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

} // namespace

UpdateChecker::UpdateChecker(Defaults &defaults, Clock clock, QObject *parent)
    : UpdateChecker(defaults, std::move(clock), Services(), parent)
{
}

UpdateChecker::UpdateChecker(Defaults &defaults, Clock clock, Services services, QObject *parent)
    : QObject(parent), m_defaults(defaults), m_clock(std::move(clock)), m_manifestUrl(services.manifestUrl),
      m_currentVersion(services.currentVersion), m_openUrl(std::move(services.openUrl)),
      m_allowPlainHttpOnLoopback(services.allowPlainHttpOnLoopback), m_deadlineMs(services.deadlineMs),
      m_network(new QNetworkAccessManager(this))
{
    if (m_manifestUrl.isEmpty())
        m_manifestUrl = QUrl(QStringLiteral("https://%1/version.json").arg(QString::fromLatin1(BuildInfo::updateHost)));
    if (m_currentVersion.isEmpty())
        m_currentVersion = AppVersion::current();
    // Without a known version the text "0" stands in, so a manifest version such as 0.1 or 1.0
    // counts as newer.
    if (m_currentVersion.isEmpty())
        m_currentVersion = QStringLiteral("0");
    if (!m_openUrl)
        m_openUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    // No disk cache is ever installed on this manager, and every request also asks for the network.
    m_network->setCache(nullptr);
}

UpdateChecker::~UpdateChecker() = default;

UpdateChecker &UpdateChecker::shared()
{
    if (installed)
        return *installed;
    static UpdateChecker *made = new UpdateChecker(Defaults::standard(), systemClock());
    return *made;
}

void UpdateChecker::setShared(UpdateChecker *checker) { installed = checker; }

bool UpdateChecker::autoCheckEnabled() const { return m_defaults.boolOr(SettingsKeys::autoCheckUpdates, true); }

bool UpdateChecker::isDue(const QDateTime &now) const
{
    const std::optional<QDateTime> last = m_defaults.dateValue(SettingsKeys::lastUpdateCheck);
    // No stored date, or an unreadable one, means no check has succeeded yet.
    if (!last || !last->isValid())
        return true;
    const qint64 elapsedMs = last->msecsTo(now);
    // A last check in the future means the clock was set back: check rather than wait for it.
    if (elapsedMs < 0)
        return true;
    // Strictly more than 72,000,000 ms: at exactly 20 hours a check is not yet due.
    return elapsedMs > autoCheckIntervalSeconds * 1000;
}

void UpdateChecker::checkIfDue()
{
    if (!autoCheckEnabled())
        return;
    // Queued to the event loop, so the caller returns before the status changes. With this object
    // as context, the call is dropped if the checker is destroyed first.
    if (isDue(m_clock()))
        QTimer::singleShot(0, this, &UpdateChecker::check);
}

bool UpdateChecker::manifestUrlAllowed() const
{
    const QUrl &url = m_manifestUrl;
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (m_allowPlainHttpOnLoopback && url.scheme() == QLatin1String("http")) {
        const QHostAddress address(url.host());
        return !address.isNull() && address.isLoopback();
    }
    return false;
}

void UpdateChecker::check()
{
    // Published before the address is tested, so observers see checking followed by failed even
    // when no request is sent.
    setStatus(Status::checking());
    if (!manifestUrlAllowed()) {
        setStatus(Status::failed());
        return;
    }

    QNetworkRequest request(m_manifestUrl);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Redirects are followed, but not from https down to plain http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setRawHeader("User-Agent", QByteArrayLiteral("Vastrelkin/") + m_currentVersion.toUtf8());

    QNetworkReply *reply = m_network->get(request);
    // The network thread stops taking bytes once one more than any manifest can hold waits
    // unread: an abort from here comes only after it has read on for a while.
    reply->setReadBufferSize(maxManifestBytes + 1);
    // Shared by two handlers that run after check() has returned, so it cannot be a local
    // variable.
    auto tooLarge = std::make_shared<bool>(false);
    // Stop as soon as the body is bigger than any manifest can be.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, tooLarge](qint64 received, qint64 total) {
        // The total is -1 when the server gives no length, so the received count is tested too.
        // Exactly 65,536 bytes is still accepted.
        if (!*tooLarge && (received > maxManifestBytes || total > maxManifestBytes)) {
            *tooLarge = true;
            // abort() emits finished at once, so the flag has to be set before this call.
            reply->abort();
        }
    });
    // Success, network error and both kinds of abort all arrive here, so this is the one place
    // where a started transfer gets its outcome.
    connect(reply, &QNetworkReply::finished, this, [this, reply, tooLarge] { finish(reply, *tooLarge); });
    // A deadline for the whole check: the transfer time-out of Qt restarts on every byte. An
    // abort leaves a connection still in its TLS handshake open, so the connections go too.
    QTimer::singleShot(m_deadlineMs, reply, [this, reply] {
        if (!reply->isRunning())
            return;
        reply->abort();
        m_network->clearConnectionCache();
    });
}

void UpdateChecker::finish(QNetworkReply *reply, bool tooLarge)
{
    // Deferred because this runs inside the reply's own signal; the body can still be read below.
    reply->deleteLater();
    if (tooLarge || reply->error() != QNetworkReply::NoError) {
        setStatus(Status::failed());
        return;
    }
    const QVariant code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!code.isValid() || code.toInt() != 200) {
        setStatus(Status::failed());
        return;
    }
    // Reading one byte past the limit is what tells a body of exactly 65,536 bytes from a longer
    // one.
    const QByteArray body = reply->read(maxManifestBytes + 1);
    if (body.size() > maxManifestBytes) {
        setStatus(Status::failed());
        return;
    }
    std::optional<Release> release = decodeRelease(body);
    if (!release) {
        setStatus(Status::failed());
        return;
    }
    const bool newer = compareVersions(release->version, m_currentVersion) > 0;
    // A newer release that could not be opened is no update to offer: the check counts as failed.
    if (newer && !downloadUrlAllowed(release->url)) {
        qWarning("Update check: ignoring version %s, its download address is not an https page: %s",
                 qUtf8Printable(release->version), qUtf8Printable(release->url.toDisplayString()));
        setStatus(Status::failed());
        return;
    }
    // Written only once the manifest has proved usable. The failures above leave the old date, so
    // a check that was due stays due.
    m_defaults.setValue(SettingsKeys::lastUpdateCheck, m_clock());
    if (newer)
        setStatus(Status::available(std::move(*release)));
    else
        setStatus(Status::upToDate());
}

// Needs a JSON object with a dotted version and a valid, non-empty url. The https rule is left to
// finish(), which applies it only to a newer release.
std::optional<UpdateChecker::Release> UpdateChecker::decodeRelease(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject object = doc.object();

    const QJsonValue version = object.value(QLatin1String("version"));
    const QJsonValue url = object.value(QLatin1String("url"));
    const QJsonValue notes = object.value(QLatin1String("notes"));
    if (!version.isString() || !url.isString())
        return std::nullopt;
    const QString urlText = url.toString();
    const QUrl parsed(urlText, QUrl::StrictMode);
    if (urlText.isEmpty() || !parsed.isValid())
        return std::nullopt;

    // Only dotted numbers: anything else would compare as some version all the same.
    static const QRegularExpression dottedNumbers(QStringLiteral("^[0-9]+(\\.[0-9]+)*$"));
    if (!dottedNumbers.match(version.toString()).hasMatch())
        return std::nullopt;

    Release release;
    release.version = version.toString();
    release.url = parsed;
    // Notes may be absent or null and are then left empty; a number, list or other type rejects
    // the whole manifest.
    if (notes.isString())
        release.notes = notes.toString();
    else if (!notes.isUndefined() && !notes.isNull())
        return std::nullopt;
    return release;
}

// Walks both texts together and stops at the first difference. For 1.10 against 1.9 the part "1."
// matches, then the runs 10 and 9 have lengths 2 and 1, so the first is greater.
int UpdateChecker::compareVersions(const QString &a, const QString &b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    const qsizetype na = a.size();
    const qsizetype nb = b.size();
    while (i < na && j < nb) {
        if (isAsciiDigit(a[i]) && isAsciiDigit(b[j])) {
            // Digit runs compare by value without converting them, so any length works.
            qsizetype startA = i;
            qsizetype startB = j;
            while (i < na && isAsciiDigit(a[i]))
                ++i;
            while (j < nb && isAsciiDigit(b[j]))
                ++j;
            // Leading zeros are skipped but the last digit stays, so 00 still compares as 0, and
            // 1.02 equals 1.2.
            while (startA < i - 1 && a[startA] == QLatin1Char('0'))
                ++startA;
            while (startB < j - 1 && b[startB] == QLatin1Char('0'))
                ++startB;
            const qsizetype lenA = i - startA;
            const qsizetype lenB = j - startB;
            // Without leading zeros the longer run is the larger number; runs of equal length are
            // decided by their first differing digit.
            if (lenA != lenB)
                return lenA < lenB ? -1 : 1;
            for (qsizetype k = 0; k < lenA; ++k) {
                if (a[startA + k] != b[startB + k])
                    return a[startA + k] < b[startB + k] ? -1 : 1;
            }
            // Both indexes already stand after their runs, so the single step at the end of the
            // loop must be skipped.
            continue;
        }
        if (a[i] != b[j])
            return a[i].unicode() < b[j].unicode() ? -1 : 1;
        ++i;
        ++j;
    }
    // One text is used up and the rest was equal, so the longer one is greater: 1.2.0 ranks above
    // 1.2.
    if (i < na)
        return 1;
    if (j < nb)
        return -1;
    return 0;
}

std::optional<UpdateChecker::Release> UpdateChecker::bannerRelease() const
{
    if (!m_status.isAvailable())
        return std::nullopt;
    const std::optional<QString> dismissed = m_defaults.stringValue(SettingsKeys::dismissedUpdateVersion);
    // The dismissal holds for this exact version text, so a release with another version shows the
    // banner again.
    if (dismissed && *dismissed == m_status.release.version)
        return std::nullopt;
    return m_status.release;
}

void UpdateChecker::dismissBanner()
{
    if (!m_status.isAvailable())
        return;
    // The status stays available, so openDownload() still works after a dismissal. Only changed is
    // emitted, because the status itself did not change.
    m_defaults.setValue(SettingsKeys::dismissedUpdateVersion, m_status.release.version);
    emit changed();
}

void UpdateChecker::openDownload()
{
    if (!m_status.isAvailable())
        return;
    const QUrl url = m_status.release.url;
    // The address is tested again right before it leaves the application, whatever path set the
    // status.
    if (!downloadUrlAllowed(url)) {
        setStatus(Status::failed());
        return;
    }
    m_openUrl(url);
}

void UpdateChecker::setStatus(Status status)
{
    // Stored before either signal, so a slot that calls status() or bannerRelease() sees the new
    // value. Both signals are emitted even when the status equals the previous one.
    m_status = std::move(status);
    emit statusChanged();
    emit changed();
}
