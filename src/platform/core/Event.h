#pragma once
// Event<Args...>: a class-wide event of plain callbacks. Handlers are either a
// free function or an object's method; a method handler is matched by target
// and method, so OnDisable can remove exactly what OnEnable added. A handler
// whose target has been destroyed is skipped and dropped.

#include <cstring>
#include <vector>

#include "platform/core/Object.h"

namespace zorvik {

template <class... Args>
class Event {
public:
    using Function = void (*)(Args...);

    template <class T>
    void Add(T* target, void (T::*method)(Args...)) {
        Handler h;
        h.target = static_cast<const Object*>(target)->Handle();
        h.hasTarget = true;
        static_assert(sizeof(method) <= sizeof(h.method), "member pointer too large");
        std::memcpy(h.method, &method, sizeof(method));
        h.call = &CallMember<T>;
        MakeRoom();
        handlers_.push_back(h);
    }
    template <class T>
    void Remove(T* target, void (T::*method)(Args...)) {
        Handler probe;
        probe.target = static_cast<const Object*>(target)->Handle();
        probe.hasTarget = true;
        std::memcpy(probe.method, &method, sizeof(method));
        probe.call = &CallMember<T>;
        RemoveMatching(probe);
    }
    void Add(Function fn) {
        Handler h;
        h.function = fn;
        MakeRoom();
        handlers_.push_back(h);
    }
    void Remove(Function fn) {
        Handler probe;
        probe.function = fn;
        RemoveMatching(probe);
    }
    void Clear() {
        for (Handler& h : handlers_) h.removed = true;
        Compact();
    }
    std::size_t Count() const {
        std::size_t n = 0;
        for (const Handler& h : handlers_) n += h.removed ? 0 : 1;
        return n;
    }

    // Calls every handler in the order added. Handlers added meanwhile wait for
    // the next raise; handlers removed meanwhile are not called.
    void Invoke(Args... args) {
        ++depth_;
        std::size_t n = handlers_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Handler h = handlers_[i];
            if (h.removed) continue;
            if (h.hasTarget) {
                Object* target = Object::Resolve(h.target);
                if (!target) {
                    handlers_[i].removed = true;
                    continue;
                }
                h.call(target, h.method, args...);
            } else if (h.function) {
                h.function(args...);
            }
        }
        if (--depth_ == 0) Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Handler {
        ObjectHandle target;
        bool hasTarget = false;
        bool removed = false;
        alignas(void*) unsigned char method[2 * sizeof(void*)] = {};
        void (*call)(Object*, const unsigned char*, Args...) = nullptr;
        Function function = nullptr;

        bool Matches(const Handler& o) const {
            if (removed || hasTarget != o.hasTarget) return false;
            if (!hasTarget) return function == o.function;
            return target == o.target && call == o.call && std::memcmp(method, o.method, sizeof(method)) == 0;
        }
    };

    template <class T>
    static void CallMember(Object* target, const unsigned char* bytes, Args... args) {
        void (T::*method)(Args...);
        std::memcpy(&method, bytes, sizeof(method));
        (static_cast<T*>(target)->*method)(args...);
    }

    void RemoveMatching(const Handler& probe) {
        // Like a delegate: removes the most recently added matching handler.
        for (std::size_t i = handlers_.size(); i-- > 0;)
            if (handlers_[i].Matches(probe)) {
                handlers_[i].removed = true;
                break;
            }
        if (depth_ == 0) Compact();
    }
    // A full list first lets go of the handlers whose targets are gone (an object kept
    // across a scene load still lists the last scene's listeners), so adding in their
    // place allocates nothing.
    void MakeRoom() {
        if (depth_ > 0 || handlers_.size() < handlers_.capacity()) return;
        for (Handler& h : handlers_)
            if (h.hasTarget && !Object::Resolve(h.target)) h.removed = true;
        Compact();
    }
    void Compact() {
        if (depth_ > 0) return;
        std::size_t w = 0;
        for (std::size_t r = 0; r < handlers_.size(); ++r)
            if (!handlers_[r].removed) handlers_[w++] = handlers_[r];
        handlers_.resize(w);
    }

    std::vector<Handler> handlers_;
    int depth_ = 0;
};

}  // namespace zorvik
