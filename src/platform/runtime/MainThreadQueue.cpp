/*
 * Collects tasks from any thread in one mutex-guarded state and runs them on the thread that calls
 * RunPending. Post stamps each task with its thread's source, and the mode decides which entries
 * leave the pending list and in what order.
 */
#include "platform/runtime/MainThreadQueue.h"

#include <algorithm>
#include <utility>

namespace zorvik {

namespace {
// Each thread has its own copy, 0 until SetThreadSource is called on that thread.
thread_local WorkSource threadSource = 0;
}  // namespace

MainThreadQueue::State& MainThreadQueue::Shared() {
    static State state;
    return state;
}

void MainThreadQueue::SetThreadSource(WorkSource source) { threadSource = source; }

void MainThreadQueue::Post(Task task) {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    s.pending.push_back(Entry{threadSource, std::move(task)});
}

void MainThreadQueue::Run(Entry& entry) {
    State& s = Shared();
    // The observer is told even when the task is empty.
    if (s.observer) s.observer(entry.source);
    if (entry.task) entry.task();
}

void MainThreadQueue::RunPending() {
    State& s = Shared();
    std::vector<Entry> batch;
    std::vector<WorkSource> scripted;
    DeliveryMode mode;
    {
        std::lock_guard lock(s.mutex);
        mode = s.mode;
        if (mode != DeliveryMode::Scripted) {
            batch.swap(s.pending);
        } else {
            // The script is used up by one call; without a new one, the next scripted call runs
            // nothing.
            scripted.swap(s.scripted);
            // The oldest waiting from each named source, in the order named.
            for (WorkSource source : scripted) {
                auto it = std::find_if(s.pending.begin(), s.pending.end(),
                                       [source](const Entry& e) { return e.source == source; });
                if (it == s.pending.end()) {
                    // The entries found before the gap still run, the rest of the script is
                    // dropped, and unmatched tasks stay pending.
                    s.mismatch = true;
                    break;
                }
                batch.push_back(std::move(*it));
                s.pending.erase(it);
            }
        }
    }
    // Each source's posts keep their order; between sources the order is fixed, not the threads'.
    if (mode == DeliveryMode::Lockstep)
        std::stable_sort(batch.begin(), batch.end(), [](const Entry& a, const Entry& b) { return a.source < b.source; });
    // Tasks run with the mutex released, because one that posts would otherwise lock it twice. In
    // lockstep, posts from sources 2, 1, 2 run as 1, 2, 2.
    for (Entry& e : batch) Run(e);
}

// The mode and the observer are kept.
void MainThreadQueue::Clear() {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    s.pending.clear();
    s.scripted.clear();
    s.mismatch = false;
}

std::size_t MainThreadQueue::PendingCount() {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    return s.pending.size();
}

void MainThreadQueue::SetMode(DeliveryMode mode) {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    s.mode = mode;
}

DeliveryMode MainThreadQueue::mode() {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    return s.mode;
}

void MainThreadQueue::SetDeliveryObserver(std::function<void(WorkSource)> observer) {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    s.observer = std::move(observer);
}

void MainThreadQueue::ScriptNextDeliveries(const std::vector<WorkSource>& sources) {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    s.scripted = sources;
}

bool MainThreadQueue::TakeScriptMismatch() {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    return std::exchange(s.mismatch, false);
}

}  // namespace zorvik
