#pragma once

#include "platform/LoginItem.h"

#include <QStringList>

// A login item in memory: a successful call sets the status it asks for unless
// `statusAfterRegister` says otherwise (a desktop that leaves it waiting); `failWith`
// makes the next calls fail with that text and change nothing.
class FakeLoginItem : public LoginItem {
public:
    Status status() const override
    {
        ++statusReads;
        return current;
    }
    std::optional<QString> registerItem() override { return attempt(QStringLiteral("register"), statusAfterRegister); }
    std::optional<QString> unregisterItem() override
    {
        return attempt(QStringLiteral("unregister"), Status::notRegistered);
    }

    Status current = Status::notRegistered;
    Status statusAfterRegister = Status::enabled;
    std::optional<QString> failWith;
    QStringList calls;
    mutable int statusReads = 0;

private:
    std::optional<QString> attempt(const QString &call, Status after)
    {
        calls << call;
        if (failWith)
            return failWith;
        current = after;
        return std::nullopt;
    }
};
