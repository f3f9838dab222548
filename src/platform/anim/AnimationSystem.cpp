#include "platform/anim/AnimationSystem.h"

#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/runtime/Engine.h"

namespace zorvik {

AnimationSystem::~AnimationSystem() {
    for (Animator* a : animators_)
        if (a) {
            a->system_ = nullptr;
            a->slot_ = -1;
        }
}

AnimationSystem* AnimationSystem::Current() {
    return Engine::HasCurrent() ? Engine::Current().GetModule<AnimationSystem>() : nullptr;
}

void AnimationSystem::Animate(float dt) {
    walking_ = true;
    // Index walk: an animation event may enable or disable animators.
    for (std::size_t i = 0; i < animators_.size(); ++i) {
        Animator* a = animators_[i];
        if (!a) continue;
        a->Update(a->updateMode() == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : dt);
    }
    walking_ = false;
    if (holes_ > 0) Compact();
}

void AnimationSystem::Add(Animator& a) {
    if (a.system_) return;
    a.system_ = this;
    a.slot_ = static_cast<int>(animators_.size());
    animators_.push_back(&a);
}

void AnimationSystem::CountWoken(int change) {
    woken_ = static_cast<std::size_t>(static_cast<long long>(woken_) + change);
    if (animators_.capacity() < woken_) animators_.reserve(2 * woken_);
}

void AnimationSystem::Remove(Animator& a) {
    if (a.system_ != this) return;
    animators_[static_cast<std::size_t>(a.slot_)] = nullptr;
    a.system_ = nullptr;
    a.slot_ = -1;
    ++holes_;
    if (!walking_) Compact();
}

void AnimationSystem::Compact() {
    std::size_t w = 0;
    for (std::size_t r = 0; r < animators_.size(); ++r)
        if (Animator* a = animators_[r]) {
            a->slot_ = static_cast<int>(w);
            animators_[w++] = a;
        }
    animators_.resize(w);
    holes_ = 0;
}

}  // namespace zorvik
