#pragma once
// AnimationSystem: the engine module that advances every live animator once
// per frame, after routines and before LateUpdate.

#include <vector>

#include "platform/runtime/EngineModule.h"

namespace zorvik {

class Animator;

class AnimationSystem final : public EngineModule {
public:
    AnimationSystem() = default;
    ~AnimationSystem() override;

    // The animation system of the current engine, or null outside one.
    static AnimationSystem* Current();

    void Animate(float dt) override;
    std::size_t animatorCount() const { return animators_.size() - holes_; }

private:
    friend class Animator;
    void Add(Animator& a);
    void Remove(Animator& a);
    void Compact();
    // Every animator that woke may be enabled at any time (a pooled copy taken back
    // into play): the list keeps room for all of them, made as they wake and not
    // when one is enabled.
    void CountWoken(int change);

    std::vector<Animator*> animators_;
    std::size_t woken_ = 0;
    std::size_t holes_ = 0;
    bool walking_ = false;
};

}  // namespace zorvik
