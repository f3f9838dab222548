#pragma once
// Named clips available to the game ("jump", "coin", the music...). The audio
// runtime fills it at start with clips synthesised in code.

#include <map>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace zorvik {

class SoundLibrary {
public:
    // A name already held keeps its clip: a sound the content made before the start's own
    // copy arrived (the wind) is then held once, not twice.
    static void Add(AudioClipRef clip);
    // The clip called `name`, or null.
    static AudioClipRef Get(std::string_view name);
    static bool Has(std::string_view name) { return static_cast<bool>(Get(name)); }
    static void Clear();

private:
    static std::map<std::string, AudioClipRef, std::less<>>& Clips();
};

}  // namespace zorvik
