/*
 * Binds an owner's list of globals from registry events. open() stores the list in wanted_, and
 * its round trips dispatch the events that make announced() bind proxies and hand them over.
 * boundForEvery_ leads from a withdrawn global's name back to its entry, so removed() can tell the
 * owner. The callbacks run inside round trips, and close() forgets the whole list so that the
 * object can be opened again.
 */
#include "harness/wayland/WaylandConnection.h"

#include "harness/wayland/RoundTrip.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <wayland-client.h>

namespace Harness {

// Started empty and filled in, so that an event a later libwayland adds
// stays unset.
const wl_registry_listener WaylandConnection::registryListener = [] {
    wl_registry_listener l{};
    l.global = announced;
    l.global_remove = removed;
    return l;
}();

WaylandConnection::~WaylandConnection()
{
    close();
}

void WaylandConnection::announced(void *data, wl_registry *registry, uint32_t name, const char *interface,
                                  uint32_t version)
{
    auto *c = static_cast<WaylandConnection *>(data);
    for (size_t i = 0; i < c->wanted_.size(); ++i) {
        Wanted &wanted = c->wanted_[i];
        const Global &global = wanted.global;
        const bool every = bool(global.withdrawn);
        // An entry for a single global is passed over once bound, so a second entry with the same
        // interface gets the next such global.
        if (std::strcmp(interface, global.interface->name) != 0 || version < global.least || (wanted.bound && !every))
            continue;
        // A global announced at version 7 is bound at 5 if `speaks` is 5, and one announced at 3
        // is bound at 3. Asking for more than was announced is a protocol error.
        void *proxy = wl_registry_bind(registry, name, global.interface, std::min(version, global.speaks));
        wanted.bound = true;
        if (every)
            c->boundForEvery_.insert(name, i);
        global.bound(name, proxy);
        return;
    }
}

void WaylandConnection::removed(void *data, wl_registry *, uint32_t name)
{
    auto *c = static_cast<WaylandConnection *>(data);
    // Only globals of entries with a `withdrawn` callback are recorded, so the removal of others
    // ends here.
    const auto entry = c->boundForEvery_.constFind(name);
    if (entry == c->boundForEvery_.constEnd())
        return;
    // The index is copied first because erasing invalidates the iterator.
    const size_t i = *entry;
    c->boundForEvery_.erase(entry);
    c->wanted_[i].global.withdrawn(name);
}

bool WaylandConnection::open(const QString &socket, std::vector<Global> globals)
{
    close();
    error_.clear();
    display_ = wl_display_connect(QFile::encodeName(socket).constData());
    if (!display_)
        return fail(QStringLiteral("cannot connect to %1 at %2: %3").arg(compositor_, socket, qt_error_string(errno)));
    // The list must be complete before the first round trip: announced() searches it, and
    // boundForEvery_ holds indexes into it.
    for (Global &global : globals)
        wanted_.push_back({std::move(global)});
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &registryListener, this);
    if (!roundTrip() || !roundTrip())
        return false;
    for (const Wanted &wanted : wanted_) {
        const Global &global = wanted.global;
        // A failure here leaves the display connected, so proxies already handed over can still be
        // destroyed by their owner.
        if (global.required && !wanted.bound)
            return fail(QStringLiteral("%1 at %2 offers no %3 of version %4 or later")
                            .arg(compositor_, socket, QLatin1String(global.interface->name))
                            .arg(global.least));
    }
    return true;
}

void WaylandConnection::close()
{
    // The registry goes before the last round trip, so no global announced during it is bound.
    if (registry_)
        wl_registry_destroy(registry_);
    registry_ = nullptr;
    if (display_) {
        wl_display_roundtrip(display_);
        wl_display_disconnect(display_);
    }
    display_ = nullptr;
    // This also releases the owner's callbacks and whatever they captured.
    wanted_.clear();
    boundForEvery_.clear();
}

bool WaylandConnection::roundTrip()
{
    if (!display_)
        return fail(QStringLiteral("not connected to %1").arg(compositor_));
    if (const auto failure = roundTripFailure(display_, compositor_))
        return fail(*failure);
    return true;
}

bool WaylandConnection::fail(const QString &reason)
{
    error_ = reason;
    return false;
}

} // namespace Harness
