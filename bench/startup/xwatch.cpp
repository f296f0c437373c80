// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/startup/xwatch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <thread>
#include <xcb/damage.h>

namespace quillet::startup {

namespace {

// Edges are half-open, so boxes that only touch do not meet: x 0 with width 10 against x 10 fails
// on 10 < 10. The 16-bit fields are promoted to int, so the sums cannot wrap.
bool intersects(const xcb_rectangle_t& a, const xcb_rectangle_t& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

} // namespace

Screen::Screen()
    : connection_(xcb_connect(nullptr, nullptr))
{
    // xcb_connect() returns a connection object even when it fails, so the error has to be asked
    // for and the object still released. The destructor does not run for a constructor that
    // throws, hence the disconnect before each fail().
    if (xcb_connection_has_error(connection_) != 0) {
        xcb_disconnect(connection_);
        fail("cannot connect to the X server (is DISPLAY set?)");
    }
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;

    // The reply belongs to the connection's cache and must not be freed, unlike the other replies
    // here.
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
    if (damage == nullptr || damage->present == 0) {
        xcb_disconnect(connection_);
        fail("the X server has no DAMAGE extension");
    }
    // The server assigns extension event numbers at run time, so waitForPaint() adds this base to
    // XCB_DAMAGE_NOTIFY.
    damageEvent_ = damage->first_event;
    // DAMAGE expects the client to announce its version before any other request of the extension;
    // the answer itself is not needed.
    std::free(xcb_damage_query_version_reply(
        connection_, xcb_damage_query_version(connection_, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));

    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    // Raw rectangles arrive without the damage having to be subtracted after each event. The
    // object's id is not kept: it goes with the connection.
    xcb_damage_create(connection_, xcb_generate_id(connection_), root_, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    netWmName_ = atom("_NET_WM_NAME");
    netWmPid_ = atom("_NET_WM_PID");
    xcb_flush(connection_);
}

Screen::~Screen() { xcb_disconnect(connection_); }

void Screen::settle()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // A round trip: once this reply is in, every event the server sent before it is queued, and
    // the loop below can drop it.
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        std::free(event);
    }
}

// Works in two stages within one loop: until a mapped window matches, damage is discarded; after
// that, further maps are ignored. The title is read only when the map event is handled, so it must
// be set by then.
std::optional<PaintedWindow> Screen::waitForPaint(const std::string& title, Clock::time_point deadline, bool verbose)
{
    PaintedWindow found;
    xcb_rectangle_t area{};
    while (true) {
        auto event = nextEvent(deadline);
        if (!event) {
            return std::nullopt;
        }
        // The top bit marks events sent by another client; masking it turns 0x93 into 0x13, the
        // plain MapNotify.
        const auto type = static_cast<std::uint8_t>(event->response_type & 0x7F);
        if (type == XCB_MAP_NOTIFY && found.window == 0) {
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
            if (map->override_redirect == 0 && windowTitle(map->window) == title) {
                found.window = map->window;
                found.mapped = Clock::now();
                found.owner = windowPid(map->window);
                // Relative to the parent, which for a top-level window is the root, so it compares
                // directly with damage reported on the root. Read once; later moves are not
                // followed.
                area = geometry(map->window);
            }
        } else if (type == damageEvent_ + XCB_DAMAGE_NOTIFY && found.window != 0) {
            const auto* damage = reinterpret_cast<const xcb_damage_notify_event_t*>(event.get());
            if (intersects(damage->area, area)) {
                // Taken before the printing, so verbose output does not add to the time.
                found.painted = Clock::now();
                if (verbose) {
                    std::fprintf(stderr, "  first damage %dx%d+%d+%d in window %dx%d+%d+%d\n", damage->area.width,
                                 damage->area.height, damage->area.x, damage->area.y, area.width, area.height, area.x,
                                 area.y);
                }
                return found;
            }
        }
    }
}

// Discards all other events while waiting, and returns without an error if five seconds pass.
void Screen::waitForDestroy(xcb_window_t window)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
    while (auto event = nextEvent(deadline)) {
        if ((event->response_type & 0x7F) == XCB_DESTROY_NOTIFY
            && reinterpret_cast<const xcb_destroy_notify_event_t*>(event.get())->window == window) {
            return;
        }
    }
}

// Queued events are handed out before the deadline is looked at, so they are still delivered after
// it has passed; null means time ran out with the queue empty.
Screen::Event Screen::nextEvent(Clock::time_point deadline)
{
    while (true) {
        if (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            return {event, &std::free};
        }
        if (xcb_connection_has_error(connection_) != 0) {
            fail("lost the connection to the X server");
        }
        // Truncates to whole milliseconds, so 0.4 ms left already counts as expired.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return {nullptr, &std::free};
        }
        // Sleeps at most a second at a time: with 20 s left, min(20001, 1000) gives 1000. The
        // result of poll() can be ignored, since the loop checks events, connection and deadline
        // again.
        pollfd descriptor{xcb_get_file_descriptor(connection_), POLLIN, 0};
        ::poll(&descriptor, 1, static_cast<int>(std::min<long long>(left.count() + 1, 1000)));
    }
}

xcb_atom_t Screen::atom(const char* name)
{
    // The 0 passed below has the server create the atom if no client has used the name yet.
    const auto length = static_cast<std::uint16_t>(std::strlen(name));
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, length, name), nullptr);
    const xcb_atom_t result = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return result;
}

std::string Screen::property(xcb_window_t window, xcb_atom_t name)
{
    // The length is in 4-byte units, so at most 1024 bytes are fetched. Any type is accepted, as
    // titles and process ids are stored under different ones.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
    std::string value;
    if (reply != nullptr) {
        const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply));
        const int length = xcb_get_property_value_length(reply);
        // The bytes lie inside the reply, so they are copied before it is freed. A missing
        // property gives an empty string.
        value.assign(bytes, static_cast<std::size_t>(std::max(length, 0)));
    }
    std::free(reply);
    return value;
}

std::string Screen::windowTitle(xcb_window_t window)
{
    std::string title = property(window, netWmName_);
    return title.empty() ? property(window, XCB_ATOM_WM_NAME) : title;
}

pid_t Screen::windowPid(xcb_window_t window)
{
    const std::string value = property(window, netWmPid_);
    std::uint32_t pid = 0;
    // A missing or short property leaves 0, meaning the owner is unknown.
    if (value.size() >= sizeof pid) {
        std::memcpy(&pid, value.data(), sizeof pid);
    }
    return static_cast<pid_t>(pid);
}

xcb_rectangle_t Screen::geometry(xcb_window_t window)
{
    xcb_get_geometry_reply_t* reply =
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
    // Stays all zero when the window is already gone and no reply comes.
    xcb_rectangle_t box{};
    if (reply != nullptr) {
        box = {reply->x, reply->y, reply->width, reply->height};
    }
    std::free(reply);
    return box;
}

} // namespace quillet::startup
