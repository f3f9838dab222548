/*
 * Start fetches the Animator before any autoplay; Play and Stop then work through that reference
 * and do nothing while it is unset.
 */
#include "foundation/AnimatorPlay.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace zorvik {

AnimatorPlay::AnimatorPlay() {
    Expose("Play", &AnimatorPlay::Play);
    Expose("Stop", &AnimatorPlay::Stop);
}

void AnimatorPlay::Start() {
    ani = GetComponent<Animator>();
    if (autoPlay) Play();
}

void AnimatorPlay::Play() {
    if (Animator* a = ani.Get(); a && !animName.empty()) a->Play(animName);
}

void AnimatorPlay::Stop() {
    if (Animator* a = ani.Get()) a->SetEnabled(false);
}

}  // namespace zorvik
