#pragma once
#include <functional>
#include <thread>

// A piece of start-up work on a thread of its own, joined when its result is
// needed, or at exit if the program ends before.
class BackgroundWork {
public:
    BackgroundWork() = default;
    BackgroundWork(const BackgroundWork &) = delete;
    BackgroundWork &operator=(const BackgroundWork &) = delete;
    ~BackgroundWork() { wait(); }

    void start(std::function<void()> work)
    {
        wait();
        started_ = true;
        thread_ = std::thread(std::move(work));
    }
    void wait()
    {
        if (thread_.joinable())
            thread_.join();
    }
    bool isStarted() const { return started_; }

private:
    std::thread thread_;
    bool started_ = false;
};
