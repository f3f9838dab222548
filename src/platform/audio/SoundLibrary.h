#pragma once
// Named clips available to the game ("jump", "coin", the music...). The audio
// runtime fills it at start with clips synthesised in code; a sound most
// launches never play (a character's voice) is given as a maker instead, and
// made the first time it is asked for. Safe to fill from a worker while the
// main thread reads it.

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace zorvik {

class SoundLibrary {
public:
    using Maker = std::function<AudioClipRef()>;

    // A name already held keeps its clip: a sound the content made before the start's own
    // copy arrived (the wind) is then held once, not twice.
    static void Add(AudioClipRef clip);
    // `make` makes the clip called `name` the first time Get asks for it; the clip is then
    // kept. A name already held or given a maker keeps what it has.
    static void AddMaker(std::string name, Maker make);
    // The clip called `name` (made now, when only its maker was given), or null.
    static AudioClipRef Get(std::string_view name);
    static bool Has(std::string_view name) { return static_cast<bool>(Get(name)); }
    // Whether the clip called `name` is made and held (its maker not waiting).
    static bool IsMade(std::string_view name);
    // Forgets every clip made; the makers stay, so a clip asked for again is made again.
    static void Clear();

private:
    struct Store {
        std::mutex mutex;
        std::map<std::string, AudioClipRef, std::less<>> clips;
        std::map<std::string, Maker, std::less<>> makers;
    };
    static Store& Clips();
};

}  // namespace zorvik
