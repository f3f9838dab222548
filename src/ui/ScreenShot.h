#pragma once
// ScreenShot: stages the screen for a clean capture. On its first frame it
// hides the main camera's object, and half a second later the canvas.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace zorvik {

class Camera;

class ScreenShot : public Behaviour {
    ZV_COMPONENT(ScreenShot)
public:
    Ref<Camera> MainCam;
    Ref<GameObject> canvasObj;

protected:
    void Start() override;

private:
    Routine CRHideCanvas();
};

}  // namespace zorvik
