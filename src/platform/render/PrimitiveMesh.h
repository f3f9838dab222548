#pragma once
// Vertex data of the built-in primitive meshes. Triangles wind so that the
// right-handed cross product (b - a) x (c - a) points out of the surface.

#include <cstdint>
#include <vector>

#include "platform/render/MeshRenderer.h"

namespace zorvik {

struct MeshVertex {
    float position[3];
    float normal[3];
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;
};

MeshData BuildPrimitiveMesh(PrimitiveType type);

}  // namespace zorvik
