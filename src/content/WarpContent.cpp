// The warp item: a glowing portal pad. A dark rim holds a spinning swirl of violet
// and cyan pieces around a bright core, with sparks rising from it, so it reads
// apart from every other item at a glance.

#include <cmath>

#include "content/GameContent.h"
#include "content/TemplateBlocks.h"
#include "foundation/Rotate.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "player/WarpController.h"

namespace zorvik {
namespace {

const Color kRim = Color::Hex(0x3B1A70), kViolet = Color::Hex(0x9B4DFF), kCyan = Color::Hex(0x3EE8FF),
            kCore = Color::Hex(0xE9DDFF);

GameObject& Glowing(GameObject& go, Color glow) {
    go.GetComponent<MeshRenderer>()->material().emissionColor = glow;
    return go;
}

void AddSparks(Transform& parent) {
    GameObject& go = World::Current().CreateTemplate("Sparks");
    go.transform().SetParent(&parent, false);
    go.transform().SetLocalPosition({0, 0.06f, 0});
    go.transform().SetLocalEulerAngles({-90, 0, 0});  // cones emit along +z: turned upwards
    auto& p = go.AddComponent<ParticleSystem>();
    p.loop = true;
    p.playOnAwake = true;
    p.duration = 1;
    p.rateOverTime = 9;
    p.startLifetime = {0.6f, 0.9f};
    p.startSpeed = {0.5f, 0.9f};
    p.startSize = 0.06f;
    p.startColor = kCyan;
    p.startColor2 = kViolet;
    p.shape = ParticleShape::Cone;
    p.shapeRadius = 0.22f;
    p.shapeAngle = 8;
    p.endSizeScale = 0.2f;
    p.maxParticles = 12;
    p.renderMode = ParticleRenderMode::Cube;
}

}  // namespace

void GameContent::BuildWarpItem() {
    GameObject& root = World::Current().CreateTemplate(kItemWarp);
    auto& item = root.AddComponent<WarpController>();
    item.yOffset = 0.02f;
    // Deep along the row: the flight reaches it a few physics steps before the landing
    // check, so the touch is always heard first.
    auto& trigger = root.AddComponent<BoxCollider>();
    trigger.SetIsTrigger(true);
    trigger.SetCenter({0, 0.35f, 0});
    trigger.SetSize({0.8f, 0.7f, 1.1f});
    Transform& t = root.transform();
    TemplateBlock(t, "Rim", {0, 0.025f, 0}, {0.86f, 0.05f, 0.86f}, kRim, PrimitiveType::Cylinder);
    Glowing(TemplateBlock(t, "Core", {0, 0.055f, 0}, {0.38f, 0.02f, 0.38f}, kCore, PrimitiveType::Cylinder),
            Color(0.7f, 0.6f, 1.0f));

    // The swirl: two arms of pieces winding inwards, spinning about the upright.
    GameObject& swirl = World::Current().CreateTemplate("Swirl");
    swirl.transform().SetParent(&t, false);
    auto& spin = swirl.AddComponent<Rotate>();
    spin.direction = {0, 1, 0};
    spin.rotateSpeed = 200;
    constexpr int kArms = 2, kPieces = 7;
    for (int arm = 0; arm < kArms; ++arm)
        for (int i = 0; i < kPieces; ++i) {
            float f = static_cast<float>(i) / (kPieces - 1);
            float angle = 360.0f * static_cast<float>(arm) / kArms + 150.0f * f;
            float radius = 0.38f - 0.22f * f;
            float rad = angle * Mathf::Deg2Rad;
            Vector3 at{radius * std::cos(rad), 0.08f + 0.03f * f, radius * std::sin(rad)};
            float size = 0.12f - 0.05f * f;
            Color c = (i % 2) ? kCyan : kViolet;
            GameObject& piece = TemplateBlock(swirl.transform(), "Piece" + std::to_string(arm * kPieces + i), at,
                                              {size, 0.04f, size * 0.6f}, c);
            piece.transform().SetLocalEulerAngles({0, -angle, 0});
            Glowing(piece, c * 0.8f);
        }
    AddSparks(t);
}

}  // namespace zorvik
