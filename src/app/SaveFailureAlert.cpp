/*
 * Turns the store's save-failure signal into at most one notification per run of failures. Each
 * signal leads to update(), which reads the current state from the context, and m_told carries the
 * memory between signals.
 */
#include "app/SaveFailureAlert.h"

#include "board/SaveProblemNotice.h"
#include "platform/UserNotificationCenter.h"
#include "platform/store/ModelContext.h"

#include <QDateTime>

SaveFailureAlert::SaveFailureAlert(ModelContext &context, UserNotificationCenter *center,
                                   std::function<bool()> boardVisible, QObject *parent)
    : QObject(parent), m_context(&context), m_center(center), m_boardVisible(std::move(boardVisible))
{
    connect(&context, &ModelContext::saveFailureChanged, this, &SaveFailureAlert::update);
}

void SaveFailureAlert::update()
{
    if (!m_context)
        return;
    if (!m_context->hasFailedSave()) {
        m_told = false;
        return;
    }
    // m_told stays false when the board is visible, so a later signal in the same run of failures
    // can still notify once the board is hidden.
    if (m_told || !m_center || (m_boardVisible && m_boardVisible()))
        return;
    m_told = true;
    m_center->present(NotificationRequest{identifier, tr("Notes not saved"),
                                          SaveProblemNotice::text(m_context->lastSaveError()),
                                          QDateTime::currentDateTime(), true});
}
