#pragma once
// Pause: the pause panel. While it is shown game time stands still and every
// sound is held; its Resume button lets the run go on, its Home button goes
// back to the start screen by reloading the scene. The game state stays Playing.

#include "platform/core/Behaviour.h"

namespace zorvik {

class Pause : public Behaviour {
    ZV_COMPONENT(Pause)
public:
    Pause();

    // Time and sound go on and the panel hides.
    void OnEventUI_Resume();
    // As Resume, then the scene's game manager restarts the game at once.
    void OnEventUI_Home();

protected:
    void OnEnable() override;
    // However the panel goes (Resume, Home, a scene load), time and sound go on.
    void OnDisable() override;
};

}  // namespace zorvik
