#pragma once
// MeshRenderer: draws one of the built-in primitive meshes with a material.
// The shared material may be used by many renderers; `color` tints this
// renderer alone (white leaves the material's colour as it is), so many
// objects can share a material and still differ in colour.

#include "platform/core/Component.h"
#include "platform/math/Geometry.h"
#include "platform/render/ComponentRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/ResetOnCopy.h"

namespace zorvik {

// Sizes follow the usual engine primitives: a unit cube, a sphere of diameter 1,
// a cylinder of diameter 1 and height 2, a cone of base diameter 1 and height 1
// (apex up), and a 1x1 quad in the xy plane facing -z. The low-poly solids that
// follow are flat-shaded, so their facets read at a glance, and fit the unit cube:
// a four-sided pyramid (base 1x1 at y -0.5, apex at y 0.5), an octahedron with its
// points at +-0.5 on each axis, and an icosahedron of diameter 1.
enum class PrimitiveType { Box, Sphere, Cylinder, Cone, Quad, Pyramid, Octahedron, Icosahedron, Count };

class MeshRenderer final : public Component {
    ZV_COMPONENT(MeshRenderer)
public:
    PrimitiveType mesh = PrimitiveType::Box;
    Color color = Color::white();
    int sortingOrder = 0;   // among transparent renderers, lower draws first

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value) { enabled_ = value; }

    // The material shared with other renderers (never null once set up).
    const MaterialRef& sharedMaterial() const { return material_; }
    void SetSharedMaterial(MaterialRef m) { material_ = std::move(m); ownsMaterial_ = false; }
    // This renderer's own material: the first call copies the shared one, so
    // changes affect this renderer only.
    Material& material();
    // The material drawn with: the shared one, or the engine's default white.
    const Material& effectiveMaterial() const;

    // Enabled, on an active object of a live scene, with a material.
    bool isVisible() const;
    // World-space box around the mesh.
    Bounds bounds() const;
    // Half the size of a mesh's own box, before any transform.
    static Vector3 LocalHalfExtents(PrimitiveType mesh);
    Color finalColor() const;
    bool transparent() const;

    static ComponentRegistry<MeshRenderer>& All();

protected:
    void OnAttached() override { All().Add(*this); }
    void OnDetached() override { All().Remove(*this); }

private:
    MaterialRef material_;
    ResetOnCopy<bool> ownsMaterial_;   // a copy shares the material until it asks for its own
    bool enabled_ = true;
};

}  // namespace zorvik
