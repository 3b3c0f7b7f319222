#include "toolkit/ConnectionLoss.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace {

// The beginnings of the Wayland plugin's warnings when its connection breaks
// ("... broke. Did the Wayland compositor die?") and when the compositor
// ends it over a protocol error ("... experienced a fatal error: ...").
constexpr const char *kWaylandLossMessages[] = {
    "The Wayland connection broke",
    "The Wayland connection experienced a fatal error",
};

int exitStatus = 1;
QtMessageHandler previousHandler = nullptr;

// Whether a toolkit warning is the Wayland plugin's last word before it ends
// the process.
bool isWaylandConnectionLoss(const QString &message)
{
    for (const char *start : kWaylandLossMessages)
        if (message.startsWith(QLatin1String(start)))
            return true;
    return false;
}

void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (previousHandler)
        previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    if (type == QtWarningMsg && isWaylandConnectionLoss(message)) {
        // The plugin's own _exit follows at once, from whichever thread
        // found the broken connection; nothing is left to clean up.
        std::fflush(nullptr);
        std::_Exit(exitStatus);
    }
}

} // namespace

void ConnectionLoss::exitWith(int status)
{
    exitStatus = status;
    previousHandler = qInstallMessageHandler(handleMessage);
}
