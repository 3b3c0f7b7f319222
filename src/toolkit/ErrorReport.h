#pragma once
// How an error raised inside an event handler reaches the user: every
// handler runs inside invoke(), and an exception that escapes it is shown
// by the reporter that the start-up installs (the error box), after which
// the event loop goes on with the state as the handler left it.
#include "toolkit/NotifyEvent.h"

#include <QString>
#include <functional>

class QObject;

namespace ErrorReport {
using Reporter = std::function<void(const QString &message)>;
// Installs the reporter and returns the one it replaces. Without one, the
// message goes to standard error.
Reporter setReporter(Reporter reporter);
// Runs an event handler; an exception it throws goes to the reporter.
void invoke(const TNotifyEvent &handler, QObject *sender);
// Reports the exception being handled (call from a catch block).
void reportCurrentException();
} // namespace ErrorReport
