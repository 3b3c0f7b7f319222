#include "support/KWinStartupWatch.h"

#include "harness/kwin/KWinServer.h"

#include <QHashFunctions>

namespace Bench {

bool KWinStartupWatch::open(const Harness::KWinServer &server)
{
    if (!screen_.open(server))
        return false;
    if (server.hostDisplay().isEmpty())
        return true;
    host_ = std::make_unique<X11StartupWatch>();
    return host_->open(server.hostDisplay());
}

quint64 KWinStartupWatch::screenPrint()
{
    if (host_)
        return host_->screenPrint();
    const QImage image = screen_.grab();
    if (image.isNull())
        return 0;
    return qHashBits(image.constBits(), size_t(image.sizeInBytes()));
}

} // namespace Bench
