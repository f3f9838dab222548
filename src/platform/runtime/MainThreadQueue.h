#pragma once
// Work handed to the main thread. Services and worker threads post their
// completions here; the main loop runs them at the start of the next frame, so a
// completion never runs inside the call that started the work. Post is safe from
// any thread.

#include <functional>
#include <mutex>
#include <vector>

namespace zorvik {

class MainThreadQueue {
public:
    using Task = std::function<void()>;

    static void Post(Task task);
    // Runs what was posted before this call; tasks posted meanwhile wait for the next one.
    static void RunPending();
    // Drops everything waiting (a new engine starts clean).
    static void Clear();
    static std::size_t PendingCount();

private:
    struct State {
        std::mutex mutex;
        std::vector<Task> pending;
    };
    static State& Shared();
};

}  // namespace zorvik
