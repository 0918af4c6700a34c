#include "model/Events.h"

#include <QCoreApplication>

Events::Events(QObject *parent) : QObject(parent) {}

Events &Events::shared()
{
    // Made on first use; moved to the application's thread so queued deliveries from
    // another thread land on the main thread.
    static Events *instance = [] {
        auto *events = new Events;
        if (auto *app = QCoreApplication::instance())
            events->moveToThread(app->thread());
        return events;
    }();
    return *instance;
}
