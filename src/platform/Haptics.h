#pragma once

// A haptic tap on the pointing device. Desktops without a haptic engine do nothing.
class Haptics {
public:
    enum class FeedbackPattern { generic, alignment, levelChange };

    virtual ~Haptics() = default;

    virtual void perform(FeedbackPattern pattern) = 0;

    static Haptics &shared();
    // Installs `haptics` (not owned) as the shared one; null restores the platform's.
    static void setShared(Haptics *haptics);
};
