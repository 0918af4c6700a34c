#pragma once

#include <QObject>

#include <functional>

// The one thread on which sound output is opened and driven, so that a slow or
// hanging sound server never stalls the main thread. Started on first use; stopped
// when the application object goes away, after which posted work is dropped.
class AudioThread {
public:
    // Runs `work` on the audio thread, in the order posted.
    static void post(std::function<void()> work);
    // The parent of objects made on the audio thread (only inside posted work); its
    // children are deleted on that thread when it stops.
    static QObject *root();
    // Runs `hook` on the audio thread when it stops, before the root's children go.
    static void atStop(std::function<void()> hook);
    static bool stopped();
};
