#pragma once
// The characters' own jump sounds, synthesised from a voice and a pitch: a car
// honks, a zombie groans, a robot beeps. The up-jump form of a voice rises
// where the jump falls or runs higher, so the two hops sound apart.

#include <string>

#include "content/CharacterCatalogue.h"
#include "platform/audio/AudioClip.h"

namespace zorvik {

// A clip called `clipName`; null for a voice VoiceNames() does not list.
AudioClipRef SynthesizeVoice(const CharacterVoice& voice, bool upJump, const std::string& clipName);

}  // namespace zorvik
