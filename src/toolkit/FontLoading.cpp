/*
 * Queues actions until the fonts count as loaded, and lets their drawing start early on a
 * background thread. prepareInBackground() collects the drawing steps on the calling thread and
 * runs them on the other; finish() waits for them before it runs the actions. The queue and the
 * flag have no lock, so these calls belong on one thread.
 */
#include "toolkit/FontLoading.h"

#include "toolkit/BackgroundWork.h"
#include "toolkit/BundledFaces.h"
#include "toolkit/FaceResolution.h"
#include "toolkit/FontConfiguration.h"

#include <QPointer>

#include <utility>
#include <vector>

namespace {

// Actions waiting for the fonts, each with the object it belongs to.
struct Waiting {
    QPointer<QObject> owner;
    std::function<void()> action;
    std::function<FontLoading::Preparation()> prepare;
};

std::vector<Waiting> waiting;
bool finished = false;
BackgroundWork fontThread;

} // namespace

void FontLoading::whenLoaded(QObject *owner, std::function<void()> action, std::function<Preparation()> prepare)
{
    if (finished)
        action();
    else
        waiting.push_back(Waiting{owner, std::move(action), std::move(prepare)});
}

void FontLoading::prepareInBackground()
{
    if (finished || fontThread.isStarted() || !BundledFaces::allPresent())
        return;
    Q_ASSERT_X(FontConfiguration::state() == FontConfiguration::State::Own, "FontLoading::prepareInBackground",
               "faces loaded on the font thread would follow the system's rules");
    std::vector<Preparation> work;
    for (const Waiting &entry : waiting)
        if (entry.owner && entry.prepare)
            if (Preparation step = entry.prepare())
                work.push_back(std::move(step));
    fontThread.start([work = std::move(work)] {
        const FaceResolution::ThreadFaces faces;
        for (const Preparation &step : work)
            step();
    });
}

void FontLoading::finish()
{
    fontThread.wait();
    // Set first, so an action that calls whenLoaded() runs the new one at once instead of queueing
    // it.
    finished = true;
    const std::vector<Waiting> ready = std::exchange(waiting, {});
    // An action may delete the owner of a later entry; its QPointer then reads null and that entry
    // is skipped.
    for (const Waiting &entry : ready)
        if (entry.owner)
            entry.action();
}

bool FontLoading::loaded()
{
    return finished;
}
