#include "harness/ChildProcess.h"

#include <QFile>
#include <QProcessEnvironment>

#include <sys/prctl.h>

namespace Harness {

void dieWithParent(int signal)
{
    prctl(PR_SET_PDEATHSIG, signal);
}

void insertEntries(QProcessEnvironment &env, const QStringList &entries)
{
    for (const QString &entry : entries) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        if (eq > 0)
            env.insert(entry.left(eq), entry.mid(eq + 1));
    }
}

QString readLog(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(file.readAll());
}

} // namespace Harness
