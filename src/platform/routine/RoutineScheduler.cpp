/*
 * Runs coroutines and delayed method calls on behalf of behaviours. Starting a routine resumes it
 * at once up to its first wait; the two frame passes then test the stored waits and resume the
 * innermost frame of a chain. A frame that is executing cannot be destroyed, so a stop only flags
 * it and the resuming code finishes it afterwards. While the shared depth counter is above zero,
 * finished entries stay as empty slots to keep indexes valid, and compaction waits for the
 * outermost walk or resume to end.
 */
#include "platform/routine/RoutineScheduler.h"

#include <exception>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace zorvik {

RoutineScheduler* RoutineScheduler::current_ = nullptr;

RoutineScheduler::RoutineScheduler() { current_ = this; }

RoutineScheduler::~RoutineScheduler() {
    for (Entry& e : entries_)
        if (e.handle) DestroyRoutineChain(e.handle);
    if (current_ == this) current_ = nullptr;
}

// Needs a live scheduler: the pointer is null before one is made and after the current one is
// destroyed.
RoutineScheduler& RoutineScheduler::Current() { return *current_; }

Coroutine RoutineScheduler::Start(Behaviour& owner, Routine routine, std::string_view name) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    std::uint32_t id = nextId_++;
    // Id 0 means no routine, so the counter skips it when it wraps.
    if (nextId_ == 0) nextId_ = 1;
    entries_.push_back(Entry{id, h, owner.Handle(), InternName(name)});
    // Runs now, up to the first wait, like the engines this imitates.
    std::size_t index = entries_.size() - 1;
    ++resumeDepth_;
    entries_[index].running = true;
    h.resume();
    // The vector may have grown while the routine ran: find the entry again by index.
    Entry& e = entries_[index];
    e.running = false;
    --resumeDepth_;
    // A throw leaves the frame parked at its final suspend point, so the stored exception can
    // still be read from the promise.
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& ex) {
            Debug::LogError("Routine " + std::string(e.name) + ": " + ex.what());
        } catch (...) {
        }
        e.stopRequested = true;
    }
    if (h.done() || e.stopRequested) Finish(index);
    if (resumeDepth_ == 0 && needsCompact_) Compact();
    return {id};
}

void RoutineScheduler::Stop(Coroutine routine) {
    if (!routine) return;
    StopMatching([&](const Entry& e) { return e.id == routine.id; });
}

void RoutineScheduler::Stop(const Behaviour& owner, std::string_view name) {
    ObjectHandle oh = owner.Handle();
    StopMatching([&](const Entry& e) { return e.owner == oh && e.name == name; });
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
    ObjectHandle oh = owner.Handle();
    StopMatching([&](const Entry& e) { return e.owner == oh; });
}

template <class Match>
void RoutineScheduler::StopMatching(Match&& match) {
    // No compaction while the list is walked: it would move the next entry into the
    // place just finished, and the walk would pass over it (a behaviour's second
    // routine outlived its deactivation).
    ++resumeDepth_;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!e.handle || !match(e)) continue;
        if (e.running)
            e.stopRequested = true;
        else
            Finish(i);
    }
    --resumeDepth_;
    if (resumeDepth_ == 0 && needsCompact_) Compact();
}

bool RoutineScheduler::IsRunning(Coroutine routine) const {
    for (const Entry& e : entries_)
        if (e.id == routine.id) return e.handle && !e.stopRequested;
    // An id whose entry was compacted away counts as not running, which also releases a routine
    // waiting on it.
    return false;
}

std::size_t RoutineScheduler::RunningCount() const {
    std::size_t n = 0;
    for (const Entry& e : entries_) n += e.handle && !e.stopRequested ? 1 : 0;
    return n;
}

void RoutineScheduler::Finish(std::size_t index) {
    Entry& e = entries_[index];
    if (e.handle) DestroyRoutineChain(e.handle);
    e.handle = {};
    needsCompact_ = true;
    // At depth zero this moves entries, so the caller's index must not be used afterwards.
    if (resumeDepth_ == 0) Compact();
}

// Order is kept, so routines go on resuming in the order they started: slots A, empty, C become A,
// C with w = 2.
void RoutineScheduler::Compact() {
    std::size_t w = 0;
    for (std::size_t r = 0; r < entries_.size(); ++r)
        if (entries_[r].handle) {
            if (w != r) entries_[w] = std::move(entries_[r]);
            ++w;
        }
    entries_.resize(w);
    needsCompact_ = false;
}

bool RoutineScheduler::Ready(const RoutineWait& w, bool endOfFramePhase) const {
    using K = RoutineWait::Kind;
    // The ready frame is not consulted here, so an end-of-frame wait begun in frame 10 can end in
    // frame 10.
    if (endOfFramePhase) return w.kind == K::EndOfFrame;
    if (w.kind == K::EndOfFrame || w.kind == K::Child) return false;
    if (Time::frameCount() < w.readyFrame) return false;
    switch (w.kind) {
        case K::NextFrame: return true;
        case K::ScaledSeconds: return Time::time() >= w.until;
        case K::RealSeconds: return Time::unscaledTime() >= w.until;
        case K::Until: return !w.predicate || w.predicate();
        case K::While: return !w.predicate || !w.predicate();
        case K::Other: return !IsRunning(Coroutine{w.otherId});
        default: return false;
    }
}

bool RoutineScheduler::Step(std::size_t index, bool endOfFramePhase) {
    for (;;) {
        // The innermost nested routine is the one waiting. The entry is looked up by
        // index each time round: a resumed routine may start others and move the list.
        Routine::Handle parent{};
        // With A awaiting B awaiting C, h ends at C and parent at B. If C finishes, the next round
        // resumes B, and then A if B finishes too, all in one call.
        Routine::Handle h = entries_[index].handle;
        while (h.promise().child) {
            parent = h;
            h = h.promise().child;
        }
        if (!Ready(h.promise().wait, endOfFramePhase)) return false;
        h.resume();
        if (h.promise().error) {
            try {
                std::rethrow_exception(h.promise().error);
            } catch (const std::exception& ex) {
                Debug::LogError("Routine " + std::string(entries_[index].name) + ": " + ex.what());
            } catch (...) {
            }
            // An error in a nested frame ends the entire routine: its callers are not resumed, and
            // Finish destroys the chain from the outermost frame.
            return true;
        }
        if (!h.done()) return false;
        if (!parent) return true;
        // A nested routine finished: its caller goes on in the same frame.
        parent.promise().child = {};
        h.destroy();
        // This fresh wait has ready frame 0 and the phase becomes the normal one, so Ready passes
        // the caller at once even during the end-of-frame pass.
        parent.promise().wait = RoutineWait{RoutineWait::Kind::NextFrame};
        endOfFramePhase = false;
    }
}

void RoutineScheduler::ResumeFrame() {
    // Delayed calls first: they were due at this frame's clock.
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        PendingCall& c = calls_[i];
        if (c.cancelled || Time::time() < c.due) continue;
        auto* b = ObjectCast<Behaviour>(Object::Resolve(c.owner));
        if (!b) {
            c.cancelled = true;
            continue;
        }
        std::string_view method = c.method;  // the call may add calls and move this entry
        // The entry is settled before the call, since c may dangle after it. A repeat counts from
        // its old due time and runs once a pass: due 1.0 with rate 0.5 at clock 2.2 runs and
        // becomes 1.5, so it is due again in the next frame. Rate 0 adds the frame's time step.
        if (c.repeatRate >= 0)
            c.due += c.repeatRate > 0 ? c.repeatRate : Time::deltaTime();
        else
            c.cancelled = true;
        if (!b->ReceiveMessage(method))
            Debug::LogError("Trying to Invoke method: " + std::string(b->TypeName()) + "." + std::string(method) +
                                " couldn't be called.",
                            b);
    }
    std::size_t w = 0;
    for (std::size_t r = 0; r < calls_.size(); ++r)
        if (!calls_[r].cancelled) {
            if (w != r) calls_[w] = std::move(calls_[r]);
            ++w;
        }
    calls_.resize(w);

    ++resumeDepth_;
    // Routines started during this pass land at the end and are visited too, but their ready frame
    // holds them until the next frame.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].handle || entries_[i].stopRequested) continue;
        entries_[i].running = true;
        bool finished = Step(i, false);
        entries_[i].running = false;
        if (finished || entries_[i].stopRequested) Finish(i);
    }
    --resumeDepth_;
    if (needsCompact_ && resumeDepth_ == 0) Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
    ++resumeDepth_;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].handle || entries_[i].stopRequested) continue;
        entries_[i].running = true;
        // Step returns once the resumed routine suspends again, so a loop awaiting the end of each
        // frame advances once per pass.
        bool finished = Step(i, true);
        entries_[i].running = false;
        if (finished || entries_[i].stopRequested) Finish(i);
    }
    --resumeDepth_;
    if (needsCompact_ && resumeDepth_ == 0) Compact();
}

void RoutineScheduler::Invoke(Behaviour& owner, std::string_view method, float delay, float repeatRate) {
    calls_.push_back(PendingCall{owner.Handle(), InternName(method), Time::time() + delay, repeatRate});
}

void RoutineScheduler::CancelInvoke(const Behaviour& owner, std::string_view method) {
    ObjectHandle oh = owner.Handle();
    // Calls are only marked, because this can run from inside a delayed call while ResumeFrame
    // walks the list; that pass removes them.
    for (PendingCall& c : calls_)
        if (c.owner == oh && (method.empty() || c.method == method)) c.cancelled = true;
}

// A one-shot call is already marked when its method runs, so from inside that method it no longer
// counts.
bool RoutineScheduler::IsInvoking(const Behaviour& owner, std::string_view method) const {
    ObjectHandle oh = owner.Handle();
    for (const PendingCall& c : calls_)
        if (!c.cancelled && c.owner == oh && (method.empty() || c.method == method)) return true;
    return false;
}

}  // namespace zorvik
