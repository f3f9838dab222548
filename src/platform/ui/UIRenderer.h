#pragma once
// UIRenderer: draws UI quads with OpenGL in one shader (solid, textured,
// alpha-masked, rounded and radial-fill quads), batching neighbouring quads
// that share a texture and a clip rectangle into one draw call (plain and
// rounded colours sample nothing and join any batch). Textures are uploaded
// only when their pixels changed, and only the rows that did. Needs a current
// GL context.

#include <cstdint>
#include <vector>

#include "platform/ui/UIMesh.h"

namespace zorvik {

struct UIRenderStats {
    std::uint64_t drawCalls = 0;
    std::uint64_t quads = 0;
    std::uint64_t textureUploads = 0;
};

class UIRenderer {
public:
    UIRenderer() = default;
    ~UIRenderer();
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;

    // Compiles the shader and makes the buffers; false (logged) when GL refuses.
    bool Initialize();
    bool initialized() const { return program_ != 0; }
    // Frees the GL objects while the context is still current.
    void Shutdown();

    // Draws over whatever is in the frame buffer, in quad order.
    void Draw(const UIMesh& mesh, int screenWidth, int screenHeight);

    const UIRenderStats& lastFrame() const { return last_; }
    // Texture uploads since start-up, over every renderer.
    static std::uint64_t totalUploads() { return totalUploads_; }

private:
    struct Vertex {
        float x, y, u, v, lx, ly;
        float r, g, b, a;
        float mode, p1, p2, p3;
    };
    unsigned BindTexture(Texture2D* t);
    void Flush(std::size_t first, std::size_t count, unsigned texture, const UIQuad& q, int sw, int sh);

    unsigned program_ = 0, vao_ = 0, vbo_ = 0, white_ = 0;
    int uScreen_ = -1, uTex_ = -1;
    std::size_t vboCapacity_ = 0;
    std::vector<Vertex> vertices_;
    UIRenderStats last_;

    static inline std::uint64_t totalUploads_ = 0;
    static inline int liveRenderers_ = 0;
};

}  // namespace zorvik
