#pragma once
// Work handed to the main thread. Services and worker threads post their
// completions here; the main loop runs them at the start of a later frame, so a
// completion never runs inside the call that started the work. Post is safe from
// any thread.
//
// When a completion runs decides which frame a service's answer lands in, so it
// is one of three rules:
// - Free (a window): whatever has arrived runs at the start of the next frame;
//   nothing ever waits for a slow disk or network.
// - Lockstep (headless): each frame first waits for all work handed out before it
//   (MainThreadModule drains the workers), then runs it ordered by where it came
//   from. An answer then lands one frame after its request, however long it took:
//   a seeded run repeats whatever the disk and the network do.
// - Scripted (a replay): the replay says which completions run each frame, as the
//   recording saw them arrive.
// Every completion's source is shown to the delivery observer as it runs, which
// is how a recording learns what arrived when.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace zorvik {

// Where a completion came from: 0 the main thread, else the worker that posted it.
using WorkSource = std::uint8_t;

enum class DeliveryMode : std::uint8_t { Free, Lockstep, Scripted };

class MainThreadQueue {
public:
    using Task = std::function<void()>;

    static void Post(Task task);
    // Runs what the mode lets run now (see above); tasks posted meanwhile wait for the next call.
    static void RunPending();
    // Drops everything waiting (a new engine starts clean).
    static void Clear();
    static std::size_t PendingCount();

    static void SetMode(DeliveryMode mode);
    static DeliveryMode mode();
    // Called with the source of each completion as it runs; empty to stop.
    static void SetDeliveryObserver(std::function<void(WorkSource)> observer);
    // Scripted mode: the completions the next RunPending runs, by source, in order.
    // Each is the oldest waiting from its source; a source with nothing waiting
    // makes that RunPending stop there and report the replay as gone astray.
    static void ScriptNextDeliveries(const std::vector<WorkSource>& sources);
    // Whether a scripted delivery could not be made; cleared by reading.
    static bool TakeScriptMismatch();

    // Workers: the source of what this thread posts.
    static void SetThreadSource(WorkSource source);

private:
    struct Entry {
        WorkSource source;
        Task task;
    };
    struct State {
        std::mutex mutex;
        std::vector<Entry> pending;
        DeliveryMode mode = DeliveryMode::Free;
        std::function<void(WorkSource)> observer;
        std::vector<WorkSource> scripted;
        bool mismatch = false;
    };
    static State& Shared();
    static void Run(Entry& entry);
};

}  // namespace zorvik
