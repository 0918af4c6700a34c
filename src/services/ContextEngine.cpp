#include "services/ContextEngine.h"

#include "services/GitQueryWorker.h"
#include "model/Events.h"
#include "model/WelcomeFlag.h"
#include "platform/Accessibility.h"
#include "platform/AppId.h"
#include "platform/Defaults.h"

#include <QCoreApplication>
#include <QSet>
#include <QTimer>
#include <QUrl>

namespace {

// The QPointer turns null when the engine is destroyed, so shared() then builds a new one instead
// of returning a dangling reference.
QPointer<ContextEngine> &installedEngine()
{
    static QPointer<ContextEngine> engine;
    return engine;
}

} // namespace

ContextEngine::ContextEngine(Services services, QObject *parent) : QObject(parent), m_services(std::move(services))
{
    if (m_services.ownBundleID.isEmpty())
        m_services.ownBundleID = AppId::id();
    if (m_services.gitProgram.isEmpty())
        m_services.gitProgram = QString::fromLatin1(GitQueryWorker::defaultGitProgram);
    if (!m_services.scheduler)
        m_services.scheduler = [this](std::chrono::milliseconds delay, std::function<void()> work) {
            return scheduleOnTimer(delay, std::move(work));
        };
    m_git = std::make_unique<GitQueryWorker>(m_services.gitProgram, m_services.gitTimeout);
    connect(m_git.get(), &GitQueryWorker::resolved, this, &ContextEngine::publish);
}

// Defined here, where GitQueryWorker is a complete type, as the unique_ptr needs that to delete
// it.
ContextEngine::~ContextEngine() = default;

ContextEngine &ContextEngine::shared()
{
    QPointer<ContextEngine> &engine = installedEngine();
    if (!engine) {
        Services services;
        services.workspace = Workspace::shared();
        services.accessibility = Accessibility::shared();
        services.hasSeenWelcome = [] { return WelcomeFlag::isSet(Defaults::standard()); };
        services.events = &Events::shared();
        // The application object as parent ends the engine's life together with the application.
        engine = new ContextEngine(std::move(services), QCoreApplication::instance());
    }
    return *engine;
}

void ContextEngine::setShared(ContextEngine *engine) { installedEngine() = engine; }

bool ContextEngine::isCodeEditor(const QString &bundleID)
{
    static const QSet<QString> codeEditorBundles = {
        QStringLiteral("com.microsoft.VSCode"),
        QStringLiteral("com.apple.dt.Xcode"),
        QStringLiteral("com.todesktop.230313mzl4w4u92"),
        QStringLiteral("dev.zed.Zed"),
        QStringLiteral("com.sublimetext.4"),
        QStringLiteral("com.jetbrains.intellij.ce"),
        QStringLiteral("com.jetbrains.AppCode"),
    };
    return codeEditorBundles.contains(bundleID);
}

bool ContextEngine::isOtherApplication(const QString &bundleID, const QString &ownBundleID)
{
    if (bundleID.isNull() && ownBundleID.isNull())
        return false;
    // Qt compares a null and an empty QString as equal, so nullness is compared by itself: a null
    // identifier against an empty one counts as another application.
    if (bundleID.isNull() != ownBundleID.isNull())
        return true;
    return bundleID != ownBundleID;
}

QString ContextEngine::folderOfDocument(const QString &document)
{
    if (document.isEmpty())
        return QString();
    QString path = document;
    const QUrl url(document, QUrl::StrictMode);
    if (url.isValid() && !url.scheme().isEmpty() && !url.path().isEmpty())
        path = url.isLocalFile() ? url.toLocalFile() : url.path(QUrl::FullyDecoded);

    // The document's own name goes; a trailing separator names the same item.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    if (cut < 0)
        return QString();
    // "/home/a/b.txt" gives "/home/a", and "/b.txt" is cut at 0 and gives the root "/". A bare
    // "b.txt" has no separator and has already returned null.
    const QString folder = cut == 0 ? QStringLiteral("/") : path.left(cut);
    return folder.isEmpty() ? QString() : folder;
}

void ContextEngine::start()
{
    Accessibility *accessibility = m_services.accessibility;
    const bool hasSeenWelcome = m_services.hasSeenWelcome && m_services.hasSeenWelcome();
    if (hasSeenWelcome && accessibility && !accessibility->isProcessTrusted())
        accessibility->requestTrust();

    if (m_services.workspace && !m_observing) {
        m_workspaceObserver =
            connect(m_services.workspace, &Workspace::didActivateApplication, this, &ContextEngine::handleActivation);
        m_observing = true;
    }

    if (m_services.workspace) {
        const std::optional<RunningApplication> front = m_services.workspace->frontmostApplication();
        if (front && isOtherApplication(front->bundleIdentifier, m_services.ownBundleID)) {
            m_lastExternalApp = front;
            emit lastExternalAppChanged();
        }
    }
    scheduleUpdate();
}

void ContextEngine::stop()
{
    if (m_observing) {
        disconnect(m_workspaceObserver);
        m_observing = false;
    }
    if (m_debounceWork)
        m_debounceWork();
}

void ContextEngine::handleActivation(const std::optional<RunningApplication> &application)
{
    // Activating this application leaves the remembered one in place, yet an update is still
    // scheduled.
    if (application && isOtherApplication(application->bundleIdentifier, m_services.ownBundleID)) {
        m_lastExternalApp = application;
        emit lastExternalAppChanged();
    }
    scheduleUpdate();
}

void ContextEngine::scheduleUpdate()
{
    QString bundleID;
    qint64 pid = 0;
    if (m_services.workspace) {
        if (const auto front = m_services.workspace->frontmostApplication()) {
            bundleID = front->bundleIdentifier;
            pid = front->pid;
        }
    }

    QString folder;
    Accessibility *accessibility = m_services.accessibility;
    if (!bundleID.isNull() && isCodeEditor(bundleID) && accessibility && accessibility->isProcessTrusted() && pid >= 1)
        folder = extractFolderPath(pid);

    if (m_debounceWork)
        m_debounceWork();
    QPointer<ContextEngine> self(this);
    m_debounceWork = m_services.scheduler(debounceDelay, [self, bundleID, folder] {
        if (self)
            self->m_git->resolve(++self->m_nextTicket, bundleID, folder);
    });
}

QString ContextEngine::extractFolderPath(qint64 pid) const
{
    if (!m_services.accessibility)
        return QString();
    return folderOfDocument(m_services.accessibility->focusedWindowDocument(pid));
}

// The ticket is not compared, so every answer that arrives becomes the snapshot, in order of
// arrival. The signals go out even if nothing changed.
void ContextEngine::publish(quint64, const QString &bundleID, const QString &folderPath, const QString &gitRoot,
                            const QString &gitBranch)
{
    m_snapshot = ContextSnapshot{bundleID, folderPath, gitRoot, gitBranch};
    emit snapshotChanged(m_snapshot);
    emit contextChanged(gitRoot, bundleID);
    if (m_services.events)
        emit m_services.events->contextChanged(gitRoot, bundleID);
}

ContextEngine::Cancel ContextEngine::scheduleOnTimer(std::chrono::milliseconds delay, std::function<void()> work)
{
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    // With this as context object, the work cannot run once the engine is destroyed. deleteLater()
    // only takes effect back in the event loop, so the lambda and its captured work survive the
    // call.
    connect(timer, &QTimer::timeout, this, [timer, work = std::move(work)] {
        timer->deleteLater();
        work();
    });
    timer->start(delay);
    // The timer deletes itself after firing, and the guard is then null, which makes a late cancel
    // harmless.
    QPointer<QTimer> guard(timer);
    return [guard] {
        if (guard) {
            guard->stop();
            guard->deleteLater();
        }
    };
}
