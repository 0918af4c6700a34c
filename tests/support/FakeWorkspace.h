#pragma once

#include "platform/Workspace.h"

#include <QHash>

// A workspace whose front application the test sets; activate() also emits the signal.
class FakeWorkspace : public Workspace {
    Q_OBJECT
public:
    using Workspace::Workspace;

    std::optional<RunningApplication> frontmostApplication() const override { return front; }
    QList<RunningApplication> runningApplications() const override { return running; }
    void activateOwnApplication() override { ++ownActivations; }
    bool openUrl(const QUrl &url) override
    {
        openedUrls.append(url);
        return openUrlSucceeds;
    }
    std::optional<DesktopEntry> desktopEntry(const QString &bundleIdentifier) const override
    {
        const auto it = entries.constFind(bundleIdentifier);
        if (it == entries.constEnd())
            return std::nullopt;
        return *it;
    }

    // Makes `application` the front one (none: no active window) and announces it.
    void activate(const std::optional<RunningApplication> &application)
    {
        front = application;
        emit didActivateApplication(application);
    }

    // As the desktop does it: the application in front before, when it is another one, is
    // deactivated first; then `application` is activated.
    void switchTo(const std::optional<RunningApplication> &application)
    {
        const auto before = front;
        front = application;
        if (before && !(application && before->isSameApplication(*application)))
            emit didDeactivateApplication(*before);
        emit didActivateApplication(application);
    }
    // `application` quits; when it was in front, nothing is in front afterwards.
    void terminate(const RunningApplication &application)
    {
        if (front && front->isSameApplication(application))
            front.reset();
        running.removeIf([&](const RunningApplication &r) { return r.isSameApplication(application); });
        emit didTerminateApplication(application);
    }

    std::optional<RunningApplication> front;
    QList<RunningApplication> running;
    QHash<QString, DesktopEntry> entries;
    QList<QUrl> openedUrls;
    bool openUrlSucceeds = true;
    int ownActivations = 0;
};
