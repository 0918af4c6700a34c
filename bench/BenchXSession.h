#pragma once

// A private X server with a window manager, for a benchmark whose figures are about X11:
// Xvfb on a display of its choosing and openbox on it, with DISPLAY and QT_QPA_PLATFORM=xcb
// set for the QApplication made after start(). Both end with the session.

#include "BenchSpawn.h"

#include <QByteArray>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

class BenchXSession {
public:
    BenchXSession() = default;
    BenchXSession(const BenchXSession &) = delete;
    BenchXSession &operator=(const BenchXSession &) = delete;
    ~BenchXSession()
    {
        for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
            kill(-*it, SIGTERM);
            waitpid(*it, nullptr, 0);
        }
    }

    // False, with `why` set, when Xvfb or openbox is missing or does not come up.
    bool start(std::string *why)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return fail(why, "no pipe for Xvfb's display number");
        const bool started =
            spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
        close(fds[1]);
        char buf[32] = {};
        const ssize_t n = started ? read(fds[0], buf, sizeof buf - 1) : 0;
        close(fds[0]);
        if (n <= 0)
            return fail(why, "Xvfb did not start (is it installed?)");
        std::string display(":");
        display.append(buf, strcspn(buf, "\n"));
        setenv("DISPLAY", display.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        if (!spawn({"openbox"}))
            return fail(why, "openbox did not start (is it installed?)");
        if (!waitForWindowManager(display))
            return fail(why, "openbox did not take the screen");
        return true;
    }

private:
    static bool fail(std::string *why, const char *text)
    {
        if (why)
            *why = text;
        return false;
    }

    bool spawn(const std::vector<std::string> &argv)
    {
        const pid_t pid = spawnQuietly(argv, environ);
        if (pid <= 0)
            return false;
        m_children.push_back(pid);
        return true;
    }

    // The window manager announces itself on the root window.
    static bool waitForWindowManager(const std::string &display)
    {
        xcb_connection_t *c = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(c)) {
            xcb_disconnect(c);
            return false;
        }
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        const char name[] = "_NET_SUPPORTING_WM_CHECK";
        auto *atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
        const xcb_atom_t check = atom ? atom->atom : 0;
        free(atom);
        bool up = false;
        for (int i = 0; i < 500 && !up; ++i) {
            auto *reply =
                xcb_get_property_reply(c, xcb_get_property(c, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
            up = reply && xcb_get_property_value_length(reply) == 4;
            free(reply);
            if (!up)
                usleep(20000);
        }
        xcb_disconnect(c);
        return up;
    }

    std::vector<pid_t> m_children;
};
