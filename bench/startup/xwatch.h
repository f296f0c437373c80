// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Watching an X server for a program's first painted window.
//
// The benchmark is an X client of its own. It watches the root window for
// maps (SubstructureNotify) and for drawing (a DAMAGE object on the root,
// reporting raw rectangles; damage to the root includes its children). The
// program's window is recognised by its title when it is mapped; the time is
// taken when the first damage inside that window arrives. Qt creates its
// windows with no background (the server paints nothing on map), so that
// first damage is the program's own first flush of its backing store: the
// window as drawn. There is no window manager, and nothing else draws on the
// screen.

#include "bench/startup/runs.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <xcb/xcb.h>

namespace quillet::startup {

struct PaintedWindow {
    xcb_window_t window = 0;
    pid_t owner = 0; // from _NET_WM_PID
    Clock::time_point mapped;
    Clock::time_point painted;
};

// The benchmark's own connection to the X server of $DISPLAY.
class Screen {
public:
    Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
    ~Screen();

    // Lets what is in flight arrive, then forgets it, so a run starts with
    // nothing of the one before.
    void settle();

    // Waits for the window titled `title` to be mapped and then drawn into.
    std::optional<PaintedWindow> waitForPaint(const std::string& title, Clock::time_point deadline, bool verbose);

    // Waits until `window` is gone (its client has been killed).
    void waitForDestroy(xcb_window_t window);

private:
    using Event = std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>;

    Event nextEvent(Clock::time_point deadline);
    xcb_atom_t atom(const char* name);
    std::string property(xcb_window_t window, xcb_atom_t name);
    std::string windowTitle(xcb_window_t window);
    pid_t windowPid(xcb_window_t window);
    xcb_rectangle_t geometry(xcb_window_t window);

    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
    std::uint8_t damageEvent_ = 0;
    xcb_atom_t netWmName_ = XCB_ATOM_NONE;
    xcb_atom_t netWmPid_ = XCB_ATOM_NONE;
};

} // namespace quillet::startup
