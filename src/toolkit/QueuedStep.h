#pragma once
// A step run from the event loop, once however often it is asked for before
// the loop gets to it. The step belongs to its owner: destroyed first, the
// owner takes the queued call with it (the call's context object is a member).
#include <QMetaObject>
#include <QObject>

#include <functional>
#include <utility>

class QueuedStep {
public:
    explicit QueuedStep(std::function<void()> step) : step_(std::move(step)) {}
    QueuedStep(const QueuedStep &) = delete;
    QueuedStep &operator=(const QueuedStep &) = delete;

    void request()
    {
        if (queued_)
            return;
        queued_ = true;
        QMetaObject::invokeMethod(
            &context_,
            [this] {
                queued_ = false;
                step_();
            },
            Qt::QueuedConnection);
    }

private:
    QObject context_;
    std::function<void()> step_;
    bool queued_ = false;
};
