/*
 * Finds the main camera and converts points between world, viewport and screen. The conversions
 * build on each other: screen points become viewport fractions through the pixel rectangle, and
 * these go through the projection and view matrices or their inverses. Matrices are worked out
 * afresh on each call, so a changed field or transform takes effect at once.
 */
#include "platform/render/Camera.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"

namespace zorvik {

ComponentRegistry<Camera>& Camera::All() {
    static ComponentRegistry<Camera> all;
    return all;
}

bool Camera::isActiveAndEnabled() const {
    const GameObject& go = gameObject();
    // The scene is tested for null before it is asked whether it is live.
    return enabled_ && go.scene() && go.scene()->isLive() && go.activeInHierarchy();
}

Camera* Camera::main() {
    Camera* found = nullptr;
    All().ForEach([&](Camera& c) {
        // ForEach can't stop early, so `!found` keeps the first match.
        if (!found && c.CompareTag("MainCamera") && c.isActiveAndEnabled()) found = &c;
    });
    return found;
}

Rect Camera::pixelRect() const {
    float w = static_cast<float>(targetTexture ? targetTexture->width() : Screen::width());
    float h = static_cast<float>(targetTexture ? targetTexture->height() : Screen::height());
    // A `rect` with x and width 0.5 on a 1280-pixel target starts at 640 and is 640 wide.
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}
int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height); }
float Camera::aspect() const {
    Rect r = pixelRect();
    // An empty viewport gives 1, which avoids dividing by zero.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Flip z: the camera looks along +z in the world, view space looks down -z.
    return Matrix4x4::Scale({1, 1, -1}) * transform().worldToLocalMatrix();
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        // Size 5 at an aspect of 2 spans -10..10 across and -5..5 up.
        float h = orthographicSize, w = h * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector4 view = worldToCameraMatrix() * Vector4(world, 1);
    Vector4 clip = projectionMatrix() * view;
    // Avoids dividing by zero for a point level with the camera.
    float w = clip.w != 0 ? clip.w : 1e-6f;
    // View space looks down -z, so negating gives the distance ahead; it is negative for points
    // behind the camera.
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    // A point at view distance d: its clip position has w = d (perspective) or 1 (orthographic).
    Matrix4x4 proj = projectionMatrix();
    float d = viewport.z;
    Vector4 viewAtD{0, 0, -d, 1};
    Vector4 clipZ = proj * viewAtD;
    float w = orthographic ? 1.0f : d;
    // Undoes the viewport mapping: 0..1 becomes -1..1, then is multiplied by w to reverse the
    // perspective divide.
    Vector4 clip{(viewport.x * 2 - 1) * w, (viewport.y * 2 - 1) * w, clipZ.z, clipZ.w};
    Vector4 view = proj.Inverse() * clip;
    if (view.w != 0 && view.w != 1) view = view * (1.0f / view.w);
    return worldToCameraMatrix().Inverse().MultiplyPoint3x4({view.x, view.y, view.z});
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Rect r = pixelRect();
    float vx = r.width > 0 ? (screen.x - r.x) / r.width : 0;
    float vy = r.height > 0 ? (screen.y - r.y) / r.height : 0;
    return ViewportToWorldPoint({vx, vy, screen.z});
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    // Two points at depths one unit apart fix the ray, which starts on the near plane. This suits
    // both projections: orthographic rays come out parallel.
    Vector3 a = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    Vector3 b = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane + 1});
    return {a, (b - a).Normalized()};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    Rect r = pixelRect();
    float vx = r.width > 0 ? (screen.x - r.x) / r.width : 0;
    float vy = r.height > 0 ? (screen.y - r.y) / r.height : 0;
    // The depth is 0 because ViewportPointToRay picks its own.
    return ViewportPointToRay({vx, vy, 0});
}

}  // namespace zorvik
