#pragma once
// AnimatorPlay: plays one named state of its object's animator, on its first
// frame when `autoPlay` is set or whenever Play is called (a button, a message).

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace zorvik {

class Animator;

class AnimatorPlay : public Behaviour {
    ZV_COMPONENT(AnimatorPlay)
public:
    bool autoPlay = false;
    std::string animName;   // empty: Play does nothing
    Ref<Animator> ani;

    AnimatorPlay();

    void Play();
    // Disables the animator, which freezes the pose where it is.
    void Stop();

protected:
    void Start() override;
};

}  // namespace zorvik
