#pragma once
// Clip lookups that the self-hiding and self-destroying behaviours share.

#include <string_view>

namespace zorvik {

class Animator;

// The length of the first of the animator's clips (overrides applied) named
// `clipName`; 0 when there is no animator or no clip of that name.
float ClipLengthByName(const Animator* animator, std::string_view clipName);

}  // namespace zorvik
