#pragma once
// The live set of one engine component type (renderers, cameras, lights,
// particle systems), kept as handles so a component torn down without its
// detach call (a world ending) reads as gone rather than dangling.

#include <vector>

#include "platform/core/Object.h"

namespace zorvik {

template <class T>
class ComponentRegistry {
public:
    void Add(const T& c) { handles_.push_back(c.Handle()); }
    void Remove(const T& c) {
        ObjectHandle h = c.Handle();
        for (std::size_t i = 0; i < handles_.size(); ++i)
            if (handles_[i] == h) {
                handles_[i] = handles_.back();
                handles_.pop_back();
                return;
            }
    }
    // Calls f(T&) for every component still alive, in registration order
    // except where removals moved the last one into a gap. Dead handles are dropped.
    template <class F>
    void ForEach(F&& f) {
        for (std::size_t i = 0; i < handles_.size();) {
            if (auto* c = static_cast<T*>(Object::Resolve(handles_[i]))) {
                f(*c);
                ++i;
            } else {
                handles_[i] = handles_.back();
                handles_.pop_back();
            }
        }
    }
    std::size_t size() const { return handles_.size(); }

private:
    std::vector<ObjectHandle> handles_;
};

}  // namespace zorvik
