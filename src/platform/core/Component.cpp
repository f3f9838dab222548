/*
 * Forwards a component's lookups to its owning GameObject and counts there who hears activation
 * changes, so owner_ must be set before these calls.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"

namespace zorvik {

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::tag() const { return owner_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return owner_->CompareTag(tag); }

void Component::HearActivation(bool on) {
    if (on)
        ++owner_->activationHearers_;
    else
        --owner_->activationHearers_;
}

}  // namespace zorvik
