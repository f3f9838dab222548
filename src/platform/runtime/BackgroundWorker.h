#pragma once
// One background thread that runs jobs in the order given. Used for file and
// network work that must not stall a frame. The destructor finishes the jobs
// already queued and joins the thread. Each worker is a numbered source of
// main-thread completions (see MainThreadQueue), numbered in the order the
// workers were made, which the game's own start-up fixes.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace zorvik {

class BackgroundWorker {
public:
    using Job = std::function<void()>;

    BackgroundWorker();
    ~BackgroundWorker();
    BackgroundWorker(const BackgroundWorker&) = delete;
    BackgroundWorker& operator=(const BackgroundWorker&) = delete;

    void Enqueue(Job job);
    // Blocks until every job queued so far has run (tests, shutdown).
    void Drain();
    // Drains every worker there is, in the order they were made.
    static void DrainAll();
    std::uint8_t source() const { return source_; }

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
    std::uint8_t source_ = 0;
};

}  // namespace zorvik
