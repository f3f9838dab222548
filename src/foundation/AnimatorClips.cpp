/*
 * Linear search by exact name that skips null clips; zero doubles as the not-found answer.
 */
#include "foundation/AnimatorClips.h"

#include "platform/anim/Animator.h"

namespace zorvik {

float ClipLengthByName(const Animator* animator, std::string_view clipName) {
    if (!animator) return 0;
    for (const ClipPtr& clip : animator->clips())
        if (clip && clip->name() == clipName) return clip->length();
    return 0;
}

}  // namespace zorvik
