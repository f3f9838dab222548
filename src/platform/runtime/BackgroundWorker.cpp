#include "platform/runtime/BackgroundWorker.h"

#include <algorithm>
#include <vector>

#include "platform/runtime/MainThreadQueue.h"

namespace zorvik {

namespace {
struct Registry {
    std::mutex mutex;
    std::vector<BackgroundWorker*> workers;
    unsigned made = 0;
};
Registry& Workers() {
    static Registry* registry = new Registry();  // outlives workers torn down at exit
    return *registry;
}
}  // namespace

BackgroundWorker::BackgroundWorker() {
    Registry& r = Workers();
    std::lock_guard lock(r.mutex);
    // Sources past 255 share the last number: their order among themselves is then
    // not fixed, which only a process making that many workers could notice.
    source_ = static_cast<std::uint8_t>(std::min(++r.made, 255u));
    r.workers.push_back(this);
}

void BackgroundWorker::DrainAll() {
    Registry& r = Workers();
    std::lock_guard lock(r.mutex);
    for (BackgroundWorker* w : r.workers) w->Drain();
}

BackgroundWorker::~BackgroundWorker() {
    {
        Registry& r = Workers();
        std::lock_guard lock(r.mutex);
        std::erase(r.workers, this);
    }
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void BackgroundWorker::Enqueue(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        // The thread starts with the first job, so an unused worker costs nothing.
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

void BackgroundWorker::Drain() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void BackgroundWorker::Run() {
    MainThreadQueue::SetThreadSource(source_);
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, nothing left
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        job();
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

}  // namespace zorvik
