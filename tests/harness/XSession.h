#pragma once
// The harness under its former header and namespace names, for tests not yet
// moved to harness/Session.h and namespace Harness.
#include "harness/Session.h"
#include "harness/SessionPool.h"

namespace XHarness = Harness;
