#include "ui/ScreenShot.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/routine/Routine.h"

namespace zorvik {

void ScreenShot::Start() {
    if (Camera* cam = MainCam.Get()) cam->gameObject().SetActive(false);
    StartCoroutine(CRHideCanvas(), "CRHideCanvas");
}

Routine ScreenShot::CRHideCanvas() {
    co_await WaitForSeconds(0.5f);
    if (GameObject* canvas = canvasObj.Get()) canvas->SetActive(false);
}

}  // namespace zorvik
