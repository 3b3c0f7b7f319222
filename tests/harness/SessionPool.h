#pragma once
// Keeps one session for consecutive rows of a data-driven test that use the
// same options; a row that fails drops it so the next row starts afresh.
//
//   auto lease = pool.acquire(options);
//   QVERIFY2(lease, qPrintable(pool.errorString()));
//   lease->client.click(...);
#include "harness/Session.h"

#include <memory>

namespace Harness {

class SessionPool {
public:
    class Lease {
    public:
        Lease(SessionPool *pool, Session *session) : pool_(pool), session_(session) {}
        Lease(Lease &&other) noexcept : pool_(other.pool_), session_(other.session_) { other.session_ = nullptr; }
        Lease(const Lease &) = delete;
        Lease &operator=(const Lease &) = delete;
        ~Lease(); // on a failed row: screenshot, program output, session dropped
        explicit operator bool() const { return session_ != nullptr; }
        Session *operator->() const { return session_; }
        Session &operator*() const { return *session_; }

    private:
        SessionPool *pool_;
        Session *session_;
    };

    // The kept session if it has these options and its program still runs,
    // otherwise a new one (false Lease if it did not start).
    Lease acquire(const SessionOptions &options);
    void clear();
    QString errorString() const { return error_; }

private:
    std::unique_ptr<Session> session_;
    QString error_;
};

} // namespace Harness
