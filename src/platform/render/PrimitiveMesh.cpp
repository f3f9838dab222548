/*
 * Builds the vertices and triangle indices of each primitive around the origin. The shape builders
 * place corners with AddVertex() and hand AddTriangle() a rough outward direction, which settles
 * the winding, so they may list corners either way round. Vertices are shared where the surface
 * should shade smoothly, as on the sphere, and repeated where an edge should look sharp. Sizes
 * here have to agree with MeshRenderer::LocalHalfExtents(), which gives the boxes for the same
 * meshes.
 */
#include "platform/render/PrimitiveMesh.h"

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/math/Vector.h"

namespace zorvik {

namespace {

constexpr int kSegments = 24;

// Indices are 16 bits wide, which limits a mesh to 65536 vertices; the sphere, the largest here,
// has 13 * 25 = 325.
std::uint16_t AddVertex(MeshData& m, Vector3 p, Vector3 n) {
    m.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}});
    return static_cast<std::uint16_t>(m.vertices.size() - 1);
}

// Adds a triangle, turning it round if its winding disagrees with `outward`.
void AddTriangle(MeshData& m, std::uint16_t a, std::uint16_t b, std::uint16_t c, Vector3 outward) {
    auto P = [&](std::uint16_t i) {
        const float* p = m.vertices[i].position;
        return Vector3{p[0], p[1], p[2]};
    };
    Vector3 n = Vector3::Cross(P(b) - P(a), P(c) - P(a));
    // Swapping two corners flips the cross product, so in each stored triangle (b - a) x (c - a)
    // points outwards. `outward` need not be exact, only on the right side of the face.
    if (Vector3::Dot(n, outward) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// `u` and `v` are half edges, so the face measures 2u by 2v. The corners go round in order, which
// makes a-c the diagonal both triangles share.
void AddQuadFace(MeshData& m, Vector3 centre, Vector3 u, Vector3 v, Vector3 n) {
    std::uint16_t a = AddVertex(m, centre - u - v, n);
    std::uint16_t b = AddVertex(m, centre + u - v, n);
    std::uint16_t c = AddVertex(m, centre + u + v, n);
    std::uint16_t d = AddVertex(m, centre - u + v, n);
    AddTriangle(m, a, b, c, n);
    AddTriangle(m, a, c, d, n);
}

MeshData Box() {
    MeshData m;
    const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i)
        for (float s : {1.0f, -1.0f}) {
            // For i = 0 the normal is x and the face spans y and z. Each of the six faces has four
            // vertices of its own, 24 in all, so normals are not shared across the cube's edges.
            Vector3 n = axes[i] * s;
            AddQuadFace(m, n * 0.5f, axes[(i + 1) % 3] * 0.5f, axes[(i + 2) % 3] * 0.5f, n);
        }
    return m;
}

MeshData Sphere() {
    MeshData m;
    const int rings = kSegments / 2;
    for (int r = 0; r <= rings; ++r) {
        float phi = Mathf::PI * static_cast<float>(r) / rings;
        // One column more than there are segments: the last repeats the first one's positions, and
        // the index sums below need no wrap-around.
        for (int s = 0; s <= kSegments; ++s) {
            float theta = 2 * Mathf::PI * static_cast<float>(s) / kSegments;
            Vector3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            AddVertex(m, n * 0.5f, n);
        }
    }
    // Must match the order of the loops above: a ring holds 25 vertices, so at(1, 0) is 25.
    auto at = [&](int r, int s) { return static_cast<std::uint16_t>(r * (kSegments + 1) + s); };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < kSegments; ++s) {
            std::uint16_t a = at(r, s), b = at(r + 1, s), c = at(r + 1, s + 1), d = at(r, s + 1);
            const float* pa = m.vertices[at(r, s)].normal;
            const float* pc = m.vertices[at(r + 1, s + 1)].normal;
            // The normals of two opposite corners add up to a direction out through the middle of
            // the patch.
            Vector3 out{pa[0] + pc[0], pa[1] + pc[1], pa[2] + pc[2]};
            // At the poles a patch narrows to a triangle: a and d coincide on the first ring, b
            // and c on the last, so the half with no area is left out.
            if (r != 0) AddTriangle(m, a, b, d, out);
            if (r != rings - 1) AddTriangle(m, b, c, d, out);
        }
    return m;
}

// A side wall from radius r0 at y0 to radius r1 at y1, with caps where asked.
MeshData Revolved(float r0, float y0, float r1, float y1, bool bottomCap, bool topCap) {
    MeshData m;
    // The side's profile runs along (r1 - r0, y1 - y0), and (1, slope) is at right angles to it.
    // The cone gives (0.5 - 0) / (0.5 + 0.5) = 0.5, the cylinder 0. y0 and y1 must differ.
    float slope = (r0 - r1) / (y1 - y0);   // normal tilt of a cone's side
    for (int s = 0; s < kSegments; ++s) {
        float t0 = 2 * Mathf::PI * static_cast<float>(s) / kSegments;
        float t1 = 2 * Mathf::PI * static_cast<float>(s + 1) / kSegments;
        Vector3 d0{std::cos(t0), 0, std::sin(t0)}, d1{std::cos(t1), 0, std::sin(t1)};
        Vector3 n0 = Vector3{d0.x, slope, d0.z}.Normalized(), n1 = Vector3{d1.x, slope, d1.z}.Normalized();
        std::uint16_t a = AddVertex(m, d0 * r0 + Vector3{0, y0, 0}, n0);
        std::uint16_t b = AddVertex(m, d1 * r0 + Vector3{0, y0, 0}, n1);
        std::uint16_t c = AddVertex(m, d1 * r1 + Vector3{0, y1, 0}, n1);
        std::uint16_t d = AddVertex(m, d0 * r1 + Vector3{0, y1, 0}, n0);
        Vector3 out = (d0 + d1) * 0.5f;
        AddTriangle(m, a, b, c, out);
        // With a top radius of 0, c and d meet at the apex and this triangle would have no area.
        if (r1 > 0) AddTriangle(m, a, c, d, out);
    }
    auto cap = [&](float r, float y, Vector3 n) {
        // A cap adds its own rim vertices, since its normals point along y while the wall's at the
        // same places point sideways.
        std::uint16_t centre = AddVertex(m, {0, y, 0}, n);
        for (int s = 0; s < kSegments; ++s) {
            float t0 = 2 * Mathf::PI * static_cast<float>(s) / kSegments;
            float t1 = 2 * Mathf::PI * static_cast<float>(s + 1) / kSegments;
            std::uint16_t a = AddVertex(m, {std::cos(t0) * r, y, std::sin(t0) * r}, n);
            std::uint16_t b = AddVertex(m, {std::cos(t1) * r, y, std::sin(t1) * r}, n);
            AddTriangle(m, centre, a, b, n);
        }
    };
    if (bottomCap) cap(r0, y0, {0, -1, 0});
    if (topCap) cap(r1, y1, {0, 1, 0});
    return m;
}

// One flat-shaded triangle: its own three vertices carry the face's normal.
void AddFacet(MeshData& m, Vector3 a, Vector3 b, Vector3 c, Vector3 outward) {
    Vector3 n = Vector3::Cross(b - a, c - a).Normalized();
    if (Vector3::Dot(n, outward) < 0) n = n * -1.0f;
    // C++ does not fix the order in which these three vertices are added, but each index still
    // goes with its own corner.
    AddTriangle(m, AddVertex(m, a, n), AddVertex(m, b, n), AddVertex(m, c, n), outward);
}

// A solid around the origin from its corners and triangles, every face flat.
MeshData Faceted(const Vector3* corners, const int (*faces)[3], int faceCount) {
    MeshData m;
    for (int f = 0; f < faceCount; ++f) {
        Vector3 a = corners[faces[f][0]], b = corners[faces[f][1]], c = corners[faces[f][2]];
        // Convex and centred on the origin: the face's centre points outwards.
        AddFacet(m, a, b, c, (a + b + c) * (1.0f / 3.0f));
    }
    return m;
}

MeshData Pyramid() {
    MeshData m;
    const Vector3 apex{0, 0.5f, 0};
    const Vector3 base[4] = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f}};
    for (int i = 0; i < 4; ++i) {
        Vector3 a = base[i], b = base[(i + 1) % 4];
        Vector3 mid = (a + b) * 0.5f;
        // This is the side's true direction: for i = 0 it is (0, 0.25, -0.5), at right angles to
        // the slope, which rises 1 while going in 0.5.
        AddFacet(m, a, b, apex, Vector3{mid.x, 0.25f, mid.z});
    }
    AddQuadFace(m, {0, -0.5f, 0}, {0.5f, 0, 0}, {0, 0, 0.5f}, {0, -1, 0});
    return m;
}

MeshData Octahedron() {
    const Vector3 corners[6] = {{0.5f, 0, 0}, {-0.5f, 0, 0}, {0, 0.5f, 0}, {0, -0.5f, 0}, {0, 0, 0.5f}, {0, 0, -0.5f}};
    // Each face takes one corner from each axis, one face per octant: the first four meet at the
    // top corner, the last four at the bottom one.
    const int faces[8][3] = {{0, 2, 4}, {4, 2, 1}, {1, 2, 5}, {5, 2, 0}, {0, 4, 3}, {4, 1, 3}, {1, 5, 3}, {5, 0, 3}};
    return Faceted(corners, faces, 8);
}

MeshData Icosahedron() {
    // The twelve corners are the cyclic permutations of (0, +-1, +-phi), scaled to radius 0.5.
    const float phi = (1 + std::sqrt(5.0f)) / 2;
    // (0, 1, phi) has length 1.902, so k is about 0.263 and b about 0.425, which puts each corner
    // 0.5 from the centre.
    const float k = 0.5f / std::sqrt(1 + phi * phi);
    const float a = k, b = k * phi;
    const Vector3 corners[12] = {{-a, b, 0}, {a, b, 0},  {-a, -b, 0}, {a, -b, 0}, {0, -a, b}, {0, a, b},
                                 {0, -a, -b}, {0, a, -b}, {b, 0, -a},  {b, 0, a},  {-b, 0, -a}, {-b, 0, a}};
    const int faces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                              {11, 10, 2}, {10, 7, 6}, {7, 1, 8},   {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                              {3, 8, 9},  {4, 9, 5},  {2, 4, 11},  {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    return Faceted(corners, faces, 20);
}

MeshData Quad() {
    MeshData m;
    // A single face towards -z, with no second one for the back.
    AddQuadFace(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
    return m;
}

}  // namespace

MeshData BuildPrimitiveMesh(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Box: return Box();
        case PrimitiveType::Sphere: return Sphere();
        case PrimitiveType::Cylinder: return Revolved(0.5f, -1, 0.5f, 1, true, true);
        // The top radius of 0 makes the apex, which needs no cap.
        case PrimitiveType::Cone: return Revolved(0.5f, -0.5f, 0, 0.5f, true, false);
        case PrimitiveType::Quad: return Quad();
        case PrimitiveType::Pyramid: return Pyramid();
        case PrimitiveType::Octahedron: return Octahedron();
        case PrimitiveType::Icosahedron: return Icosahedron();
        case PrimitiveType::Count: break;
    }
    // Count, or a value outside the enum, gives an empty mesh.
    return {};
}

}  // namespace zorvik
