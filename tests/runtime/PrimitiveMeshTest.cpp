// The built-in meshes as the GPU receives them: closed solids whose triangles face
// outwards, inside the box the renderer's bounds assume.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/math/Vector.h"
#include "platform/render/PrimitiveMesh.h"

using namespace zorvik;

namespace {

// The index is not checked here; the test asserts that it lies within the vertices before calling.
Vector3 At(const MeshData& m, std::uint16_t i) {
    const float* p = m.vertices[i].position;
    return {p[0], p[1], p[2]};
}
Vector3 NormalAt(const MeshData& m, std::uint16_t i) {
    const float* n = m.vertices[i].normal;
    return {n[0], n[1], n[2]};
}

}  // namespace

TEST(PrimitiveMesh, EverySolidFacesOutwardsInsideItsBounds) {
    struct Case {
        PrimitiveType type;
        const char* name;
        // Half the extent on each axis, measured from the origin. The cylinder's 1.0 in y makes it
        // twice as tall as it is wide.
        Vector3 half;     // what MeshRenderer::bounds assumes
        bool flatFaces;   // every vertex normal is its triangle's normal
    };
    const Case cases[] = {
        {PrimitiveType::Box, "Box", {0.5f, 0.5f, 0.5f}, true},
        {PrimitiveType::Sphere, "Sphere", {0.5f, 0.5f, 0.5f}, false},
        {PrimitiveType::Cylinder, "Cylinder", {0.5f, 1.0f, 0.5f}, false},
        {PrimitiveType::Cone, "Cone", {0.5f, 0.5f, 0.5f}, false},
        {PrimitiveType::Pyramid, "Pyramid", {0.5f, 0.5f, 0.5f}, true},
        {PrimitiveType::Octahedron, "Octahedron", {0.5f, 0.5f, 0.5f}, true},
        {PrimitiveType::Icosahedron, "Icosahedron", {0.5f, 0.5f, 0.5f}, true},
    };
    for (const Case& c : cases) {
        MeshData m = BuildPrimitiveMesh(c.type);
        // Without triangles the loop below would pass without checking anything.
        ASSERT_FALSE(m.indices.empty()) << c.name;
        // The loop reads three indices at a time, so a leftover one or two would take it past the
        // end.
        ASSERT_EQ(m.indices.size() % 3, 0u) << c.name;
        float area = 0;
        for (std::size_t t = 0; t < m.indices.size(); t += 3) {
            std::uint16_t ia = m.indices[t], ib = m.indices[t + 1], ic = m.indices[t + 2];
            // Comes before the positions are fetched, since an index out of range would read
            // outside the vertex array.
            ASSERT_LT(std::max({ia, ib, ic}), m.vertices.size()) << c.name;
            Vector3 a = At(m, ia), b = At(m, ib), ci = At(m, ic);
            Vector3 cross = Vector3::Cross(b - a, ci - a);
            // The cross product's length is the area of the parallelogram on two edges, so half of
            // it is the triangle's. A box of side 1 adds up to 6.
            area += cross.Magnitude() / 2;
            // All these solids are convex around the origin: a triangle facing out has
            // its right-handed normal pointing away from the centre.
            Vector3 centre = (a + b + ci) * (1.0f / 3.0f);
            // A triangle squashed to a line or a point has a zero cross product and fails here as
            // well.
            EXPECT_GT(Vector3::Dot(cross, centre), 0) << c.name << " triangle " << t / 3 << " faces inwards";
            if (c.flatFaces) {
                // The length is divided out so that the dot product is the cosine of the angle
                // between the normals. Above 0.999 means within about 2.6 degrees.
                Vector3 n = cross.Normalized();
                for (std::uint16_t i : {ia, ib, ic})
                    EXPECT_GT(Vector3::Dot(NormalAt(m, i), n), 0.999f) << c.name << ": a facet is smoothed";
            }
        }
        // The bounds below are upper limits only, so a mesh shrunk almost to nothing would pass
        // them; the area catches that.
        EXPECT_GT(area, 0.5f) << c.name << " has almost no surface";
        // Goes over the vertices and not the indices, so one that no triangle uses is checked too.
        for (const MeshVertex& v : m.vertices) {
            EXPECT_NEAR(Vector3(v.normal[0], v.normal[1], v.normal[2]).Magnitude(), 1, 1e-4f) << c.name;
            // The small allowance is for rounding in computed positions that should lie exactly on
            // the boundary.
            EXPECT_LE(std::abs(v.position[0]), c.half.x + 1e-5f) << c.name;
            EXPECT_LE(std::abs(v.position[1]), c.half.y + 1e-5f) << c.name;
            EXPECT_LE(std::abs(v.position[2]), c.half.z + 1e-5f) << c.name;
        }
    }
}
