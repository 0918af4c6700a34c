/*
 * Holds the process-wide workspace in a QPointer, so shared() returns null again once that object
 * is destroyed.
 */
#include "platform/Workspace.h"

#include <QPointer>

namespace {
QPointer<Workspace> &sharedWorkspace()
{
    static QPointer<Workspace> instance;
    return instance;
}
} // namespace

Workspace *Workspace::shared() { return sharedWorkspace().data(); }

void Workspace::setShared(Workspace *workspace) { sharedWorkspace() = workspace; }
