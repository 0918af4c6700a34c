#pragma once

#include "platform/SystemSound.h"

#include <QStringList>

// Records the named sounds played.
class FakeSystemSound : public SystemSound {
public:
    void play(const QString &name) override { played.append(name); }
    QStringList played;
};
