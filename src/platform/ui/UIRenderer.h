#pragma once
// UIRenderer: draws UI quads with OpenGL, batching quads that share a texture, a
// clip rectangle and a program into one draw call wherever that leaves the pixels
// as the quads' order draws them (UIBatchPlan). Each kind of quad
// has a program doing only its own work a pixel: plain and rounded colours (which
// sample nothing), pictures (textured and alpha-masked), radial fills and outlines.
// Textures are uploaded only when their pixels changed, and only the rows that
// did. Needs a current GL context.

#include <cstdint>
#include <vector>

#include "platform/ui/UIBatchPlan.h"
#include "platform/ui/UIMesh.h"

namespace zorvik {

struct UIRenderStats {
    std::uint64_t drawCalls = 0;
    std::uint64_t quads = 0;
    std::uint64_t textureUploads = 0;
    std::uint64_t vertexUploads = 0;  // 0 when the quads are as last frame's
};

class UIRenderer {
public:
    UIRenderer() = default;
    ~UIRenderer();
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;

    // Compiles the shader and makes the buffers; false (logged) when GL refuses.
    bool Initialize();
    bool initialized() const { return fill_.id != 0; }
    // Frees the GL objects while the context is still current.
    void Shutdown();

    // Draws over whatever is in the frame buffer, in quad order; quads that show no pixel
    // (off the screen, or outside their clip) are left out.
    void Draw(const UIMesh& mesh, int screenWidth, int screenHeight);

    const UIRenderStats& lastFrame() const { return last_; }
    // Texture uploads since start-up, over every renderer.
    static std::uint64_t totalUploads() { return totalUploads_; }

private:
    struct Vertex {
        float x, y, u, v, lx, ly;
        float r, g, b, a;
        float mode, p1, p2, p3;
        float u0, v0, u1, v1;  // outlines: the picture's part of the texture
    };
    struct Program {
        unsigned id = 0;
        int screen = -1, texture = -1;
    };
    unsigned BindTexture(Texture2D* t);
    unsigned ProgramOf(const UIQuad& q) const;
    // The quad's two triangles onto vertices_.
    void AddVertices(const UIQuad& q);
    void Flush(std::size_t first, std::size_t count, unsigned texture, const UIBatchKey& key);

    Program fill_;     // solid and rounded colours
    Program picture_;  // textured and alpha-masked quads
    Program radial_;   // radial fills, which cost more a pixel
    Program outline_;  // a picture's four outline copies as one quad
    unsigned vao_ = 0, vbo_ = 0, white_ = 0;
    std::size_t vboCapacity_ = 0;
    std::vector<const UIQuad*> shown_;  // this frame's quads that show
    UIBatchPlan plan_;                  // their draws
    std::vector<Vertex> vertices_;      // this frame's
    std::vector<Vertex> sent_;          // what the vertex buffer holds
    UIRenderStats last_;

    static inline std::uint64_t totalUploads_ = 0;
    static inline int liveRenderers_ = 0;
};

}  // namespace zorvik
