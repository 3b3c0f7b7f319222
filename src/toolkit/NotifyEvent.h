#pragma once
// TNotifyEvent: an event handler that is told which object sent the event.
#include <functional>

class QObject;

using TNotifyEvent = std::function<void(QObject *sender)>;
