/*
 * Flattens one camera's view of the scene into arrays a backend can draw. Build empties the last
 * frame's results, works out the view data and clip planes, gathers mesh renderers and particles,
 * picks the lights and ends with Batch. The gathering steps read view.position, view.forward and
 * planes_, so those are filled in first. Meshes and cube particles wait in opaque_ and
 * transparent_, and reach instances only when Batch sorts them; billboard particles go straight
 * into particles.
 */
#include "platform/render/RenderList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"

namespace zorvik {

namespace {

// Determinant of the upper-left 3x3, so translation plays no part. Its sign is what callers use:
// negative means the matrix mirrors, which turns clockwise triangles counter-clockwise and back.
float Det3(const Matrix4x4& m) {
    return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
           m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

void Store(float* out, Color c) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

// Sizes the tables in Batch, so a Pending's mesh value has to stay below it.
constexpr int kMeshCount = static_cast<int>(PrimitiveType::Count);

}  // namespace

void RenderList::Build(const Camera& camera) {
    instances.clear();
    batches.clear();
    particles.clear();
    opaque_.clear();
    transparent_.clear();
    // Puts pointCount back to 0 and hasDirectional to false; without it last frame's lights would
    // keep their slots.
    lights = {};

    const Transform& ct = camera.transform();
    view.view = camera.worldToCameraMatrix();
    view.projection = camera.projectionMatrix();
    view.viewProjection = view.projection * view.view;
    view.position = ct.position();
    view.forward = ct.forward();
    // The camera's screen axes in world space, mirroring included.
    Matrix4x4 inv = view.view.Inverse();
    view.right = inv.MultiplyVector({1, 0, 0}).Normalized();
    view.up = inv.MultiplyVector({0, 1, 0}).Normalized();
    view.clearFlags = camera.clearFlags;
    view.background = camera.backgroundColor;
    view.pixelRect = camera.pixelRect();

    // Each side of the view is where a clip coordinate meets w (GL clips z to -w..w too).
    const Matrix4x4& vp = view.viewProjection;
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side) {
            // Row 3 of the matrix yields w, so axis 0 gives x + w >= 0 for side 0 and w - x >= 0
            // for side 1. The planes are not normalised: InView compares two values that scale
            // alike.
            float* plane = planes_[axis * 2 + side];
            const float sign = side ? -1.0f : 1.0f;
            for (int c = 0; c < 4; ++c) plane[c] = vp(3, c) + sign * vp(axis, c);
        }
    // A mirroring view flips the winding of everything it shows, so this sign is multiplied into
    // each instance's own.
    float viewSign = Det3(view.view) < 0 ? -1.0f : 1.0f;
    view.target = camera.targetTexture;
    // With all mask bits set, the layer test is skipped for each renderer.
    const bool everything = camera.cullingMask == ~0u;
    MeshRenderer::All().ForEach([&](MeshRenderer& r) {
        if (r.isVisible() && (everything || camera.Sees(r.gameObject().layer()))) AddRenderer(r, viewSign);
    });
    AddParticles(camera, viewSign);

    // Below any sum of non-negative radiance, so even a black directional light is taken when it
    // is the first. The strict comparison keeps the earlier of two equally strong lights.
    float bestDirectional = -1;
    Light::All().ForEach([&](Light& l) {
        if (!l.isActiveAndEnabled() || l.intensity <= 0) return;
        Color rad = l.radiance();
        if (l.type == LightType::Directional) {
            float strength = rad.r + rad.g + rad.b;
            if (strength > bestDirectional) {
                bestDirectional = strength;
                lights.hasDirectional = true;
                lights.direction = l.transform().forward().Normalized();
                lights.directionalRadiance = rad;
            }
        } else if (lights.pointCount < kMaxPointLights) {
            // Slots go to the first kMaxPointLights lights in visiting order, whatever their
            // distance or brightness; later ones are left out. Every type other than Directional
            // lands here.
            int i = lights.pointCount++;
            lights.pointPosition[i] = l.transform().position();
            lights.pointRadiance[i] = rad;
            lights.pointRange[i] = l.range;
        }
    });
    Batch();
}

// Tests the world-aligned box around the transformed mesh box, which is taken as centred on the
// model's origin. Absolute matrix entries give its size: half extents of 0.5 turned 45 degrees
// about y reach 0.707 * 0.5 + 0.707 * 0.5 = 0.707 along x.
bool RenderList::InView(const Matrix4x4& model, PrimitiveType mesh) const {
    const Vector3 half = MeshRenderer::LocalHalfExtents(mesh);
    float centre[3], extent[3];
    for (int row = 0; row < 3; ++row) {
        centre[row] = model(row, 3);
        extent[row] = std::abs(model(row, 0)) * half.x + std::abs(model(row, 1)) * half.y + std::abs(model(row, 2)) * half.z;
    }
    for (const float* p : planes_) {
        const float distance = p[0] * centre[0] + p[1] * centre[1] + p[2] * centre[2] + p[3];
        // How far the box stretches along the plane's normal. For the plane x + 1 >= 0 and an
        // extent of 0.5, a centre at x = -2 gives distance -1 < -0.5 and is out; one at -1.3 gives
        // -0.3 and stays.
        const float reach = std::abs(p[0]) * extent[0] + std::abs(p[1]) * extent[1] + std::abs(p[2]) * extent[2];
        if (distance < -reach) return false;
    }
    // A box beyond a corner of the view can pass every single plane and still not show. That costs
    // a spare instance, never a missing one.
    return true;
}

void RenderList::AddRenderer(const MeshRenderer& r, float viewSign) {
    const Matrix4x4& model = r.transform().localToWorldMatrix();
    if (!InView(model, r.mesh)) return;
    const Material& mat = r.effectiveMaterial();
    Pending p;
    std::memcpy(p.instance.model, model.Data(), sizeof p.instance.model);
    Color c = r.finalColor();
    Store(p.instance.color, c);
    Store(p.instance.emission, mat.emissionColor);
    // Must follow the Store above, which writes the emission colour's alpha into this same slot.
    p.instance.emission[3] = mat.shader == ShaderKind::Lit ? 1.0f : 0.0f;
    p.mesh = static_cast<std::uint8_t>(r.mesh);
    // Two mirrorings cancel: a mirrored model under a mirroring view comes out positive again.
    p.ccw = Det3(model) * viewSign > 0;
    // The queue outranks the sorting order as long as the latter stays well within 65536: queue
    // 3000 with order 5 gives 196608005. A queue of 32768 or more would overflow the int. Only the
    // transparent sort reads this.
    p.order = mat.renderQueue * 65536 + r.sortingOrder;
    if (r.transparent()) {
        Vector3 centre = model.MultiplyPoint3x4(Vector3::zero());
        // Depth along the view direction, not straight-line distance, so objects side by side on a
        // plane facing the camera sort as equal. Only the centre counts, however large the mesh.
        p.sortDistance = Vector3::Dot(centre - view.position, view.forward);
        transparent_.push_back(p);
    } else {
        Vector3 centre = model.MultiplyPoint3x4(Vector3::zero());
        p.sortDistance = Vector3::Dot(centre - view.position, view.forward);
        opaque_.push_back(p);
    }
}

// Particles are not tested against the view's planes, so a live system on a visible layer adds all
// of its particles.
void RenderList::AddParticles(const Camera& camera, float viewSign) {
    ParticleSystem::All().ForEach([&](ParticleSystem& ps) {
        const GameObject& go = ps.gameObject();
        if (!go.activeInHierarchy() || !go.scene() || !go.scene()->isLive() || ps.particleCount() == 0) return;
        if (!camera.Sees(go.layer())) return;
        for (const Particle& p : ps.particles()) {
            // Runs from 0 at birth to 1 at the end of the lifetime. At 0.5, a particle of size 2
            // with endSizeScale 0.5 is drawn at 2 * (1 - 0.5 * 0.5) = 1.5, and fadeOut halves its
            // alpha.
            float life = p.age / p.lifetime;
            float size = p.size * (1 + (ps.endSizeScale - 1) * life);
            Color c = p.color;
            if (ps.fadeOut) c.a *= 1 - life;
            Vector3 pos = ps.WorldPosition(p);
            if (ps.renderMode == ParticleRenderMode::Cube) {
                Pending q;
                Matrix4x4 m = Matrix4x4::TRS(pos, Quaternion::identity(), {size, size, size});
                std::memcpy(q.instance.model, m.Data(), sizeof q.instance.model);
                Store(q.instance.color, c);
                Store(q.instance.emission, Color::black());
                q.instance.emission[3] = 1;
                q.mesh = static_cast<std::uint8_t>(PrimitiveType::Box);
                // An unrotated cube of positive size cannot mirror, so the view's sign alone
                // decides.
                q.ccw = viewSign > 0;
                // Puts see-through cubes before transparent renderers with a positive order,
                // whatever their distance.
                q.order = 0;
                q.sortDistance = Vector3::Dot(pos - view.position, view.forward);
                (c.a < 1 ? transparent_ : opaque_).push_back(q);
            } else {
                ParticleInstance& out = particles.emplace_back();
                out.position[0] = pos.x;
                out.position[1] = pos.y;
                out.position[2] = pos.z;
                out.size = size;
                Store(out.color, c);
            }
        }
    });
}

void RenderList::Batch() {
    // Opaque: a counting sort by (mesh, winding) so each pair is one instanced draw.
    int counts[kMeshCount * 2] = {};
    // The key is mesh * 2 plus 1 for counter-clockwise; the loop below undoes it with k / 2 and k
    // % 2.
    for (const Pending& p : opaque_) ++counts[p.mesh * 2 + (p.ccw ? 1 : 0)];
    int starts[kMeshCount * 2];
    int total = 0;
    for (int k = 0; k < kMeshCount * 2; ++k) {
        // Running sums: counts of 2, 0, 3 give starts of 0, 2, 2 and a total of 5. Empty pairs get
        // no batch.
        starts[k] = total;
        if (counts[k] > 0) {
            DrawBatch b;
            b.mesh = static_cast<PrimitiveType>(k / 2);
            b.frontFaceCCW = (k % 2) == 1;
            b.first = total;
            b.count = counts[k];
            batches.push_back(b);
        }
        total += counts[k];
    }
    instances.resize(static_cast<std::size_t>(total) + transparent_.size());
    // Near to far within each batch: the depth test then turns away the pixels of what lies
    // behind before they are shaded, which a software rasteriser feels most.
    order_.resize(opaque_.size());
    // Sorting indices avoids moving whole Pending records, each with 24 floats of instance data.
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<std::uint32_t>(i);
    std::sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
        float da = opaque_[a].sortDistance, db = opaque_[b].sortDistance;
        // std::sort is not stable, so the index settles ties and equal depths keep their gathering
        // order.
        return da < db || (da == db && a < b);
    });
    for (std::uint32_t idx : order_) {
        const Pending& p = opaque_[idx];
        // The start moves on with each write. As indices arrive near to far overall, each batch's
        // range fills in that order too.
        instances[static_cast<std::size_t>(starts[p.mesh * 2 + (p.ccw ? 1 : 0)]++)] = p.instance;
    }

    // Transparent: by order, then far to near; consecutive runs of one mesh share a draw.
    order_.resize(transparent_.size());
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<std::uint32_t>(i);
    std::sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
        const Pending& pa = transparent_[a];
        const Pending& pb = transparent_[b];
        if (pa.order != pb.order) return pa.order < pb.order;
        return pa.sortDistance > pb.sortDistance;
    });
    int at = total;
    for (std::uint32_t idx : order_) {
        const Pending& p = transparent_[idx];
        instances[static_cast<std::size_t>(at)] = p.instance;
        DrawBatch* last = batches.empty() ? nullptr : &batches.back();
        // Only the latest batch may grow, because joining an earlier one would break the
        // back-to-front order. Meshes A, A, B, A with one winding become draws of 2, 1 and 1. The
        // transparent check keeps the last opaque batch from being extended.
        if (last && last->transparent && last->mesh == static_cast<PrimitiveType>(p.mesh) && last->frontFaceCCW == p.ccw) {
            ++last->count;
        } else {
            DrawBatch b;
            b.mesh = static_cast<PrimitiveType>(p.mesh);
            b.frontFaceCCW = p.ccw;
            b.transparent = true;
            b.first = at;
            b.count = 1;
            batches.push_back(b);
        }
        ++at;
    }
}

}  // namespace zorvik
