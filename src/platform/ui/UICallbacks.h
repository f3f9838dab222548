#pragma once
// UICallbacks<Args...>: the listener list of a widget event (a button's onClick,
// a toggle's onValueChanged). Listeners are plain functions or an object's
// method; a method listener whose object is gone is skipped. Listeners added
// while the event runs wait for the next one; removing them all during a run
// stops the run.

#include <cstdint>
#include <deque>
#include <functional>

#include "platform/core/Object.h"

namespace zorvik {

template <class... Args>
class UICallbacks {
public:
    using Function = std::function<void(Args...)>;

    void AddListener(Function fn) { listeners_.push_back({std::move(fn), {}, false}); }
    template <class T>
    void AddListener(T* target, void (T::*method)(Args...)) {
        ObjectHandle h = static_cast<const Object*>(target)->Handle();
        listeners_.push_back({[h, method](Args... args) {
                                  if (Object* o = Object::Resolve(h)) (static_cast<T*>(o)->*method)(args...);
                              },
                              h, true});
    }
    void RemoveAllListeners() {
        ++generation_;
        if (depth_ > 0) {
            removedBelow_ = listeners_.size();  // cleared when the running call returns
            return;
        }
        listeners_.clear();
        removedBelow_ = 0;
    }
    std::size_t listenerCount() const { return listeners_.size() - removedBelow_; }

    void Invoke(Args... args) {
        const std::size_t first = removedBelow_, n = listeners_.size();
        const std::uint64_t gen = generation_;
        ++depth_;
        // A deque keeps the running listener in place while others are added.
        for (std::size_t i = first; i < n && gen == generation_; ++i) {
            const Listener& l = listeners_[i];
            if (l.hasTarget && !Object::Resolve(l.target)) continue;
            l.fn(args...);
        }
        if (--depth_ == 0 && removedBelow_ > 0) {
            listeners_.erase(listeners_.begin(), listeners_.begin() + static_cast<std::ptrdiff_t>(removedBelow_));
            removedBelow_ = 0;
        }
    }

private:
    struct Listener {
        Function fn;
        ObjectHandle target;
        bool hasTarget;
    };
    std::deque<Listener> listeners_;
    std::size_t removedBelow_ = 0;
    std::uint64_t generation_ = 0;
    int depth_ = 0;
};

}  // namespace zorvik
