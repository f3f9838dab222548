#pragma once
// AudioListener: the ear of the game. Pausing it holds every sound of the
// installed device, including those started while it is paused, until it is
// released; a sound paused on its own stays paused after the release.

namespace zorvik {

class AudioListener {
public:
    static bool pause() { return paused_; }
    static void SetPause(bool paused);

private:
    static inline bool paused_ = false;
};

}  // namespace zorvik
