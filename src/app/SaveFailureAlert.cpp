/*
 * Turns save-failure signals into at most one desktop notification per run of failures. The
 * constructor picks the signal source, the container if the context has one and otherwise the
 * context itself, and update() reads the failure state and its reason from the container or
 * context by the same test.
 */
#include "app/SaveFailureAlert.h"

#include "board/SaveProblemNotice.h"
#include "platform/UserNotificationCenter.h"
#include "platform/store/ModelContainer.h"
#include "platform/store/ModelContext.h"

#include <QDateTime>

SaveFailureAlert::SaveFailureAlert(ModelContext &context, UserNotificationCenter *center,
                                   std::function<bool()> boardVisible, QObject *parent)
    : QObject(parent), m_context(&context), m_center(center), m_boardVisible(std::move(boardVisible))
{
    // Every context of the store: the nightly burn's failed save is told as the board's is.
    if (ModelContainer *store = context.container())
        connect(store, &ModelContainer::saveFailureChanged, this, &SaveFailureAlert::update);
    else
        connect(&context, &ModelContext::saveFailureChanged, this, &SaveFailureAlert::update);
}

void SaveFailureAlert::update()
{
    if (!m_context)
        return;
    ModelContainer *store = m_context->container();
    const bool failed = store ? store->hasFailedSave() : m_context->hasFailedSave();
    if (!failed) {
        m_told = false;
        return;
    }
    // A visible board leaves m_told false, so a later signal that finds the board hidden and the
    // save still failing can notify.
    if (m_told || !m_center || (m_boardVisible && m_boardVisible()))
        return;
    m_told = true;
    m_center->present(
        NotificationRequest{identifier, tr("Notes not saved"),
                            SaveProblemNotice::text(store ? store->failedSaveReason() : m_context->lastSaveError()),
                            QDateTime::currentDateTime(), true});
}
