#pragma once
// Whether a server listens yet: display servers and buses make their Unix
// socket before they accept connections on it.
#include <QString>

namespace Harness {

// True if something accepts connections on the Unix socket at `path`.
bool acceptsConnections(const QString &path);

} // namespace Harness
