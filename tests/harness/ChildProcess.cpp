#include "harness/ChildProcess.h"

#include <QFile>

#include <sys/prctl.h>

namespace Harness {

void dieWithParent(int signal)
{
    prctl(PR_SET_PDEATHSIG, signal);
}

QString readLog(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(file.readAll());
}

} // namespace Harness
