/*
 * Checks that signals sent through the shared event object from a worker thread arrive on the main
 * thread, and that null text and destroyed receivers are handled. The worker only emits; delivery
 * waits until the main thread runs its events.
 */
#include "model/Events.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

TEST(Events, PostsFromAnyThreadReachReceiversOnTheMainThread)
{
    Events &events = Events::shared();
    EXPECT_EQ(&events, &Events::shared());
    EXPECT_EQ(events.thread(), QCoreApplication::instance()->thread());

    QObject receiver;
    QStringList updated;
    // Starts as a non-null text, so a null found later must have come from the signal.
    QString root = QStringLiteral("unset");
    QString bundle = QStringLiteral("unset");
    QThread *deliveredOn = nullptr;
    // Passing the receiver makes Qt queue the call to its thread. Without it the lambda would run
    // on the worker.
    QObject::connect(&events, &Events::taskDidUpdate, &receiver, [&](const QString &key) {
        updated.append(key);
        deliveredOn = QThread::currentThread();
    });
    QObject::connect(&events, &Events::contextChanged, &receiver, [&](const QString &gitRoot, const QString &bundleID) {
        root = gitRoot;
        bundle = bundleID;
    });

    const QString id = QStringLiteral("note-a");
    QThread *worker = QThread::create([&] {
        emit events.taskDidUpdate(id);
        emit events.contextChanged(QString(), QStringLiteral("org.example.editor"));
    });
    worker->start();
    // wait() blocks without running the event loop, so the lists are still untouched by the main
    // thread afterwards.
    worker->wait();
    delete worker;
    EXPECT_TRUE(updated.isEmpty()); // queued to the receiver's thread
    QCoreApplication::processEvents();
    EXPECT_EQ(updated, QStringList{id});
    EXPECT_EQ(deliveredOn, QCoreApplication::instance()->thread());
    EXPECT_TRUE(root.isNull()); // an absent text stays absent
    EXPECT_EQ(bundle, QStringLiteral("org.example.editor"));

    // A receiver that is gone gets nothing.
    {
        QObject shortLived;
        QObject::connect(&events, &Events::crushDidComplete, &shortLived, [&] { ADD_FAILURE(); });
    }
    emit events.crushDidComplete();

    EXPECT_TRUE(Events::isDeepWork(QStringLiteral("deepWork")));
    EXPECT_FALSE(Events::isDeepWork(QString()));
    EXPECT_FALSE(Events::isDeepWork(QStringLiteral("deepwork")));
}
