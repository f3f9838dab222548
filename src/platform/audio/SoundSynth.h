#pragma once
// The game's sounds, made in code at start: short effects and a looping music
// track, 44.1 kHz mono 16-bit. Every sound starts and ends at silence and
// peaks below full scale, so nothing clicks or clips.

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace zorvik {

constexpr int kSynthRate = 44100;

// The names SynthesizeSound knows, in a fixed order.
const std::vector<std::string>& SynthesizedSoundNames();
// One sound by name ("jump", "coin", "music"...); null for an unknown name.
AudioClipRef SynthesizeSound(const std::string& name);
// Makes every sound and adds it to the SoundLibrary.
void AddSynthesizedSounds();

}  // namespace zorvik
