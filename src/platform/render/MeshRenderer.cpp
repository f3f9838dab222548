/*
 * Works out a renderer's visibility, colour, transparency and world box from its mesh, its
 * material and its object's transform. The const queries read the material through
 * effectiveMaterial(), so a renderer without one still gets an answer, while material() swaps in a
 * private copy on its first call.
 */
#include "platform/render/MeshRenderer.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace zorvik {

namespace {
// By reference: renderers without a material ask for it several times a frame, and a
// copy of the shared pointer costs two atomic counts each time.
const MaterialRef& DefaultMaterial() {
    static const MaterialRef m = Material::Create(Color::white(), ShaderKind::Lit, "Default");
    return m;
}
}  // namespace

ComponentRegistry<MeshRenderer>& MeshRenderer::All() {
    static ComponentRegistry<MeshRenderer> all;
    return all;
}

Material& MeshRenderer::material() {
    if (!ownsMaterial_) {
        // Even the default is copied, since an edit to it would show on each renderer that has no
        // material.
        material_ = (material_ ? material_ : DefaultMaterial())->Copy();
        ownsMaterial_ = true;
    }
    return *material_;
}

bool MeshRenderer::isVisible() const {
    const GameObject& go = gameObject();
    return enabled_ && go.scene() && go.scene()->isLive() && go.activeInHierarchy();
}

const Material& MeshRenderer::effectiveMaterial() const { return material_ ? *material_ : *DefaultMaterial(); }

Color MeshRenderer::finalColor() const {
    const Material& m = effectiveMaterial();
    return m.color * color;
}

bool MeshRenderer::transparent() const {
    const Material& m = effectiveMaterial();
    return m.transparent || finalColor().a < 1.0f;
}

Vector3 MeshRenderer::LocalHalfExtents(PrimitiveType mesh) {
    if (mesh == PrimitiveType::Cylinder) return {0.5f, 1.0f, 0.5f};
    if (mesh == PrimitiveType::Quad) return {0.5f, 0.5f, 0.0f};
    return {0.5f, 0.5f, 0.5f};
}

Bounds MeshRenderer::bounds() const {
    const Vector3 half = LocalHalfExtents(mesh);
    const Matrix4x4& m = transform().localToWorldMatrix();
    Vector3 c = m.MultiplyPoint3x4(Vector3::zero());
    Vector3 e;
    // Absolute values add up each axis's reach whatever its sign. A unit cube turned 45 degrees
    // about y gets 0.707 * 0.5 + 0.707 * 0.5 = 0.707 along x, so the box is 1.414 wide.
    for (int row = 0; row < 3; ++row)
        e[row] = std::abs(m(row, 0)) * half.x + std::abs(m(row, 1)) * half.y + std::abs(m(row, 2)) * half.z;
    return Bounds(c, e * 2.0f);
}

}  // namespace zorvik
