#pragma once

#include "model/NoteWindowRegistry.h"

#include <QList>
#include <QRectF>
#include <QStringList>

#include <functional>
#include <optional>

// A desktop note registry that records every call: by kind in `log` (when given, else its
// own `calls`), and the notes it was asked about.
class FakeNoteWindows : public NoteWindowRegistry {
public:
    explicit FakeNoteWindows(QStringList *log = nullptr) : m_log(log) {}

    QStringList calls;
    // The notes by their stored id texts.
    QStringList tornOff;
    QList<std::optional<QRectF>> nears;
    QStringList closed;
    QStringList redocked;
    // What a tear-off does beyond recording (say, mark the note and save).
    std::function<void(Task &)> onTearOff;

    void tearOffTask(Task &task, std::optional<QRectF> near = std::nullopt) override;
    void closePanel(const QString &taskKey) override;
    void redockTask(Task &task) override;

    NoteWindowRegistryProvider provider()
    {
        return [this]() -> NoteWindowRegistry * { return this; };
    }

private:
    QStringList &log() { return m_log ? *m_log : calls; }

    QStringList *m_log;
};
