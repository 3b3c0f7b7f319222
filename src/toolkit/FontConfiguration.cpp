/*
 * Switches fontconfig's process-wide current configuration between an empty one and the system's,
 * and keeps both pointers so that either can be made current again. useOwn() records the calling
 * thread as owner, and the later switches assert that they run on it. The system's may be read
 * ahead on a background thread, which only fills systemConfig; useSystem() waits for that reading
 * before it looks at the pointer.
 */
#include "toolkit/FontConfiguration.h"

#include "toolkit/BackgroundWork.h"

#include <QtGlobal>

#include <fontconfig/fontconfig.h>

#include <atomic>
#include <thread>

namespace {

using FontConfiguration::State;

std::atomic<State> current = State::Unset;
// Both configurations are held here for the whole process, so that each
// stays alive while the other is current.
FcConfig *ownConfig = nullptr;
FcConfig *systemConfig = nullptr;
std::thread::id owner;
BackgroundWork systemReading;

// Whether the calling thread may change the configuration: the owner, or any
// thread before one owns it.
bool onOwner()
{
    return owner == std::thread::id() || owner == std::this_thread::get_id();
}

void makeOwn()
{
    if (!ownConfig)
        ownConfig = FcConfigCreate();
}

} // namespace

void FontConfiguration::useOwn()
{
    Q_ASSERT_X(onOwner(), "FontConfiguration::useOwn", "called from a thread that does not own the configuration");
    owner = std::this_thread::get_id();
    makeOwn();
    if (ownConfig && FcConfigSetCurrent(ownConfig))
        current = State::Own;
}

void FontConfiguration::readSystemInBackground()
{
    Q_ASSERT_X(onOwner(), "FontConfiguration::readSystemInBackground", "called from another thread");
    if (systemReading.isStarted() || systemConfig)
        return;
    systemReading.start([] { systemConfig = FcInitLoadConfigAndFonts(); });
}

void FontConfiguration::useSystem()
{
    Q_ASSERT_X(onOwner(), "FontConfiguration::useSystem", "called from a thread that does not own the configuration");
    if (current == State::System)
        return;
    if (owner == std::thread::id())
        owner = std::this_thread::get_id();
    // Needed here too: OwnScope switches to ownConfig once the system's is current, and useOwn()
    // may not have run.
    makeOwn();
    systemReading.wait();
    // Still null if no reading was started or if it failed.
    if (!systemConfig)
        systemConfig = FcInitLoadConfigAndFonts();
    if (systemConfig && FcConfigSetCurrent(systemConfig))
        current = State::System;
}

FontConfiguration::State FontConfiguration::state()
{
    return current;
}

FontConfiguration::OwnScope::OwnScope() : switched_(current == State::System)
{
    if (!switched_)
        return;
    Q_ASSERT_X(onOwner(), "FontConfiguration::OwnScope", "the system's configuration is current on another thread");
    // `current` stays at State::System, so state() does not show this temporary switch.
    FcConfigSetCurrent(ownConfig);
}

FontConfiguration::OwnScope::~OwnScope()
{
    if (switched_)
        FcConfigSetCurrent(systemConfig);
}
