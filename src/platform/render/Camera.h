#pragma once
// Camera: a view of the scene. It looks along its transform's +z with +y up.
// Screen points are in pixels of the drawing surface (Screen::width/height)
// with the origin at the bottom left; z of a screen point is the distance in
// world units in front of the camera.
//
// The view uses the camera's whole world transform, scale included, so a
// negative x scale on an ancestor (a mirrored pivot) mirrors the picture.
//
// A camera with a `targetTexture` draws into that texture (before the cameras
// that draw on the screen) and its viewport is a fraction of the texture. A camera
// sees the objects whose layer bit is set in its `cullingMask`.

#include "platform/core/Component.h"
#include "platform/math/Geometry.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/ComponentRegistry.h"
#include "platform/render/Texture2D.h"

namespace zorvik {

struct Ray {
    Vector3 origin;
    Vector3 direction;   // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera final : public Component {
    ZV_COMPONENT(Camera)
public:
    float fieldOfView = 60;        // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;    // half the view's height in world units
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor = Color::Hex(0x31476B);
    float depth = 0;               // cameras draw in increasing depth
    Rect rect{0, 0, 1, 1};         // viewport as fractions of the screen (or target)
    Texture2DRef targetTexture;    // a render target, or null for the screen
    std::uint32_t cullingMask = ~0u;  // layers seen: bit n for GameObject::layer() n

    bool Sees(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value) { enabled_ = value; }
    bool isActiveAndEnabled() const;

    // The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main();
    static ComponentRegistry<Camera>& All();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    Rect pixelRect() const;

    Matrix4x4 worldToCameraMatrix() const;   // right-handed view space looking down -z
    Matrix4x4 projectionMatrix() const;      // GL clip space
    Matrix4x4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;   // 0..1 across the view
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

protected:
    void OnAttached() override { All().Add(*this); }
    void OnDetached() override { All().Remove(*this); }

private:
    bool enabled_ = true;
};

}  // namespace zorvik
