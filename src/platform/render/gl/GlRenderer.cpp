/*
 * Draws render lists with OpenGL, or OpenGL ES, into the window or into textures, and reads the
 * window back. Init links the programs and builds the buffers; after it, BeginFrame opens a frame
 * and DrawView takes one list at a time through clear, covers, opaque meshes, sky, transparent
 * meshes and particles. Those passes share GL state, above all the scissor, the depth mask and the
 * depth left by the pass before, so their order matters. StartFrameCopy and FinishFrameCopy fetch
 * a scaled picture of the window in two halves, so the caller need not wait for the GPU.
 */
#include "platform/render/gl/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/PrimitiveMesh.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/gl/ProgramCache.h"
#include "platform/render/gl/Shaders.h"

namespace zorvik::gl {

namespace {

// Compiled once per driver: later starts take the linked program from the cache.
GLuint LinkSky(const char* prelude, const char* fs, std::string* error) {
    return ProgramCache::Link(ProgramSource{{prelude, kSkyVertex}, {prelude, kSkyFragmentHead, fs}, {}}, error);
}
GLuint LinkFogged(const char* prelude, const char* vs, const char* fs, std::string* error) {
    return ProgramCache::Link(ProgramSource{{prelude, vs}, {prelude, kFogFragment, fs}, {}}, error);
}
// Both mesh programs get the same kMeshInputs ahead of their own vertex code, because DrawMeshes
// draws with either of them from the same vertex arrays.
GLuint LinkMesh(const char* prelude, const char* vs, const char* fs, std::string* error) {
    return ProgramCache::Link(ProgramSource{{prelude, kMeshInputs, vs}, {prelude, kFogFragment, fs}, {}}, error);
}

void Set3(GLint loc, Vector3 v) { glUniform3f(loc, v.x, v.y, v.z); }
void Set3(GLint loc, Color c) { glUniform3f(loc, c.r, c.g, c.b); }

constexpr GLsizei kInstanceStride = sizeof(MeshInstance);

// Grows a stream buffer to hold `bytes`, in doublings, and orphans it so the
// driver need not wait for last frame's draws.
void Stream(GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // The capacity only grows: from zero, a request for 100000 bytes tries 65536 and settles on
    // 131072.
    if (bytes > capacity) {
        while (capacity < bytes) capacity = capacity ? capacity * 2 : 64 * 1024;
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// A colour-only framebuffer of this size in `framebuffer`/`color`; false when incomplete.
bool MakeColorTarget(std::uint32_t& framebuffer, std::uint32_t& color, int width, int height) {
    // Names that already exist are kept and just given new storage, so a change of size needs no
    // deletion first. They stay with the caller even when the result is false.
    if (!framebuffer) glGenFramebuffers(1, &framebuffer);
    if (!color) glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

}  // namespace

GlRenderer::~GlRenderer() { Shutdown(); }

// Needs a current GL context. ready_ is set at the very end, and drawing, reading back and
// Shutdown do nothing until then.
bool GlRenderer::Init(bool es, std::string* error) {
    const char* prelude = es ? kPreludeEs : kPreludeDesktop;
    mesh_.id = LinkMesh(prelude, kMeshVertex, kMeshFragment, error);
    sky_.id = LinkSky(prelude, kSkyFragment, error);
    skyLinear_.id = LinkSky(prelude, kSkyLinearFragment, error);
    particle_.id = LinkFogged(prelude, kParticleVertex, kParticleFragment, error);
    flat_.id = LinkMesh(prelude, kFlatMeshVertex, kFlatMeshFragment, error);
    if (!mesh_.id || !sky_.id || !skyLinear_.id || !particle_.id || !flat_.id) return false;

    auto u = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
    // A uniform a program lacks reads as -1, which GL ignores when set.
    for (MeshProgram* p : {&mesh_, &flat_}) {
        p->viewProjection = u(p->id, "uViewProjection");
        p->ambient = u(p->id, "uAmbient");
        p->lightDirection = u(p->id, "uLightDirection");
        p->lightRadiance = u(p->id, "uLightRadiance");
        p->pointCount = u(p->id, "uPointCount");
        p->pointPosition = u(p->id, "uPointPosition");
        p->pointRadiance = u(p->id, "uPointRadiance");
        p->pointRange = u(p->id, "uPointRange");
        p->cameraPosition = u(p->id, "uCameraPosition");
        p->fogColor = u(p->id, "uFogColor");
        p->fog = u(p->id, "uFog");
    }
    for (SkyProgram* p : {&sky_, &skyLinear_}) {
        p->inverseViewProjection = u(p->id, "uInverseViewProjection");
        p->cameraPosition = u(p->id, "uCameraPosition");
        p->top = u(p->id, "uSkyTop");
        p->bottom = u(p->id, "uSkyBottom");
        p->exponent = u(p->id, "uSkyExponent");
    }
    particle_.viewProjection = u(particle_.id, "uViewProjection");
    particle_.cameraRight = u(particle_.id, "uCameraRight");
    particle_.cameraUp = u(particle_.id, "uCameraUp");
    particle_.cameraPosition = u(particle_.id, "uCameraPosition");
    particle_.fogColor = u(particle_.id, "uFogColor");
    particle_.fog = u(particle_.id, "uFog");
    covered_.reserve(16);

    glGenBuffers(1, &instanceBuffer_);
    // The enum's value is the index into meshes_, and DrawMeshes finds a batch's buffers by the
    // same cast.
    for (int i = 0; i < static_cast<int>(PrimitiveType::Count); ++i) {
        MeshData data = BuildPrimitiveMesh(static_cast<PrimitiveType>(i));
        MeshBuffers& m = meshes_[i];
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vertices);
        glGenBuffers(1, &m.indices);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        // The index buffer's binding is recorded in the bound vertex array, so this has to come
        // after glBindVertexArray; drawing then needs the vertex array alone.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<int>(data.indices.size());
        // A mesh is flat when the three corners of each triangle have bit-for-bit equal normals.
        // One triangle that differs ends the search, and DrawMeshes then keeps the mesh on the
        // full program.
        m.flat = true;
        for (std::size_t t = 0; t + 2 < data.indices.size() && m.flat; t += 3) {
            const float* n0 = data.vertices[data.indices[t]].normal;
            for (std::size_t k = 1; k < 3; ++k)
                if (std::memcmp(n0, data.vertices[data.indices[t + k]].normal, sizeof(MeshVertex::normal)) != 0) m.flat = false;
        }
        // Attributes 2 to 5 take the instance's matrix, 6 its colour and 7 its emission, advancing
        // once per instance. Their pointers are left to BindInstances, as they depend on where a
        // batch starts.
        for (GLuint a = 2; a <= 7; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    }
    // The sky's triangle reads no attributes, but a core profile still refuses to draw without a
    // vertex array bound.
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleBuffer_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    glBufferData(GL_ARRAY_BUFFER, 1024, nullptr, GL_STREAM_DRAW);
    particleCapacity_ = 1024;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), reinterpret_cast<void*>(0));
    // Both particle attributes advance per instance, so the six vertices of a particle differ in
    // their vertex index alone.
    glVertexAttribDivisor(0, 1);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          reinterpret_cast<void*>(offsetof(ParticleInstance, color)));
    glVertexAttribDivisor(1, 1);
    glBindVertexArray(0);
    ready_ = true;
    return true;
}

// Runs from the destructor too; ready_ makes a second call do nothing. The GL context must still
// be current when there is something to delete.
void GlRenderer::Shutdown() {
    if (!ready_) return;
    ReleaseFrameCopy();
    // Clearing the list would drop just the records, so the GL objects they name are deleted
    // first.
    for (TargetBuffers& t : targets_) ReleaseTarget(t);
    targets_.clear();
    for (MeshBuffers& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.indices);
        m = {};
    }
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteBuffers(1, &particleBuffer_);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteProgram(mesh_.id);
    glDeleteProgram(flat_.id);
    glDeleteProgram(sky_.id);
    glDeleteProgram(skyLinear_.id);
    glDeleteProgram(particle_.id);
    ready_ = false;
}

// The size kept here is the window's: DrawView goes back to it after a view, and the read-back and
// frame copies take their source size from it.
void GlRenderer::BeginFrame(int width, int height) {
    width_ = width;
    height_ = height;
    DropUnusedTargets();
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    // The screen is cleared by its first view, after the render targets are drawn: a software
    // driver rasterises what a framebuffer holds whenever another is bound, so a clear made
    // before them would be a pass over the whole screen of its own.
    screenClearPending_ = true;
}

// The scissor and the depth mask both limit glClear, so they are opened first; a view drawn
// earlier may have left them narrower. Dropping the pending flag keeps the next screen view from
// clearing to black over this colour.
void GlRenderer::ClearScreen(Color c) {
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width_, height_);
    glDepthMask(GL_TRUE);
    glClearColor(c.r, c.g, c.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    screenClearPending_ = false;
}

void GlRenderer::ReleaseTarget(TargetBuffers& t) {
    if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    // The colour texture belongs to the Texture2D, which deletes it when it goes.
    t.framebuffer = t.depth = 0;
}

void GlRenderer::DropUnusedTargets() {
    // Goes from the back, so erasing an entry moves only those already looked at.
    for (std::size_t i = targets_.size(); i-- > 0;)
        if (targets_[i].texture.expired()) {
            ReleaseTarget(targets_[i]);
            targets_.erase(targets_.begin() + static_cast<std::ptrdiff_t>(i));
        }
}

// Finds or makes the framebuffer for a target texture and leaves it bound. False means the driver
// would not accept it, and then the window's framebuffer is bound instead.
bool GlRenderer::BindTarget(const Texture2DRef& target) {
    TargetBuffers* t = nullptr;
    // An expired entry locks to null, which cannot equal the live target, so a new texture at a
    // reused address does not inherit old buffers.
    for (TargetBuffers& candidate : targets_)
        if (candidate.texture.lock() == target) t = &candidate;
    if (!t) {
        t = &targets_.emplace_back();
        t->texture = target;
    }
    GLuint color = target->gpuHandle();
    // Rebuilds on first use, after a failed try, when the texture's GPU handle was changed
    // elsewhere, or when ResizeRenderTarget gave it another size.
    if (!t->framebuffer || color != t->color || t->width != target->width() || t->height != target->height()) {
        ReleaseTarget(*t);
        // An existing texture name is kept and given new storage, so users who hold the handle go
        // on seeing the target after a resize. The new storage has no defined content until the
        // view clears or draws it.
        if (!color) glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target->width(), target->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // There is one level and no mipmaps; GL's default minifying filter expects them and would
        // treat the texture as incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        // Besides storing the name this clears the dirty flag, so whoever shows the texture does
        // not try to upload pixels it does not have.
        target->SetGpuHandle(color);
        glGenFramebuffers(1, &t->framebuffer);
        glGenRenderbuffers(1, &t->depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t->depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, target->width(), target->height());
        glBindFramebuffer(GL_FRAMEBUFFER, t->framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t->depth);
        t->color = color;
        t->width = target->width();
        t->height = target->height();
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            // With the framebuffer back at zero, the next draw into this target tries again from
            // the start.
            ReleaseTarget(*t);
            return false;
        }
        return true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, t->framebuffer);
    return true;
}

// The rectangles are copied, so the caller's may go away after the call. They hold until the next
// call; BeginFrame does not reset them.
void GlRenderer::SetCoveredRects(std::span<const Rect> rects) { covered_.assign(rects.begin(), rects.end()); }

// One rectangle has to contain the whole view by itself. Two that each cover one half do not
// count, though DrawCovers still masks the pixels under both.
bool GlRenderer::Covered(const Rect& view) const {
    return std::any_of(covered_.begin(), covered_.end(), [&](const Rect& c) {
        return c.xMin() <= view.xMin() && c.yMin() <= view.yMin() && c.xMax() >= view.xMax() && c.yMax() >= view.yMax();
    });
}

// Must run after the view's own clear, which would wipe the marks, and before the first mesh. What
// is drawn later fails the depth test there, so pixels hidden by the UI are not shaded.
void GlRenderer::DrawCovers(const Rect& view) {
    if (covered_.empty()) return;
    // The near plane's depth, cleared into each rectangle's whole pixels inside the view:
    // a clear needs no program, so the driver has nothing to compile for it.
    if (epoxy_is_desktop_gl()) glClearDepth(0.0);
    else glClearDepthf(0.0f);
    glDepthMask(GL_TRUE);
    const float vx0 = view.xMin(), vy0 = view.yMin(), vx1 = view.xMax(), vy1 = view.yMax();
    for (const Rect& c : covered_) {
        // Rounds inwards, so a pixel the UI covers in part is still drawn: a cover from x 10.4 to
        // 50.7 marks pixels 11 to 49. One thinner than a whole pixel is skipped.
        const GLint x0 = static_cast<GLint>(std::ceil(std::max(c.xMin(), vx0)));
        const GLint y0 = static_cast<GLint>(std::ceil(std::max(c.yMin(), vy0)));
        const GLint x1 = static_cast<GLint>(std::floor(std::min(c.xMax(), vx1)));
        const GLint y1 = static_cast<GLint>(std::floor(std::min(c.yMax(), vy1)));
        if (x1 <= x0 || y1 <= y0) continue;
        glScissor(x0, y0, x1 - x0, y1 - y0);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    // The clear depth is lasting state, and the other clears count on 1, the far plane. The
    // scissor likewise goes back to the whole view for the passes that follow.
    if (epoxy_is_desktop_gl()) glClearDepth(1.0);
    else glClearDepthf(1.0f);
    glScissor(static_cast<GLint>(view.x), static_cast<GLint>(view.y), static_cast<GLsizei>(view.width),
              static_cast<GLsizei>(view.height));
}

void GlRenderer::DrawView(const RenderList& list) {
    if (!ready_) return;
    // Comes before the covered test, so the window is cleared even when the UI hides this view. A
    // later screen view finds the flag down and keeps what the earlier ones drew.
    if (!list.view.target && screenClearPending_) ClearScreen(Color::black());
    // A view of the screen that the UI covers whole shows nothing of its own.
    if (!list.view.target && Covered(list.view.pixelRect)) return;
    if (list.view.target && !BindTarget(list.view.target)) return;
    const Rect& r = list.view.pixelRect;
    GLint x = static_cast<GLint>(r.x), y = static_cast<GLint>(r.y);
    GLsizei w = static_cast<GLsizei>(r.width), h = static_cast<GLsizei>(r.height);
    glViewport(x, y, w, h);
    // The viewport does not limit glClear, the scissor does. Without it, one view's clear would
    // wipe its neighbours in a split screen.
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    // glClear leaves the depth buffer alone while the depth mask is off, so the mask is opened
    // before the clears below.
    glDepthMask(GL_TRUE);
    switch (list.view.clearFlags) {
        // The sky is drawn after the opaque meshes, at the far plane, so it shades only the
        // pixels they left: under a software rasteriser every covered pixel it skips is time.
        case CameraClearFlags::Skybox: {
            // Below the horizon the sky is its bottom colour alone: a clear paints that at no
            // cost a pixel, and the sky's program shades only the rows above it (DrawSky).
            const Color c = RenderSettings::skybox()->skyBottomColor;
            glClearColor(c.r, c.g, c.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::SolidColor: {
            Color c = list.view.background;
            // A texture keeps the colour's alpha, so a clear background lets the UI behind it show.
            glClearColor(c.r, c.g, c.b, list.view.target ? c.a : 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }
    // The covers are rectangles of the screen, so they mean nothing inside a texture.
    if (!list.view.target) DrawCovers(r);
    DrawMeshes(list, false);
    if (list.view.clearFlags == CameraClearFlags::Skybox) DrawSky(list);
    // Transparent meshes write no depth, so a sky drawn after them would pass its depth test and
    // paint over them; they also need it behind them to blend with.
    DrawMeshes(list, true);
    DrawParticles(list);
    // Hands back the window's framebuffer, the full viewport and no vertex array, so that later GL
    // code does not draw into the texture or change a mesh's recorded bindings.
    glDisable(GL_SCISSOR_TEST);
    if (list.view.target) glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    glBindVertexArray(0);
}

namespace {

// The rows of the view where the sky may show more than its bottom colour: where a pixel
// looks above the horizon. False when none does.
bool SkyRows(const ViewData& view, const Matrix4x4& inverseViewProjection, int& first, int& count) {
    const Rect& r = view.pixelRect;
    // The way up at the sky triangle's corners, as its vertex shader works it out; a pixel
    // takes it linearly between them, so it is a + b x + c y over the view's -1..1.
    const Vector4 corners[3] = {{-1, -1, 1, 1}, {3, -1, 1, 1}, {-1, 3, 1, 1}};
    float up[3];
    for (int i = 0; i < 3; ++i) {
        const Vector4 far = inverseViewProjection * corners[i];
        // The height of the far point over the camera: positive looks up, negative down. Only the
        // sign decides, so the direction need not be normalised.
        up[i] = far.y / far.w - view.position.y;
    }
    // The corners lie 4 apart in x and in y, hence the division; a is the value at the view's
    // centre.
    const double c = (static_cast<double>(up[2]) - up[0]) / 4, b = (static_cast<double>(up[1]) - up[0]) / 4;
    const double a = up[0] + b + c;
    // The most a row reaches across the view is a + |b| + c y. A margin for the rounding of
    // the GPU's sums keeps every row with a pixel above the horizon in.
    const double margin = 1e-4 * (std::abs(up[0]) + std::abs(up[1]) + std::abs(up[2])) + 1e-6;
    const double most = a + std::abs(b) + margin;
    double lowY = -1, highY = 1;  // the rows that may look up, in the view's -1..1
    // Solves most + c y > 0 for y. With up at -1, -1 and 3, c is 1, b and a are 0 and most is
    // about 0.0005, so lowY is about -0.0005. In a view 720 high starting at 0 that gives y0 = 357
    // and, after clamping, 363 rows. With c at 0 the rows are all alike, so either the whole view
    // stays or nothing does.
    if (c > 0) lowY = std::max(lowY, -most / c);
    else if (c < 0) highY = std::min(highY, -most / c);
    else if (most <= 0) return false;
    if (lowY >= highY) return false;
    // To whole pixels, two more on each side.
    const double y0 = std::floor(r.y + (lowY + 1) / 2 * r.height) - 2, y1 = std::ceil(r.y + (highY + 1) / 2 * r.height) + 2;
    // The two spare rows may reach past the view, so both ends are clamped to it; otherwise the
    // sky could spill into a neighbouring view.
    first = static_cast<int>(std::max<double>(y0, r.y));
    const int last = static_cast<int>(std::min<double>(y1, r.y + r.height));
    count = last - first;
    return count > 0;
}

}  // namespace

// Draws one triangle larger than the view and lets the scissor cut it to the rows SkyRows found.
// The rows left out keep the bottom colour DrawView cleared them to.
void GlRenderer::DrawSky(const RenderList& list) {
    const Material& sky = *RenderSettings::skybox();
    const Matrix4x4 inv = list.view.viewProjection.Inverse();
    int first = 0, count = 0;
    if (!SkyRows(list.view, inv, first, count)) return;
    const Rect& r = list.view.pixelRect;
    glScissor(static_cast<GLint>(r.x), first, static_cast<GLsizei>(r.width), count);
    // At the far plane, where the cleared depth is: it passes only where nothing opaque was drawn.
    glEnable(GL_DEPTH_TEST);
    // The sky's depth equals the cleared depth, so a strict less-than would reject it everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // An exponent of exactly 1 takes the program made for the linear case; other values take the
    // general one.
    const SkyProgram& p = sky.skyExponent == 1.0f ? skyLinear_ : sky_;
    glUseProgram(p.id);
    glUniformMatrix4fv(p.inverseViewProjection, 1, GL_FALSE, inv.Data());
    Set3(p.cameraPosition, list.view.position);
    Set3(p.top, sky.color);
    Set3(p.bottom, sky.skyBottomColor);
    glUniform1f(p.exponent, sky.skyExponent);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    // The transparent meshes and particles come next and need the whole view again, not just the
    // sky's rows.
    glScissor(static_cast<GLint>(r.x), static_cast<GLint>(r.y), static_cast<GLsizei>(r.width), static_cast<GLsizei>(r.height));
}

// Points the bound vertex array's instance attributes at the batch that starts at instance
// `first`, so the caller binds the vertex array before this. Moving the pointers stands in for a
// base instance in the draw call, which OpenGL ES 3 lacks.
void GlRenderer::BindInstances(int first) {
    const char* base = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(first) * kInstanceStride);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // A mat4 attribute takes four slots of one column each, 16 bytes apart: the third column, c =
    // 2, starts 32 bytes into the instance. This relies on the matrix being the first member of
    // MeshInstance.
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, kInstanceStride, base + c * 4 * sizeof(float));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, kInstanceStride, base + offsetof(MeshInstance, color));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, kInstanceStride, base + offsetof(MeshInstance, emission));
}

// Draws the batches of one kind, opaque or transparent, in the list's order. For transparent ones
// that order decides what blends over what, so it has to be right in the list already.
void GlRenderer::DrawMeshes(const RenderList& list, bool transparent) {
    const auto has = [&](const DrawBatch& b) { return b.transparent == transparent; };
    if (std::none_of(list.batches.begin(), list.batches.end(), has)) return;
    // One upload of the view's instances serves both passes.
    if (!transparent || std::none_of(list.batches.begin(), list.batches.end(), [](const DrawBatch& b) { return !b.transparent; }))
        Stream(instanceBuffer_, instanceCapacity_, list.instances.data(), list.instances.size() * sizeof(MeshInstance));

    const LightData& l = list.lights;
    // Sized for the most lights the shader takes and zero-filled, as the whole arrays are sent.
    // pointCount must not exceed kMaxPointLights.
    float pos[kMaxPointLights * 3] = {}, rad[kMaxPointLights * 3] = {};
    for (int i = 0; i < l.pointCount; ++i) {
        pos[i * 3] = l.pointPosition[i].x;
        pos[i * 3 + 1] = l.pointPosition[i].y;
        pos[i * 3 + 2] = l.pointPosition[i].z;
        rad[i * 3] = l.pointRadiance[i].r;
        rad[i * 3 + 1] = l.pointRadiance[i].g;
        rad[i * 3 + 2] = l.pointRadiance[i].b;
    }
    // Uniforms belong to a program, so both are filled up front and the loop below can switch
    // between them freely. The full program comes last and so is the one in use afterwards, which
    // is what `current` starts from.
    for (const MeshProgram* p : {&flat_, &mesh_}) {
        glUseProgram(p->id);
        glUniformMatrix4fv(p->viewProjection, 1, GL_FALSE, list.view.viewProjection.Data());
        Set3(p->ambient, RenderSettings::ambientLight());
        Set3(p->lightDirection, l.direction);
        Set3(p->lightRadiance, l.hasDirectional ? l.directionalRadiance : Color::black());
        glUniform1i(p->pointCount, l.pointCount);
        glUniform3fv(p->pointPosition, kMaxPointLights, pos);
        glUniform3fv(p->pointRadiance, kMaxPointLights, rad);
        glUniform1fv(p->pointRange, kMaxPointLights, l.pointRange);
        Set3(p->cameraPosition, list.view.position);
        Set3(p->fogColor, RenderSettings::fogColor());
        glUniform3f(p->fog, RenderSettings::fogStartDistance(), RenderSettings::fogEndDistance(),
                    RenderSettings::fog() ? 1.0f : 0.0f);
    }
    std::uint32_t current = mesh_.id;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    if (transparent) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent faces are tested against the opaque depth but leave none of their own, so
        // one does not cut out another drawn after it.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    for (const DrawBatch& b : list.batches) {
        if (!has(b)) continue;
        const MeshBuffers& m = meshes_[static_cast<int>(b.mesh)];
        // Point lights change over a face, so with any in view every mesh takes the full program.
        const std::uint32_t program = m.flat && l.pointCount == 0 ? flat_.id : mesh_.id;
        if (program != current) {
            glUseProgram(program);
            current = program;
        }
        // Back faces are culled, so a batch with the opposite winding would show its inside if the
        // front face were not switched for it.
        glFrontFace(b.frontFaceCCW ? GL_CCW : GL_CW);
        glBindVertexArray(m.vao);
        BindInstances(b.first);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, b.count);
    }
    // Back to GL's default winding, blending off and depth writes on; a depth mask left off would
    // make the next depth clear do nothing.
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Draws the particles as instanced quads spanned by the camera's right and up vectors. They are
// hidden by nearer meshes but write no depth, so they do not hide one another.
void GlRenderer::DrawParticles(const RenderList& list) {
    if (list.particles.empty()) return;
    Stream(particleBuffer_, particleCapacity_, list.particles.data(), list.particles.size() * sizeof(ParticleInstance));
    glUseProgram(particle_.id);
    glUniformMatrix4fv(particle_.viewProjection, 1, GL_FALSE, list.view.viewProjection.Data());
    Set3(particle_.cameraRight, list.view.right);
    Set3(particle_.cameraUp, list.view.up);
    Set3(particle_.cameraPosition, list.view.position);
    Set3(particle_.fogColor, RenderSettings::fogColor());
    glUniform3f(particle_.fog, RenderSettings::fogStartDistance(), RenderSettings::fogEndDistance(),
                RenderSettings::fog() ? 1.0f : 0.0f);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(particleVao_);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(list.particles.size()));
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Reads the window's back buffer, so call it before the buffers are swapped and with the window's
// framebuffer bound, as DrawView leaves it. It waits for the GPU to finish; StartFrameCopy is the
// way that does not.
bool GlRenderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (!ready_ || width_ <= 0 || height_ <= 0) return false;
    width = width_;
    height = height_;
    std::size_t row = static_cast<std::size_t>(width) * 4;
    readback_.resize(row * static_cast<std::size_t>(height));
    rgba.resize(readback_.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, readback_.data());
    // GL's first row is the bottom one; images start at the top.
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + static_cast<std::size_t>(y) * row,
                    readback_.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
    // Alpha is every fourth byte from index 3; the window's own alpha is replaced so the picture
    // is opaque.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

// ---- Frame copies -----------------------------------------------------------

void GlRenderer::ReleaseFrameCopy() {
    if (copy_.framebuffer) glDeleteFramebuffers(1, &copy_.framebuffer);
    if (copy_.color) glDeleteRenderbuffers(1, &copy_.color);
    if (copy_.packBuffer) glDeleteBuffers(1, &copy_.packBuffer);
    if (copy_.resolveFramebuffer) glDeleteFramebuffers(1, &copy_.resolveFramebuffer);
    if (copy_.resolveColor) glDeleteRenderbuffers(1, &copy_.resolveColor);
    // Resetting the record forgets the sizes as well, so the next PrepareFrameCopy builds
    // everything anew.
    copy_ = {};
}

bool GlRenderer::PrepareFrameCopy(int width, int height) {
    // A negative count means the window has not been asked yet. GL_SAMPLES describes the bound
    // framebuffer, so the window's is bound for the question.
    if (copy_.windowSamples < 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        GLint samples = 0;
        glGetIntegerv(GL_SAMPLES, &samples);
        copy_.windowSamples = samples;
    }
    if (copy_.width != width || copy_.height != height || !copy_.framebuffer) {
        if (!MakeColorTarget(copy_.framebuffer, copy_.color, width, height)) return false;
        if (!copy_.packBuffer) glGenBuffers(1, &copy_.packBuffer);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, copy_.packBuffer);
        // Four bytes a pixel: a copy of 320 by 180 takes 230400 bytes.
        glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(width) * height * 4, nullptr, GL_STREAM_READ);
        // While a pack buffer is bound, glReadPixels takes its pointer as an offset into it, which
        // would break ReadPixels.
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        copy_.width = width;
        copy_.height = height;
    }
    // A multisampled window cannot be scaled or flipped in one blit, so it needs a single-sample
    // buffer of the window's own size in between.
    if (copy_.windowSamples > 0 && (copy_.resolveWidth != width_ || copy_.resolveHeight != height_)) {
        if (!MakeColorTarget(copy_.resolveFramebuffer, copy_.resolveColor, width_, height_)) return false;
        copy_.resolveWidth = width_;
        copy_.resolveHeight = height_;
    }
    return true;
}

bool GlRenderer::StartFrameCopy(int width, int height) {
    // A new start gives up a copy that was not collected, and if it fails there is nothing for
    // FinishFrameCopy to take.
    copy_.underway = false;
    if (!ready_ || width_ <= 0 || height_ <= 0 || width <= 0 || height <= 0) return false;
    if (!PrepareFrameCopy(width, height)) {
        ReleaseFrameCopy();
        return false;
    }
    // Blits obey the scissor, and a leftover one would cut the copy.
    glDisable(GL_SCISSOR_TEST);
    GLuint source = 0;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    if (copy_.windowSamples > 0) {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copy_.resolveFramebuffer);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = copy_.resolveFramebuffer;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    }
    // Turned upside down on the way, so the first row read back is the top one.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copy_.framebuffer);
    // The target's y runs from `height` down to 0, which does the flip, while GL_LINEAR smooths
    // the change of size.
    glBlitFramebuffer(0, 0, width_, height_, 0, height, width, 0, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    // Into the pixel buffer: the call returns at once and the GPU fills it meanwhile.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, copy_.framebuffer);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, copy_.packBuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // With the pack buffer bound, null means offset 0 in it.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    copy_.underway = true;
    return true;
}

// Collects the copy StartFrameCopy began. `rgba` must be exactly width * height * 4 bytes of the
// size asked for there. The copy is spent even when this returns false, so another try needs a new
// start.
bool GlRenderer::FinishFrameCopy(std::span<std::uint8_t> rgba) {
    if (!copy_.underway) return false;
    copy_.underway = false;
    const std::size_t bytes = static_cast<std::size_t>(copy_.width) * static_cast<std::size_t>(copy_.height) * 4;
    if (rgba.size() != bytes) return false;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, copy_.packBuffer);
    // Mapping waits if the GPU has not finished filling the buffer, so the longer the caller
    // leaves between the two calls, the less it costs.
    const void* mapped = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(bytes), GL_MAP_READ_BIT);
    if (mapped) {
        std::memcpy(rgba.data(), mapped, bytes);
        glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    if (!mapped) return false;
    // The window's alpha is whatever the UI's blending left there; a picture of it is opaque.
    for (std::size_t i = 3; i < bytes; i += 4) rgba[i] = 255;
    return true;
}

}  // namespace zorvik::gl
