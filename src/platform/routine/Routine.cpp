/*
 * Fills in what a routine waits for and links or tears down nested routine frames. Each wait
 * function builds a wait record that moves into the awaiting frame's promise on suspension, where
 * the scheduler reads it. Clock waits fix their deadline when the function is called.
 */
#include "platform/routine/Routine.h"

#include "platform/core/Time.h"

namespace zorvik {

void DestroyRoutineChain(Routine::Handle h) {
    while (h) {
        // The link lives inside the frame, so it must be read before that frame is destroyed.
        Routine::Handle child = h.promise().child;
        h.destroy();
        h = child;
    }
}

// Releasing the handle moves the frame out of the awaited object, whose destructor would otherwise
// free it a second time.
bool Routine::await_suspend(Handle parent) {
    // The nested routine runs at once, up to its first wait, as a started one would.
    Handle child = Release();
    child.resume();
    if (child.done()) {
        child.destroy();
        return false;  // finished without waiting: the caller goes straight on
    }
    parent.promise().child = child;
    parent.promise().wait = RoutineWait{RoutineWait::Kind::Child};
    return true;
}

namespace detail {
void WaitAwaiter::await_suspend(Routine::Handle h) {
    // A WaitForSeconds(0) awaited in frame 10 therefore resumes no sooner than frame 11.
    wait.readyFrame = Time::frameCount() + 1;
    h.promise().wait = std::move(wait);
}
}  // namespace detail

detail::WaitAwaiter WaitForSeconds(double seconds) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::ScaledSeconds;
    w.until = Time::time() + seconds;
    return {std::move(w)};
}

detail::WaitAwaiter WaitForSecondsRealtime(double seconds) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::RealSeconds;
    w.until = Time::unscaledTime() + seconds;
    return {std::move(w)};
}

detail::WaitAwaiter NextFrame() { return {RoutineWait{RoutineWait::Kind::NextFrame}}; }

detail::WaitAwaiter WaitForEndOfFrame() { return {RoutineWait{RoutineWait::Kind::EndOfFrame}}; }

detail::WaitAwaiter detail::MakePredicateWait(RoutineWait::Kind kind, std::function<bool()> predicate) {
    RoutineWait w;
    w.kind = kind;
    w.predicate = std::move(predicate);
    return {std::move(w)};
}

detail::WaitAwaiter WaitForRoutine(Coroutine other) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Other;
    w.otherId = other.id;
    return {std::move(w)};
}

}  // namespace zorvik
