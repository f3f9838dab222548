#pragma once
// Owns every running routine and every pending delayed call, and resumes them
// in the frame phases the engine gives it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/routine/Routine.h"

namespace zorvik {

class Behaviour;

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    static RoutineScheduler& Current();

    Coroutine Start(Behaviour& owner, Routine routine, std::string_view name);
    void Stop(Coroutine routine);
    void Stop(const Behaviour& owner, std::string_view name);
    void StopAll(const Behaviour& owner);
    bool IsRunning(Coroutine routine) const;
    std::size_t RunningCount() const;

    void Invoke(Behaviour& owner, std::string_view method, float delay, float repeatRate);
    void CancelInvoke(const Behaviour& owner, std::string_view method);  // empty: all of them
    bool IsInvoking(const Behaviour& owner, std::string_view method) const;

    // Frame phases.
    void ResumeFrame();       // routines waiting for a frame, seconds or a condition; delayed calls
    void ResumeEndOfFrame();  // routines waiting for the end of the frame

private:
    struct Entry {
        std::uint32_t id = 0;
        Routine::Handle handle;
        ObjectHandle owner;
        std::string_view name;     // interned
        bool running = false;      // inside resume right now: cannot be destroyed yet
        bool stopRequested = false;
    };
    struct PendingCall {
        ObjectHandle owner;
        std::string_view method;   // interned
        double due = 0;
        float repeatRate = -1;   // below 0: call once
        bool cancelled = false;
    };

    bool Ready(const RoutineWait& wait, bool endOfFramePhase) const;
    // Resumes the innermost frame of entry `index`'s chain; true when the whole routine finished.
    bool Step(std::size_t index, bool endOfFramePhase);
    void Finish(std::size_t index);
    void Compact();
    // Stops every routine `match` accepts: finished at once, or at its next wait when it is running.
    template <class Match>
    void StopMatching(Match&& match);

    std::vector<Entry> entries_;
    std::vector<PendingCall> calls_;
    std::uint32_t nextId_ = 1;
    int resumeDepth_ = 0;
    bool needsCompact_ = false;

    static RoutineScheduler* current_;
};

}  // namespace zorvik
