#pragma once
// The OpenGL renderer (3.3 core, or ES 3.0 with the ES prelude). Meshes are
// drawn instanced, one draw per mesh and winding; faces turned round by a
// mirroring transform keep their front side because the winding that counts
// as front is chosen per batch. Meshes of flat faces are lit once a vertex
// while no point light is in view (the light is the same over a face), the
// others once a pixel. What the UI will cover opaquely is cleared to the near
// plane in the depth buffer first, so nothing behind it is shaded; a view the UI
// covers whole is not drawn at all. The sky is drawn last of the opaque things, so it
// shades only what they left, and only in the rows that look above the horizon: below
// it, its bottom colour is the view's clear. Needs a current GL context.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/RenderBackend.h"

namespace zorvik::gl {

class GlRenderer final : public RenderBackend {
public:
    GlRenderer() = default;
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles shaders and uploads meshes; false with a reason on failure.
    bool Init(bool es, std::string* error);
    void Shutdown();

    void BeginFrame(int width, int height) override;
    void ClearScreen(Color color) override;
    void DrawView(const RenderList& list) override;
    void SetCoveredRects(std::span<const Rect> rects) override;
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
    bool StartFrameCopy(int width, int height) override;
    bool FinishFrameCopy(std::span<std::uint8_t> rgba) override;

private:
    struct MeshBuffers {
        std::uint32_t vao = 0, vertices = 0, indices = 0;
        int indexCount = 0;
        bool flat = false;   // every triangle's vertices share one normal
    };
    struct MeshProgram {
        std::uint32_t id = 0;
        int viewProjection, ambient, lightDirection, lightRadiance, pointCount, pointPosition, pointRadiance,
            pointRange, cameraPosition, fogColor, fog;
    };
    struct SkyProgram {
        std::uint32_t id = 0;
        int inverseViewProjection, cameraPosition, top, bottom, exponent;
    };
    struct ParticleProgram {
        std::uint32_t id = 0;
        int viewProjection, cameraRight, cameraUp, cameraPosition, fogColor, fog;
    };

    // A framebuffer drawing into a render target's texture, made on first use and
    // dropped once the texture is gone.
    struct TargetBuffers {
        std::weak_ptr<Texture2D> texture;
        std::uint32_t framebuffer = 0, depth = 0, color = 0;
        int width = 0, height = 0;
    };
    // Binds the target's framebuffer (made or remade as needed); false when it cannot be completed.
    bool BindTarget(const Texture2DRef& target);
    void ReleaseTarget(TargetBuffers& t);
    void DropUnusedTargets();

    // The small framebuffer frame copies are scaled into, the pixel buffer they are
    // read into, and (for a multisampled window) a full-size plain copy of the
    // frame, since a multisampled frame cannot be scaled in one step.
    struct FrameCopy {
        std::uint32_t framebuffer = 0, color = 0, packBuffer = 0;
        std::uint32_t resolveFramebuffer = 0, resolveColor = 0;
        int width = 0, height = 0, resolveWidth = 0, resolveHeight = 0;
        int windowSamples = -1;  // asked of the window's framebuffer once
        bool underway = false;
    };
    bool PrepareFrameCopy(int width, int height);
    void ReleaseFrameCopy();

    // Whether one covered rectangle holds all of `view`.
    bool Covered(const Rect& view) const;
    // The covered rectangles into the depth buffer at the near plane, inside `view` (the
    // view's own clear done); leaves the scissor on the view.
    void DrawCovers(const Rect& view);
    void DrawSky(const RenderList& list);
    // The opaque batches, or the transparent ones (blended, in the list's back-to-front order).
    void DrawMeshes(const RenderList& list, bool transparent);
    void DrawParticles(const RenderList& list);
    void BindInstances(int first);

    bool ready_ = false;
    bool screenClearPending_ = false;  // no view has drawn on the screen this frame yet
    int width_ = 0, height_ = 0;
    MeshBuffers meshes_[static_cast<int>(PrimitiveType::Count)];
    MeshProgram mesh_;
    MeshProgram flat_;   // flat meshes without point lights in view
    SkyProgram sky_;
    SkyProgram skyLinear_;  // for an exponent of 1
    ParticleProgram particle_;
    std::vector<Rect> covered_;   // this frame's, in screen pixels
    std::uint32_t emptyVao_ = 0;
    std::uint32_t instanceBuffer_ = 0, particleVao_ = 0, particleBuffer_ = 0;
    std::size_t instanceCapacity_ = 0, particleCapacity_ = 0;
    std::vector<std::uint8_t> readback_;
    std::vector<TargetBuffers> targets_;
    FrameCopy copy_;
};

}  // namespace zorvik::gl
