#pragma once

#include <thread>

// Loads the font database (fontconfig's configuration, the font list and the faces'
// families) on a thread of its own while the launch opens the store and shows the tray
// icon, so the board's first text measure, in the idle turns after the icon, finds it
// loaded. The database locks itself; a measure that comes first only waits for it. Then
// it builds the outlines of the symbols the board's first frame draws (their cache locks
// itself too), which its first show would otherwise build.
class FontPreload {
public:
    FontPreload();
    // Waits for the thread: it ends before the application object does.
    ~FontPreload();

    FontPreload(const FontPreload &) = delete;
    FontPreload &operator=(const FontPreload &) = delete;

private:
    std::thread m_thread;
};
