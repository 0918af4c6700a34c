#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>

class BoardState;

// The board's one toast: "Crushed — Ctrl+Z to undo" for 3.5 s after a crush, "Restored"
// for 1.5 s after an undo. A newer toast replaces the text of an older one, and every
// delayed clear clears whatever shows when it runs out, so an earlier toast's clear may
// end a later one.
class BoardToasts : public QObject {
    Q_OBJECT
public:
    // Runs `work` once after `delay`; the default is a single-shot timer owned by this object.
    using Scheduler = std::function<void(std::chrono::milliseconds delay, std::function<void()> work)>;

    static constexpr std::chrono::milliseconds crushedDuration{3500};
    static constexpr std::chrono::milliseconds restoredDuration{1500};
    // The texts as shown (the chord in this desktop's form).
    static QString crushedText();
    static QString restoredText();

    explicit BoardToasts(BoardState &state, Scheduler scheduler = {}, QObject *parent = nullptr);

    void showCrushed();
    void showRestored();

private:
    void show(const QString &text, std::chrono::milliseconds duration);

    BoardState &m_state;
    Scheduler m_scheduler;
};
