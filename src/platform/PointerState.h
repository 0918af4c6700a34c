#pragma once

#include <QPoint>

#include <memory>

// Where the pointer is and which modifier and button are held, read from the display in
// one request rather than from an event.
struct PointerSample {
    QPoint position; // Qt global coordinates (top-left origin, logical pixels)
    bool altDown = false;
    bool primaryButtonDown = false;

    bool operator==(const PointerSample &) const = default;
};

class PointerState {
public:
    virtual ~PointerState() = default;
    virtual PointerSample sample() const = 0;

    // The display's backend: one X11 query on xcb, Qt's cursor and modifier state elsewhere.
    static std::unique_ptr<PointerState> create();
    static PointerState &shared();
    // Installs `state` (not owned) as the shared one; null restores the platform's.
    static void setShared(PointerState *state);
};
