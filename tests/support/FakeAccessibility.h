/*
 * Answers accessibility questions from plain members that a test writes, and counts some of the
 * calls. Its observers read the fake's own frames through a pointer, so a frame set later is seen
 * by observers already made.
 */
#pragma once

#include "platform/Accessibility.h"

#include <QHash>
#include <QPointer>
#include <QSet>

// An observer the test drives through FakeAccessibility's emit helpers.
class FakeAccessibilityObserver : public AccessibilityObserver {
    Q_OBJECT
public:
    FakeAccessibilityObserver(qint64 pid, const QHash<WindowRef, QRect> *frames) : pid(pid), frames(frames) {}
    void watchWindow(WindowRef window) override { watched.insert(window); }
    void unwatchWindow(WindowRef window) override { watched.remove(window); }
    // What the observer reads as it reports: the frames the test has set by then.
    std::optional<QRect> watchedFrame(WindowRef window) const override
    {
        // A frame is reported only for a window that is both watched and given a frame by the
        // test.
        if (!watched.contains(window) || !frames->contains(window))
            return std::nullopt;
        return frames->value(window);
    }

    qint64 pid;
    QSet<WindowRef> watched;
    // Borrowed from the FakeAccessibility that made the observer, which has to outlive it.
    const QHash<WindowRef, QRect> *frames;
};

// Trust, documents, focused windows and frames as the test sets them.
class FakeAccessibility : public Accessibility {
    Q_OBJECT
public:
    using Accessibility::Accessibility;

    bool isProcessTrusted() const override { return trusted; }
    void requestTrust() override { ++trustRequests; }
    bool hasTrustPermission() const override { return permissionExists; }
    bool reduceMotion() const override { return reduceMotionOn; }
    // An unknown pid gives 0.
    WindowRef focusedWindow(qint64 pid) const override { return focusedWindows.value(pid, 0); }
    std::optional<QRect> windowFrame(WindowRef window) const override
    {
        ++frameReads;
        const auto it = frames.constFind(window);
        if (it == frames.constEnd())
            return std::nullopt;
        return *it;
    }
    QString focusedWindowDocument(qint64 pid) const override
    {
        ++documentReads;
        return documents.value(pid);
    }
    std::unique_ptr<AccessibilityObserver> createObserver(qint64 pid) override;

    bool trusted = true;
    bool permissionExists = true;
    bool reduceMotionOn = false;
    // Makes createObserver() return null, as do a pid below 1 and missing trust at the time of the
    // call.
    bool observersFail = false;
    int trustRequests = 0;
    // Mutable because the const getters count their own calls.
    mutable int documentReads = 0;
    mutable int frameReads = 0; // windowFrame() calls
    QHash<qint64, QString> documents;
    QHash<qint64, WindowRef> focusedWindows;
    QHash<WindowRef, QRect> frames;
    // In order of creation; an entry turns null when its owner deletes the observer, but keeps its
    // place.
    QList<QPointer<FakeAccessibilityObserver>> observers;
};
