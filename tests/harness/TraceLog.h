#pragma once
// What the two display servers' traces share: a log of entries in the order
// they arrived, each with a kind, read as it grows.
#include "harness/Wait.h"

#include <QList>

#include <functional>

namespace Harness {

// Positions in `entries` of the entries of `kind`, in order.
template <typename Entry, typename Kind>
QList<qsizetype> positionsOf(const QList<Entry> &entries, Kind kind)
{
    QList<qsizetype> result;
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (entries[i].kind == kind)
            result.append(i);
    return result;
}

// Runs `takeArrived` to add what has arrived to `entries`, and again, until
// `done` holds for them or `timeoutMs` has passed. True if it held.
template <typename Entry>
bool waitForEntries(const std::function<void()> &takeArrived, const QList<Entry> &entries,
                    const std::function<bool(const QList<Entry> &)> &done, int timeoutMs)
{
    return waitFor(
        [&] {
            takeArrived();
            return done(entries);
        },
        timeoutMs);
}

} // namespace Harness
