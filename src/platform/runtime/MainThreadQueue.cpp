#include "platform/runtime/MainThreadQueue.h"

namespace zorvik {

MainThreadQueue::State& MainThreadQueue::Shared() {
    static State state;
    return state;
}

void MainThreadQueue::Post(Task task) {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    s.pending.push_back(std::move(task));
}

void MainThreadQueue::RunPending() {
    State& s = Shared();
    std::vector<Task> batch;
    {
        std::lock_guard lock(s.mutex);
        batch.swap(s.pending);
    }
    for (Task& t : batch)
        if (t) t();
}

void MainThreadQueue::Clear() {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    s.pending.clear();
}

std::size_t MainThreadQueue::PendingCount() {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    return s.pending.size();
}

}  // namespace zorvik
