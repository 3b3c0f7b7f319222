/*
 * Lends one kept session to successive test rows and replaces it when the options change, the
 * program has ended or a row has failed.
 */
#include "harness/SessionPool.h"

#include <QTest>

namespace Harness {

SessionPool::Lease::~Lease()
{
    if (session_ && QTest::currentTestFailed()) {
        session_->reportFailure();
        pool_->session_.reset();
    }
}

SessionPool::Lease SessionPool::acquire(const SessionOptions &options)
{
    error_.clear();
    if (session_ && session_->options() == options && session_->app.isRunning())
        return Lease(this, session_.get());
    // Ends the old session before the new one starts, so two never run together.
    session_.reset();
    auto session = std::make_unique<Session>();
    if (!session->start(options)) {
        error_ = session->errorString();
        session->reportFailure();
        return Lease(this, nullptr);
    }
    session_ = std::move(session);
    return Lease(this, session_.get());
}

void SessionPool::clear()
{
    session_.reset();
}

} // namespace Harness
