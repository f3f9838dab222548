/*
 * Shows a model in the UI by filming a private copy of it into a texture. LoadModel builds the
 * stage on first use, puts the copy on it and aims the camera; the texture then reaches the
 * RawImage on the same object. LateUpdate fits the texture to the picture's size on screen and
 * turns the model. Stages are kept apart by slot numbers from a list shared by the images, and
 * OnDestroy gives the number back. The stage is a separate root object, so enabling, disabling and
 * destroying have to be passed on to it by hand.
 */
#include "platform/ui/Model3DImage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"

namespace zorvik {

namespace {

// Each live image has its own stage, far below anything a scene camera reaches.
std::vector<bool>& Slots() {
    static std::vector<bool> used;
    return used;
}
int TakeSlot() {
    auto& used = Slots();
    // The lowest free number is used again first, so the list grows no longer than the most slots
    // held at once.
    for (std::size_t i = 0; i < used.size(); ++i)
        if (!used[i]) {
            used[i] = true;
            return static_cast<int>(i);
        }
    used.push_back(true);
    return static_cast<int>(used.size() - 1);
}
void FreeSlot(int slot) {
    auto& used = Slots();
    // An image that never built a stage passes -1 here, which frees nothing.
    if (slot >= 0 && static_cast<std::size_t>(slot) < used.size()) used[static_cast<std::size_t>(slot)] = false;
}

void SetLayerRecursively(GameObject& go, int layer) {
    go.SetLayer(layer);
    Transform& t = go.transform();
    for (int i = 0; i < t.childCount(); ++i) SetLayerRecursively(t.GetChild(i).gameObject(), layer);
}

}  // namespace

// A copy shows nothing until it is given a model: the stage belongs to the original.
Model3DImage::Model3DImage(const Model3DImage& other)
    : Behaviour(other),
      textureWidth(other.textureWidth),
      textureHeight(other.textureHeight),
      background(other.background),
      turnSpeed(other.turnSpeed) {}

void Model3DImage::EnsureStage() {
    if (stage_) return;
    // A slot already held is kept if the stage has to be built again.
    if (slot_ < 0) slot_ = TakeSlot();
    GameObject& stage = GameObject::Create("Model3DImage_Stage");
    // Stages stand 40 units apart downwards: slot 0 at y = -1000, slot 2 at y = -1080.
    stage.transform().SetPosition({0, -1000.0f - 40.0f * static_cast<float>(slot_), 0});
    stage_ = stage;
    GameObject& cam = GameObject::Create("StageCamera", &stage.transform());
    auto& camera = cam.AddComponent<Camera>();
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = background;
    camera.cullingMask = 1u << kStageLayer;
    camera.nearClipPlane = 0.05f;
    camera.farClipPlane = 30;
    texture_ = Texture2D::CreateRenderTarget(std::max(textureWidth, 1), std::max(textureHeight, 1));
    camera.targetTexture = texture_;
    camera_ = camera;
    if (RawImage* raw = GetComponent<RawImage>()) raw->SetTexture(texture_);
}

void Model3DImage::LoadModel(const GameObject& original, Vector3 targetRotation, Vector2 targetOffset, float fieldOfView,
                             float distance) {
    EnsureStage();
    // The old copy goes at once, so the two are not on the stage together.
    if (model_) DestroyImmediate(*model_);
    Transform& stage = stage_->transform();
    GameObject& model = Instantiate(original, &stage);
    // The original may be an inactive template.
    model.SetActive(true);
    model.transform().SetLocalPosition(Vector3::zero());
    model.transform().SetLocalEulerAngles(targetRotation);
    // The stage camera draws just this layer, so a child left on another one would be missing from
    // the picture.
    SetLayerRecursively(model, kStageLayer);
    model_ = model;

    // Aim at the middle of what the model shows.
    float top = -1e9f, bottom = 1e9f;
    std::vector<MeshRenderer*> renderers;
    model.GetComponentsInChildren(renderers);
    for (const MeshRenderer* r : renderers) {
        Bounds b = r->bounds();
        top = std::max(top, b.max().y);
        bottom = std::min(bottom, b.min().y);
    }
    // Bounds are in world space, the camera's place is local to the stage: on a stage at y =
    // -1000, a model from -1000 to -998 has its middle at 1. Without renderers the untouched
    // limits mean nothing, hence the fixed 0.5.
    float middle = renderers.empty() ? 0.5f : (top + bottom) / 2 - stage.position().y;
    if (Camera* camera = camera_.Get()) {
        camera->fieldOfView = fieldOfView;
        camera->transform().SetLocalPosition({targetOffset.x, middle + targetOffset.y, distance});
        // A camera at positive z has to turn round to look back at the model.
        camera->transform().SetLocalEulerAngles({0, distance > 0 ? 180.0f : 0.0f, 0});
    }
    // Set again because EnsureStage returns early once the stage exists, and the RawImage may have
    // been added since.
    if (RawImage* raw = GetComponent<RawImage>()) raw->SetTexture(texture_);
}

// The stage, camera and texture stay for the next LoadModel.
void Model3DImage::Clear() {
    if (model_) DestroyImmediate(*model_);
    model_ = Ref<GameObject>();
}

void Model3DImage::OnEnable() {
    if (stage_) stage_->SetActive(true);
}

void Model3DImage::OnDisable() {
    if (stage_) stage_->SetActive(false);
}

void Model3DImage::OnDestroy() {
    if (stage_) Destroy(*stage_);
    FreeSlot(slot_);
    slot_ = -1;
}

void Model3DImage::FitTarget() {
    const RectTransform* rt = RectTransform::Of(gameObject());
    if (!texture_ || !rt) return;
    const Rect shown = rt->worldRect();
    const float w = std::abs(shown.width), h = std::abs(shown.height);
    if (w <= 0 || h <= 0 || textureWidth <= 0 || textureHeight <= 0) return;
    // The scale in steps, so a picture that grows into view is not made again at every frame
    // of it; both sides take the same one, so the picture keeps its proportions.
    const float most = std::max(w / static_cast<float>(textureWidth), h / static_cast<float>(textureHeight));
    // A 512 x 512 texture shown at 200 x 100 pixels needs 200 / 512 = 6.25 sixteenths, rounded up
    // to 7, so it is drawn at 224 x 224. It keeps that size until the picture's width passes 224.
    const float scale = std::min(1.0f, std::ceil(most * kTargetSteps) / kTargetSteps);
    const int tw = std::max(1, static_cast<int>(std::lround(static_cast<float>(textureWidth) * scale)));
    const int th = std::max(1, static_cast<int>(std::lround(static_cast<float>(textureHeight) * scale)));
    if (tw != texture_->width() || th != texture_->height()) texture_->ResizeRenderTarget(tw, th);
}

void Model3DImage::LateUpdate() {
    // Comes before the early return, so a model that stands still is fitted too.
    FitTarget();
    if (turnSpeed == 0 || !model_) return;
    model_->transform().Rotate({0, turnSpeed * Time::deltaTime(), 0});
}

}  // namespace zorvik
