#include "platform/ui/UIRenderer.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/Texture2D.h"
#include "platform/render/gl/ProgramCache.h"
#include "platform/ui/GlyphAtlas.h"

namespace zorvik {

namespace {

// The common subset of GLSL 3.30 core and GLSL ES 3.00; the version line is added at compile time.
const char* kVertexBody = R"(
in vec2 aPos;
in vec2 aUV;
in vec2 aLocal;
in vec4 aColor;
in vec4 aParams;
in vec4 aBounds;
uniform vec2 uScreen;
out vec2 vUV;
out vec2 vLocal;
out vec4 vColor;
flat out vec4 vParams;
flat out vec4 vBounds;
void main() {
    vUV = aUV;
    vLocal = aLocal;
    vColor = aColor;
    vParams = aParams;
    vBounds = aBounds;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// What every fragment shader reads: the vertex shader's outputs and the one texture.
const char* kFragmentHead = R"(
precision mediump float;
uniform sampler2D uTex;
in vec2 vUV;
in vec2 vLocal;
in vec4 vColor;
flat in vec4 vParams;
flat in vec4 vBounds;
out vec4 fragColor;
)";

// A software rasteriser runs every side of a branch for each block of pixels, so each kind
// of quad has a program that does only its own work: a plain or rounded colour samples no
// texture, and a picture works out no corners. In the pixels vLocal counts from the
// centre, vParams.y is the corner radius and zw half the size (square corners have radius
// 0 and a unit half size at a local 0, which leaves every pixel covered).
const char* kFillFragmentBody = R"(
void main() {
    float r = vParams.y;
    vec2 q = abs(vLocal) - (vParams.zw - vec2(r));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    fragColor = vec4(vColor.rgb, vColor.a * clamp(0.5 - d, 0.0, 1.0));
}
)";

// The texture times the colour; vParams.x is 1 for that, 2 for the colour with the
// texture's alpha alone.
const char* kPictureFragmentBody = R"(
void main() {
    vec4 t = texture(uTex, vUV);
    t.rgb = mix(t.rgb, vec3(1.0), step(1.5, vParams.x));
    vec4 c = t * vColor;
    if (c.a <= 0.0) discard;
    fragColor = c;
}
)";

// A radial fill: the part of the turn from the origin that is filled, of texture (or
// white) times colour. vLocal runs -1..1 across the quad; vParams: y the filled fraction,
// z the origin (0 bottom, 1 right, 2 top, 3 left), w 1 for clockwise.
const char* kRadialFragmentBody = R"(
const float TAU = 6.2831853;
void main() {
    float origin = vParams.z * (TAU / 4.0) - TAU / 4.0;
    float a = atan(vLocal.y, vLocal.x);
    float turn = vParams.w > 0.5 ? origin - a : a - origin;
    turn = mod(turn, TAU) / TAU;
    if (turn > vParams.y) discard;
    vec4 c = texture(uTex, vUV) * vColor;
    if (c.a <= 0.0) discard;
    fragColor = c;
}
)";

// An outline: the picture's alpha at four offsets, as four copies of it in one colour
// would cover. vBounds is the picture's part of the texture (u0 v0 u1 v1), left and top
// edges in as the rasteriser takes them; vParams.zw the copies' offset in texture units.
const char* kOutlineFragmentBody = R"(
float Copy(vec2 uv) {
    // A copy's edges fall on pixel centres for half-pixel offsets: the rasteriser takes a
    // centre on the left or bottom edge (v grows downwards), so these do too, by a hair
    // (a 64th of a pixel) that keeps the rounding of uv from deciding.
    vec2 hair = fwidth(vUV) / 64.0;
    float inU = step(vBounds.x - hair.x, uv.x) * (1.0 - step(vBounds.z - hair.x, uv.x));
    float inV = step(vBounds.y + hair.y, uv.y) * step(uv.y, vBounds.w + hair.y);
    return vColor.a * texture(uTex, uv).a * inU * inV;
}
void main() {
    vec2 d = vParams.zw;
    float clear = (1.0 - Copy(vUV + d)) * (1.0 - Copy(vUV + vec2(d.x, -d.y))) * (1.0 - Copy(vUV + vec2(-d.x, d.y))) *
                  (1.0 - Copy(vUV - d));
    float a = 1.0 - clear;
    if (a <= 0.0) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

bool UseEs() { return !epoxy_is_desktop_gl(); }

void DeleteGpuTexture(std::uint32_t handle) {
    if (!SDL_GL_GetCurrentContext()) return;
    GLuint h = handle;
    glDeleteTextures(1, &h);
}

}  // namespace

UIRenderer::~UIRenderer() { Shutdown(); }

bool UIRenderer::Initialize() {
    if (fill_.id) return true;
    // Compiled once per driver: later starts take the linked program from the cache.
    const char* version = UseEs() ? "#version 300 es\n" : "#version 330 core\n";
    const std::vector<std::pair<unsigned, const char*>> attributes{
        {0, "aPos"}, {1, "aUV"}, {2, "aLocal"}, {3, "aColor"}, {4, "aParams"}, {5, "aBounds"}};
    for (auto [program, body] : {std::pair{&fill_, kFillFragmentBody}, std::pair{&picture_, kPictureFragmentBody},
                                 std::pair{&radial_, kRadialFragmentBody}, std::pair{&outline_, kOutlineFragmentBody}}) {
        std::string why;
        GLuint prog = gl::ProgramCache::Link({{version, kVertexBody}, {version, kFragmentHead, body}, attributes}, &why);
        if (!prog) {
            Debug::LogError("UI shader: " + why);
            for (Program* made : {&fill_, &picture_, &radial_, &outline_})
                if (made->id) glDeleteProgram(made->id);
            fill_ = picture_ = radial_ = outline_ = {};
            return false;
        }
        program->id = prog;
        program->screen = glGetUniformLocation(prog, "uScreen");
        program->texture = glGetUniformLocation(prog, "uTex");
    }

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, lx)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, mode)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u0)));
    glBindVertexArray(0);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    vertices_.reserve(6 * 1024);
    sent_.reserve(6 * 1024);
    ++liveRenderers_;
    Texture2D::SetGpuDeleter(&DeleteGpuTexture);
    return true;
}

void UIRenderer::Shutdown() {
    if (!fill_.id) return;
    // The glyph atlas outlives the context; its GPU copy goes with the context and is made
    // again in the next one.
    Texture2D& atlas = GlyphAtlas::Shared().texture();
    if (atlas.gpuHandle() && SDL_GL_GetCurrentContext()) {
        GLuint h = atlas.gpuHandle();
        glDeleteTextures(1, &h);
    }
    atlas.SetGpuHandle(0);
    atlas.Apply();
    // With the context already gone its objects went with it; GL must not be called then.
    if (SDL_GL_GetCurrentContext()) {
        glDeleteProgram(fill_.id);
        glDeleteProgram(picture_.id);
        glDeleteProgram(radial_.id);
        glDeleteProgram(outline_.id);
        glDeleteBuffers(1, &vbo_);
        glDeleteVertexArrays(1, &vao_);
        glDeleteTextures(1, &white_);
    }
    fill_ = picture_ = radial_ = outline_ = {};
    vao_ = vbo_ = white_ = 0;
    vboCapacity_ = 0;
    sent_.clear();  // a new buffer holds nothing yet
    // Without a renderer the context may go away; textures must not call into it then.
    if (--liveRenderers_ == 0) Texture2D::SetGpuDeleter(nullptr);
}

unsigned UIRenderer::BindTexture(Texture2D* t) {
    if (!t) return white_;
    // A picture whose pixels went after their upload has nothing more to send.
    const bool released = t->pixels().empty() && t->width() > 0 && t->height() > 0;
    if ((t->gpuHandle() == 0 || t->dirty()) && !released) {
        GLuint h = t->gpuHandle();
        const Texture2D::RowSpan rows = t->dirtyRows();
        const bool alpha = t->format() == TextureFormat::Alpha8;
        const GLenum format = alpha ? GL_RED : GL_RGBA;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (h && rows.count < t->height()) {
            // Only some rows changed (glyphs added to the atlas): the GPU copy takes just those.
            glBindTexture(GL_TEXTURE_2D, h);
            const std::size_t row = static_cast<std::size_t>(t->width()) * static_cast<std::size_t>(t->bytesPerPixel());
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rows.first, t->width(), rows.count, format, GL_UNSIGNED_BYTE,
                            t->pixels().data() + static_cast<std::size_t>(rows.first) * row);
        } else {
            if (!h) glGenTextures(1, &h);
            glBindTexture(GL_TEXTURE_2D, h);
            glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, t->width(), t->height(), 0, format, GL_UNSIGNED_BYTE,
                         t->pixels().data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            if (alpha) {
                // The one channel is the coverage; the colour reads white.
                const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
                for (int c = 0; c < 4; ++c) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R + c, swizzle[c]);
            }
        }
        t->SetGpuHandle(h);
        t->ReleasePixelsIfAsked();
        t->CountUpload();
        ++last_.textureUploads;
        ++totalUploads_;
    }
    return t->gpuHandle();
}

namespace {

// Whether any pixel of `q` lands on the screen and inside its clip: a picture in a
// scroll view's far pages is laid out but shows nothing, and drawing it would only cost a
// texture upload and a draw of its own.
bool Shows(const UIQuad& q, float sw, float sh) {
    // An outline reaches past its picture by its offset.
    const float ax = q.mode == QuadMode::Outline ? std::abs(q.outline.x) : 0.0f;
    const float ay = q.mode == QuadMode::Outline ? std::abs(q.outline.y) : 0.0f;
    float x0 = std::max(q.rect.xMin() - ax, 0.0f), x1 = std::min(q.rect.xMax() + ax, sw);
    float y0 = std::max(q.rect.yMin() - ay, 0.0f), y1 = std::min(q.rect.yMax() + ay, sh);
    if (q.clipped) {
        x0 = std::max(x0, q.clip.xMin());
        x1 = std::min(x1, q.clip.xMax());
        y0 = std::max(y0, q.clip.yMin());
        y1 = std::min(y1, q.clip.yMax());
    }
    return x0 < x1 && y0 < y1;
}

}  // namespace

namespace {

// The screen rectangle a quad's pixels lie in: an outline's reaches past its picture by its
// offset, and a clip cuts it.
Rect Extent(const UIQuad& q) {
    const float ax = q.mode == QuadMode::Outline ? std::abs(q.outline.x) : 0.0f;
    const float ay = q.mode == QuadMode::Outline ? std::abs(q.outline.y) : 0.0f;
    float x0 = std::min(q.rect.xMin(), q.rect.xMax()) - ax, x1 = std::max(q.rect.xMin(), q.rect.xMax()) + ax;
    float y0 = std::min(q.rect.yMin(), q.rect.yMax()) - ay, y1 = std::max(q.rect.yMin(), q.rect.yMax()) + ay;
    if (q.clipped) {
        x0 = std::max(x0, q.clip.xMin());
        x1 = std::min(x1, q.clip.xMax());
        y0 = std::max(y0, q.clip.yMin());
        y1 = std::min(y1, q.clip.yMax());
    }
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

}  // namespace

unsigned UIRenderer::ProgramOf(const UIQuad& q) const {
    switch (q.mode) {
        case QuadMode::Solid:
        case QuadMode::Rounded: return fill_.id;
        case QuadMode::Textured:
        case QuadMode::AlphaMask: return picture_.id;
        case QuadMode::Radial: return radial_.id;
        case QuadMode::Outline: return outline_.id;
    }
    return fill_.id;
}

void UIRenderer::AddVertices(const UIQuad& q) {
    float x0 = q.rect.xMin(), x1 = q.rect.xMax(), y0 = q.rect.yMin(), y1 = q.rect.yMax();
    float u0 = q.uv.xMin(), u1 = q.uv.xMax(), v0 = q.uv.yMin(), v1 = q.uv.yMax();
    float hw = q.rect.width * 0.5f, hh = q.rect.height * 0.5f;
    // See the fragment shaders for what the parameters mean to each.
    float kind = 0, p1 = 0, p2 = 1, p3 = 1, lx = 0, ly = 0;
    float bounds[4] = {0, 0, 0, 0};
    switch (q.mode) {
        case QuadMode::Solid: break;
        case QuadMode::Textured: kind = 1; break;
        case QuadMode::AlphaMask: kind = 2; break;
        case QuadMode::Rounded:
            p1 = std::min(q.radius, std::min(hw, hh));
            p2 = hw;
            p3 = hh;
            lx = hw;  // local coordinates in pixels
            ly = hh;
            break;
        case QuadMode::Radial:
            p1 = q.fill;
            p2 = static_cast<float>(q.fillOrigin);
            p3 = q.clockwise ? 1.0f : 0.0f;
            lx = ly = 1;
            break;
        case QuadMode::Outline: {
            bounds[0] = std::min(u0, u1);
            bounds[1] = std::min(v0, v1);
            bounds[2] = std::max(u0, u1);
            bounds[3] = std::max(v0, v1);
            // The quad grows by the offset on every side; the texture coordinates with it.
            const float ax = std::abs(q.outline.x), ay = std::abs(q.outline.y);
            const float su = (u1 - u0) / (x1 - x0), sv = (v1 - v0) / (y1 - y0);
            p2 = ax * su;
            p3 = ay * sv;
            x0 -= ax;
            x1 += ax;
            y0 -= ay;
            y1 += ay;
            u0 -= p2;
            u1 += p2;
            v0 -= p3;
            v1 += p3;
            break;
        }
    }
    const Color& c = q.color;
    // The bottom of the rectangle takes the bottom of the picture (v grows downwards).
    const float* b = bounds;
    Vertex bl{x0, y0, u0, v1, -lx, -ly, c.r, c.g, c.b, c.a, kind, p1, p2, p3, b[0], b[1], b[2], b[3]};
    Vertex br{x1, y0, u1, v1, lx, -ly, c.r, c.g, c.b, c.a, kind, p1, p2, p3, b[0], b[1], b[2], b[3]};
    Vertex tl{x0, y1, u0, v0, -lx, ly, c.r, c.g, c.b, c.a, kind, p1, p2, p3, b[0], b[1], b[2], b[3]};
    Vertex tr{x1, y1, u1, v0, lx, ly, c.r, c.g, c.b, c.a, kind, p1, p2, p3, b[0], b[1], b[2], b[3]};
    vertices_.push_back(bl);
    vertices_.push_back(br);
    vertices_.push_back(tr);
    vertices_.push_back(bl);
    vertices_.push_back(tr);
    vertices_.push_back(tl);
}

void UIRenderer::Draw(const UIMesh& mesh, int sw, int sh) {
    last_ = UIRenderStats{};
    if (!fill_.id || sw <= 0 || sh <= 0) return;
    shown_.clear();
    for (const UIQuad& q : mesh.quads())
        if (Shows(q, static_cast<float>(sw), static_cast<float>(sh))) shown_.push_back(&q);
    if (shown_.empty()) return;

    plan_.Clear();
    for (const UIQuad* shown : shown_) {
        const UIQuad& q = *shown;
        UIBatchKey key;
        key.program = ProgramOf(q);
        // A plain or rounded colour samples nothing, whatever texture it names.
        key.texture = q.mode == QuadMode::Solid || q.mode == QuadMode::Rounded ? 0 : BindTexture(q.texture);
        key.clipped = q.clipped;
        if (q.clipped) key.clip = q.clip;
        plan_.Add(key, Extent(q));
    }
    plan_.Finish();
    vertices_.clear();
    for (int i : plan_.order()) AddVertices(*shown_[static_cast<std::size_t>(i)]);

    glViewport(0, 0, sw, sh);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const Program* p : {&radial_, &outline_, &picture_, &fill_}) {
        glUseProgram(p->id);
        glUniform2f(p->screen, static_cast<float>(sw), static_cast<float>(sh));
        glUniform1i(p->texture, 0);
    }
    unsigned program = fill_.id;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // An unchanged frame sends nothing; a changed one goes into fresh storage, so the
    // driver need not wait for the last frame's draws to finish reading the old one.
    const std::size_t bytes = vertices_.size() * sizeof(Vertex);
    const bool same = bytes == sent_.size() * sizeof(Vertex) && std::memcmp(vertices_.data(), sent_.data(), bytes) == 0;
    if (!same) {
        if (bytes > vboCapacity_) vboCapacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_), nullptr, GL_DYNAMIC_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
        sent_.swap(vertices_);
        ++last_.vertexUploads;
    }

    for (const UIBatchPlan::Batch& b : plan_.batches()) {
        if (b.key.program != program) {
            program = b.key.program;
            glUseProgram(program);
        }
        Flush(static_cast<std::size_t>(b.first) * 6, static_cast<std::size_t>(b.count) * 6,
              b.key.texture ? b.key.texture : white_, b.key);
    }
    last_.quads = shown_.size();
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
}

void UIRenderer::Flush(std::size_t first, std::size_t count, unsigned texture, const UIBatchKey& key) {
    if (count == 0) return;
    if (key.clipped) {
        glEnable(GL_SCISSOR_TEST);
        const Rect& clip = key.clip;
        GLint x = static_cast<GLint>(std::floor(clip.xMin())), y = static_cast<GLint>(std::floor(clip.yMin()));
        GLsizei w = static_cast<GLsizei>(std::ceil(clip.xMax())) - x, h = static_cast<GLsizei>(std::ceil(clip.yMax())) - y;
        glScissor(x, y, w < 0 ? 0 : w, h < 0 ? 0 : h);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
    ++last_.drawCalls;
}

}  // namespace zorvik
