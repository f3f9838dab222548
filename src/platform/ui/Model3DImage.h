#pragma once
// Model3DImage: a 3D model shown inside the UI. It keeps a small stage out of
// sight of the scene's cameras (a copy of the model and a camera that draws only
// the stage's layer into a render target) and shows the target in the RawImage
// on its own object. Headless, the stage is built the same and nothing is drawn.
//
//   image.LoadModel(characterTemplate, {0, 200, 0}, {0, 0}, 35, -3.5f);
//
// The camera stands `distance` along z from the model (negative: in front of a
// model that faces -z), lifted to the model's middle and moved by `targetOffset`.
//
// The target is drawn at about the size the picture shows on screen, in the
// texture's proportions and at most `textureWidth` x `textureHeight`: a target
// larger than its picture costs a software rasteriser every pixel, and the
// pixels beyond the shown ones are only thrown away when it is scaled down.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Geometry.h"
#include "platform/math/Vector.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture2D.h"

namespace zorvik {

class GameObject;

class Model3DImage : public Behaviour {
    ZV_COMPONENT(Model3DImage)
public:
    static constexpr int kStageLayer = 30;  // seen only by the stage cameras
    static constexpr int kTargetSteps = 16;  // the target is drawn at 1/16, 2/16 ... 16/16 of its size

    int textureWidth = 512;   // the most the target is drawn at
    int textureHeight = 512;
    Color background{0, 0, 0, 0};  // clear: the UI behind shows
    float turnSpeed = 0;           // degrees a second about the model's up axis

    Model3DImage() = default;
    Model3DImage(const Model3DImage& other);

    // Replaces the model shown with a copy of `original`.
    void LoadModel(const GameObject& original, Vector3 targetRotation, Vector2 targetOffset, float fieldOfView,
                   float distance);
    void Clear();

    GameObject* model() const { return model_.Get(); }
    Camera* stageCamera() const { return camera_.Get(); }
    const Texture2DRef& texture() const { return texture_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void EnsureStage();
    // Sizes the target to the picture's size on screen.
    void FitTarget();
    Ref<GameObject> stage_;
    Ref<GameObject> model_;
    Ref<Camera> camera_;
    Texture2DRef texture_;
    int slot_ = -1;
};

}  // namespace zorvik
