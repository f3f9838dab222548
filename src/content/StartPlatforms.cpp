#include "content/StartPlatforms.h"

#include <cmath>

#include "content/TemplateBlocks.h"
#include "platform/render/MeshRenderer.h"

namespace zorvik {

namespace {

constexpr float kWidth = 2.4f;  // the landing box's top, x by z
constexpr float kDepth = 2.0f;

GameObject& Piece(Transform& parent, std::string name, Vector3 position, Vector3 size, Color color,
                  PrimitiveType mesh = PrimitiveType::Box, Vector3 euler = {}) {
    GameObject& go = SceneBlock(parent, std::move(name), position, size, color, mesh);
    go.transform().SetLocalEulerAngles(euler);
    return go;
}

// The top every look lands on: a board the size of the landing box, `thickness` deep.
void Top(Transform& root, Color color, float thickness = 0.3f) {
    Piece(root, "Top", {0, -thickness / 2, 0}, {kWidth, thickness, kDepth}, color);
}

// The glass maps: a clean slab on a square pillar.
void Slab(Transform& root, const StartPlatformLook& look) {
    Top(root, look.top);
    Piece(root, "Base", {0, -0.6f, 0}, {2.04f, 0.6f, 1.7f}, look.side);
}

// A boulder under a cut face: stacked blocks, each narrower and turned a little.
void Rock(Transform& root, const StartPlatformLook& look) {
    Top(root, look.top, 0.25f);
    Piece(root, "Boulder", {0, -0.55f, 0}, {2.2f, 0.6f, 1.85f}, look.side, PrimitiveType::Box, {0, 8, 0});
    Piece(root, "Boulder", {0.1f, -1.05f, -0.05f}, {1.7f, 0.5f, 1.45f}, look.side, PrimitiveType::Box, {0, -12, 0});
    Piece(root, "Chip", {-0.2f, -1.45f, 0.1f}, {1.1f, 0.9f, 1.0f}, look.side, PrimitiveType::Icosahedron);
}

// A sand mound the board lies on.
void Dune(Transform& root, const StartPlatformLook& look) {
    Top(root, look.top, 0.2f);
    Piece(root, "Mound", {0, -0.55f, 0}, {2.8f, 0.9f, 2.3f}, look.side, PrimitiveType::Sphere);
    Piece(root, "Ripple", {0.5f, -0.95f, 0.3f}, {1.6f, 0.5f, 1.3f}, look.side, PrimitiveType::Sphere);
}

// A floe with icicles hanging from the front rim of its top, the edge the camera
// sees: in the side's deeper blue and long enough to show below the floe against
// the pale snow sky. Under the top, or in the top's own pale colour, they would not
// read at all.
void Ice(Transform& root, const StartPlatformLook& look) {
    constexpr float kThickness = 0.35f;
    Top(root, look.top, kThickness);
    Piece(root, "Floe", {0, -0.55f, 0}, {2.2f, 0.4f, 1.8f}, Color::Lerp(look.side, look.top, 0.35f));
    struct Icicle {
        float x, length, width;
    };
    constexpr Icicle icicles[] = {{-0.95f, 1.3f, 0.3f}, {-0.5f, 0.8f, 0.22f}, {-0.1f, 1.6f, 0.34f},
                                  {0.35f, 1.0f, 0.26f},  {0.8f, 1.4f, 0.32f}};
    constexpr float kFront = -kDepth / 2 + 0.12f;
    for (const Icicle& i : icicles)
        Piece(root, "Icicle", {i.x, -kThickness - i.length / 2, kFront}, {i.width, i.length, i.width}, look.side,
              PrimitiveType::Cone, {180, 0, 0});
}

// A wooden crate with corner posts and a cross brace on its front.
void Crate(Transform& root, const StartPlatformLook& look) {
    Top(root, look.top, 0.2f);
    Piece(root, "Box", {0, -0.7f, 0}, {2.1f, 1.0f, 1.7f}, look.side);
    for (float x : {-1.0f, 1.0f})
        for (float z : {-0.8f, 0.8f}) Piece(root, "Post", {x, -0.7f, z}, {0.18f, 1.0f, 0.18f}, look.top);
    const float angle = std::atan2(1.0f, 2.1f) * 180.0f / 3.14159265f;
    for (float sign : {-1.0f, 1.0f})
        Piece(root, "Brace", {0, -0.7f, -0.86f}, {2.2f, 0.14f, 0.06f}, look.top, PrimitiveType::Box, {0, 0, sign * angle});
}

// A lattice: a thin deck on a grid of posts and beams.
void Grid(Transform& root, const StartPlatformLook& look) {
    Top(root, look.top, 0.15f);
    for (float x : {-0.9f, 0.0f, 0.9f})
        Piece(root, "Beam", {x, -0.25f, 0}, {0.12f, 0.2f, kDepth - 0.2f}, look.side);
    for (float z : {-0.7f, 0.7f}) Piece(root, "Beam", {0, -0.25f, z}, {kWidth - 0.3f, 0.2f, 0.12f}, look.side);
    for (float x : {-0.9f, 0.9f})
        for (float z : {-0.7f, 0.7f})
            Piece(root, "Post", {x, -1.0f, z}, {0.08f, 0.65f, 0.08f}, look.side, PrimitiveType::Cylinder);
}

}  // namespace

GameObject& BuildStartPlatform(const StartPlatformLook& look, Transform& parent) {
    GameObject& root = GameObject::Create(look.object, &parent);
    Transform& t = root.transform();
    if (look.shape == "Rock") Rock(t, look);
    else if (look.shape == "Dune") Dune(t, look);
    else if (look.shape == "Ice") Ice(t, look);
    else if (look.shape == "Crate") Crate(t, look);
    else if (look.shape == "Grid") Grid(t, look);
    else Slab(t, look);
    return root;
}

}  // namespace zorvik
