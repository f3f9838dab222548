#include "platform/ui/UIRenderer.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/Texture2D.h"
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
uniform vec2 uScreen;
out vec2 vUV;
out vec2 vLocal;
out vec4 vColor;
flat out vec4 vParams;
void main() {
    vUV = aUV;
    vLocal = aLocal;
    vColor = aColor;
    vParams = aParams;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kFragmentBody = R"(
precision mediump float;
uniform sampler2D uTex;
in vec2 vUV;
in vec2 vLocal;
in vec4 vColor;
flat in vec4 vParams;
out vec4 fragColor;
const float TAU = 6.2831853;
void main() {
    int mode = int(vParams.x + 0.5);
    vec4 t = texture(uTex, vUV);
    vec4 c;
    if (mode == 0) {
        c = vColor;
    } else if (mode == 2) {
        c = vec4(vColor.rgb, vColor.a * t.a);
    } else if (mode == 3) {
        // Rounded rectangle: distance to the rounded edge, in pixels.
        vec2 half_ = vParams.zw;
        float r = vParams.y;
        vec2 q = abs(vLocal) - (half_ - vec2(r));
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        c = vec4(vColor.rgb, vColor.a * clamp(0.5 - d, 0.0, 1.0));
    } else if (mode == 4) {
        // Radial fill: keep the part of the turn from the origin that is filled.
        float origin = vParams.z * (TAU / 4.0) - TAU / 4.0;
        float a = atan(vLocal.y, vLocal.x);
        float turn = vParams.w > 0.5 ? origin - a : a - origin;
        turn = mod(turn, TAU) / TAU;
        if (turn > vParams.y) discard;
        c = t * vColor;
    } else {
        c = t * vColor;
    }
    if (c.a <= 0.0) discard;
    fragColor = c;
}
)";

bool UseEs() { return !epoxy_is_desktop_gl(); }

unsigned Compile(GLenum type, const char* body) {
    std::string src = UseEs() ? "#version 300 es\n" : "#version 330 core\n";
    src += body;
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Debug::LogError(std::string("UI shader: ") + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

void DeleteGpuTexture(std::uint32_t handle) {
    if (!SDL_GL_GetCurrentContext()) return;
    GLuint h = handle;
    glDeleteTextures(1, &h);
}

}  // namespace

UIRenderer::~UIRenderer() { Shutdown(); }

bool UIRenderer::Initialize() {
    if (program_) return true;
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertexBody);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentBody);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    glBindAttribLocation(prog, 0, "aPos");
    glBindAttribLocation(prog, 1, "aUV");
    glBindAttribLocation(prog, 2, "aLocal");
    glBindAttribLocation(prog, 3, "aColor");
    glBindAttribLocation(prog, 4, "aParams");
    glLinkProgram(prog);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetProgramInfoLog(prog, sizeof log, nullptr, log);
        Debug::LogError(std::string("UI shader link: ") + log);
        glDeleteProgram(prog);
        return false;
    }
    program_ = prog;
    uScreen_ = glGetUniformLocation(prog, "uScreen");
    uTex_ = glGetUniformLocation(prog, "uTex");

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
    glBindVertexArray(0);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    vertices_.reserve(6 * 1024);
    ++liveRenderers_;
    Texture2D::SetGpuDeleter(&DeleteGpuTexture);
    return true;
}

void UIRenderer::Shutdown() {
    if (!program_) return;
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
        glDeleteProgram(program_);
        glDeleteBuffers(1, &vbo_);
        glDeleteVertexArrays(1, &vao_);
        glDeleteTextures(1, &white_);
    }
    program_ = vao_ = vbo_ = white_ = 0;
    vboCapacity_ = 0;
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

void UIRenderer::Draw(const UIMesh& mesh, int sw, int sh) {
    last_ = UIRenderStats{};
    if (!program_ || mesh.size() == 0 || sw <= 0 || sh <= 0) return;
    vertices_.clear();
    for (const UIQuad& q : mesh.quads()) {
        float x0 = q.rect.xMin(), x1 = q.rect.xMax(), y0 = q.rect.yMin(), y1 = q.rect.yMax();
        float u0 = q.uv.xMin(), u1 = q.uv.xMax(), v0 = q.uv.yMin(), v1 = q.uv.yMax();
        float hw = q.rect.width * 0.5f, hh = q.rect.height * 0.5f;
        float mode = static_cast<float>(static_cast<int>(q.mode));
        float p1 = 0, p2 = 0, p3 = 0, l = 1;
        if (q.mode == QuadMode::Rounded) {
            p1 = std::min(q.radius, std::min(hw, hh));
            p2 = hw;
            p3 = hh;
            l = 0;  // local coordinates in pixels
        } else if (q.mode == QuadMode::Radial) {
            p1 = q.fill;
            p2 = static_cast<float>(q.fillOrigin);
            p3 = q.clockwise ? 1.0f : 0.0f;
        }
        float lx0 = l ? -1 : -hw, lx1 = l ? 1 : hw, ly0 = l ? -1 : -hh, ly1 = l ? 1 : hh;
        const Color& c = q.color;
        // The bottom of the rectangle takes the bottom of the picture (v grows downwards).
        Vertex bl{x0, y0, u0, v1, lx0, ly0, c.r, c.g, c.b, c.a, mode, p1, p2, p3};
        Vertex br{x1, y0, u1, v1, lx1, ly0, c.r, c.g, c.b, c.a, mode, p1, p2, p3};
        Vertex tl{x0, y1, u0, v0, lx0, ly1, c.r, c.g, c.b, c.a, mode, p1, p2, p3};
        Vertex tr{x1, y1, u1, v0, lx1, ly1, c.r, c.g, c.b, c.a, mode, p1, p2, p3};
        vertices_.push_back(bl);
        vertices_.push_back(br);
        vertices_.push_back(tr);
        vertices_.push_back(bl);
        vertices_.push_back(tr);
        vertices_.push_back(tl);
    }

    glViewport(0, 0, sw, sh);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(uScreen_, static_cast<float>(sw), static_cast<float>(sh));
    glUniform1i(uTex_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const std::size_t bytes = vertices_.size() * sizeof(Vertex);
    if (bytes > vboCapacity_) {
        vboCapacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());

    const auto& quads = mesh.quads();
    // A plain or rounded colour samples nothing, so it joins whatever texture its neighbours
    // use: backgrounds between texts (all in the glyph atlas) do not split the draw.
    auto samplesNothing = [](const UIQuad& q) {
        return !q.texture && (q.mode == QuadMode::Solid || q.mode == QuadMode::Rounded);
    };
    std::size_t start = 0;
    unsigned tex = 0;  // the batch's texture; 0 while it has only quads that sample nothing
    for (std::size_t i = 0; i < quads.size(); ++i) {
        const UIQuad& q = quads[i];
        const unsigned want = samplesNothing(q) ? 0 : BindTexture(q.texture);
        const UIQuad& first = quads[start];
        const bool clipBreak = first.clipped != q.clipped || (q.clipped && !(first.clip == q.clip));
        if (i > start && (clipBreak || (want && tex && want != tex))) {
            Flush(start * 6, (i - start) * 6, tex ? tex : white_, first, sw, sh);
            start = i;
            tex = 0;
        }
        if (want) tex = want;
    }
    Flush(start * 6, (quads.size() - start) * 6, tex ? tex : white_, quads[start], sw, sh);
    last_.quads = quads.size();
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
}

void UIRenderer::Flush(std::size_t first, std::size_t count, unsigned texture, const UIQuad& q, int, int) {
    if (count == 0) return;
    if (q.clipped) {
        glEnable(GL_SCISSOR_TEST);
        GLint x = static_cast<GLint>(std::floor(q.clip.xMin())), y = static_cast<GLint>(std::floor(q.clip.yMin()));
        GLsizei w = static_cast<GLsizei>(std::ceil(q.clip.xMax())) - x, h = static_cast<GLsizei>(std::ceil(q.clip.yMax())) - y;
        glScissor(x, y, w < 0 ? 0 : w, h < 0 ? 0 : h);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
    ++last_.drawCalls;
}

}  // namespace zorvik
