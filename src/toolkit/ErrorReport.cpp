/*
 * Turns whatever an event handler throws into text for one process-wide callback, or for standard
 * error while none is set.
 */
#include "toolkit/ErrorReport.h"

#include <cstdio>
#include <exception>
#include <utility>

namespace {
ErrorReport::Reporter &installed()
{
    static ErrorReport::Reporter reporter;
    return reporter;
}
} // namespace

ErrorReport::Reporter ErrorReport::setReporter(Reporter reporter)
{
    return std::exchange(installed(), std::move(reporter));
}

void ErrorReport::invoke(const TNotifyEvent &handler, QObject *sender)
{
    try {
        handler(sender);
    } catch (...) {
        reportCurrentException();
    }
}

void ErrorReport::reportCurrentException()
{
    QString message;
    try {
        // Rethrowing recovers the exception's type; with no exception being handled, this ends the
        // process through std::terminate.
        throw;
    } catch (const std::exception &error) {
        message = QString::fromLocal8Bit(error.what());
    } catch (...) {
        message = QStringLiteral("An unknown error occurred.");
    }
    // Calling an empty std::function would throw.
    if (installed())
        installed()(message);
    else
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}
