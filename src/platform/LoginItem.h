#pragma once

#include <QString>

#include <memory>
#include <optional>

// The application as an item the desktop session starts at login. Each call asks the
// desktop afresh: nothing of the registration is kept here. Main thread only.
class LoginItem {
public:
    enum class Status { notRegistered, enabled };

    virtual ~LoginItem() = default;

    // The session's login items of this desktop (an XDG autostart entry).
    static std::unique_ptr<LoginItem> create();

    virtual Status status() const = 0;
    // No value on success, else the system's own text of the failure.
    virtual std::optional<QString> registerItem() = 0;
    virtual std::optional<QString> unregisterItem() = 0;
};
