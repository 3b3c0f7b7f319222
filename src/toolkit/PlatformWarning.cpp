/*
 * Prints once even with concurrent callers, since one atomic exchange returns false.
 */
#include "toolkit/PlatformWarning.h"

#include <cstdio>

void PlatformWarning::say()
{
    if (!said_.exchange(true))
        std::fprintf(stderr, "velmora: %s\n", message_);
}
