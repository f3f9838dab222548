#pragma once
// What one camera sees this frame, flattened for a renderer: mesh instances
// grouped into batches by mesh and winding (near to far within a batch),
// transparent ones sorted back to front, particles, and the lights. Renderers
// whose box lies wholly outside the camera's view are left out, so a long level
// costs the GPU only what shows. Building it needs no graphics, so headless
// runs and tests build the same lists the GL renderer draws. Storage is kept
// between frames; once warm, building allocates nothing.

#include <cstdint>
#include <vector>

#include "platform/math/Geometry.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace zorvik {

// One mesh instance as the GPU reads it: 24 floats.
struct MeshInstance {
    float model[16];
    float color[4];
    float emission[4];   // rgb emission; a = 1 lit, 0 unlit
};

struct DrawBatch {
    PrimitiveType mesh = PrimitiveType::Box;
    bool frontFaceCCW = false;  // the winding that faces the viewer after all mirroring
    bool transparent = false;
    int first = 0;              // into instances
    int count = 0;
};

struct ParticleInstance {
    float position[3];
    float size;
    float color[4];
};

struct ViewData {
    Matrix4x4 view, projection, viewProjection;
    Vector3 position, right, up, forward;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color background;
    Rect pixelRect;
    Texture2DRef target;  // drawn into this render target; null for the screen
};

constexpr int kMaxPointLights = 4;

struct LightData {
    bool hasDirectional = false;
    Vector3 direction{0, -1, 0};   // the way the light travels
    Color directionalRadiance;
    int pointCount = 0;
    Vector3 pointPosition[kMaxPointLights];
    Color pointRadiance[kMaxPointLights];
    float pointRange[kMaxPointLights] = {};
};

class RenderList {
public:
    void Build(const Camera& camera);

    ViewData view;
    LightData lights;
    std::vector<MeshInstance> instances;
    std::vector<DrawBatch> batches;          // opaque first, then transparent in draw order
    std::vector<ParticleInstance> particles; // billboards, drawn last and blended

private:
    struct Pending {
        MeshInstance instance;
        float sortDistance;
        int order;
        std::uint8_t mesh;
        bool ccw;
    };
    void AddRenderer(const MeshRenderer& r, float viewSign);
    // Whether the world box of `model`'s mesh reaches into the view.
    bool InView(const Matrix4x4& model, PrimitiveType mesh) const;
    void AddParticles(const Camera& camera, float viewSign);
    void Batch();

    std::vector<Pending> opaque_, transparent_;
    std::vector<std::uint32_t> order_;
    float planes_[6][4] = {};  // the view's sides, ax + by + cz + d >= 0 inside
};

}  // namespace zorvik
