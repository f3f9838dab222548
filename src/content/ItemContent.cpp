// The item and decoration templates, low-poly shapes that share the engine's few
// meshes. Three families read apart at a glance, from above and at phone size:
//   hazards (trap spikes, flames, red and orange crystals) are sharp and glow hot;
//   pick-ups (coins, the big coin's gem, shield, magnet) are round or bright and float;
//   scenery (plants, rocks, crates, the maps' own props) is matte, blunt and earthy.

#include <array>
#include <cmath>

#include "content/GameContent.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "content/TemplateBlocks.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "player/MagnetController.h"
#include "player/TrapController.h"
#include "world/Deco.h"
#include "world/ItemController.h"

namespace zorvik {
namespace {

BoxCollider& Trigger(GameObject& go, Vector3 center, Vector3 size) {
    auto& box = go.AddComponent<BoxCollider>();
    box.SetIsTrigger(true);
    box.SetCenter(center);
    box.SetSize(size);
    return box;
}

// A block of a template, turned and glowing where asked. Pieces of one mesh share
// it however many decorations are drawn: the renderer batches by mesh.
GameObject& Piece(Transform& parent, std::string name, PrimitiveType mesh, Vector3 position, Vector3 size, Color color,
                  Vector3 euler = {}, Color glow = Color::black()) {
    GameObject& go = TemplateBlock(parent, std::move(name), position, size, color, mesh);
    if (euler.x != 0 || euler.y != 0 || euler.z != 0) go.transform().SetLocalEulerAngles(euler);
    if (glow.r > 0 || glow.g > 0 || glow.b > 0) go.GetComponent<MeshRenderer>()->material().emissionColor = glow;
    return go;
}
using P = PrimitiveType;

// A one-shot burst of a few cubes in the given colours.
GameObject& Burst(std::string name, Color a, Color b) {
    GameObject& go = World::Current().CreateTemplate(std::move(name));
    auto& p = go.AddComponent<ParticleSystem>();
    p.loop = false;
    p.playOnAwake = false;
    p.duration = 0.5f;
    p.rateOverTime = 0;
    p.bursts.push_back({0.0f, 14});
    p.startLifetime = 0.5f;
    p.startSpeed = 3;
    p.startSize = 0.12f;
    p.startColor = a;
    p.startColor2 = b;
    p.gravityModifier = 0.6f;
    p.shape = ParticleShape::Hemisphere;
    p.shapeRadius = 0.2f;
    p.endSizeScale = 0.3f;
    p.maxParticles = 16;
    return go;
}

// Spikes down at 0.6 s (collider off), up again at 1.4 s, over a 2 s loop.
std::shared_ptr<const AnimatorController> TrapAnimator() {
    static std::shared_ptr<const AnimatorController> controller = [] {
        auto clip = std::make_shared<AnimationClip>("TrapMove", 2.0f, true);
        clip->AddKey("Spikes", AnimProperty::LocalPosition, 0.0f, {0, 0, 0})
            .AddKey("Spikes", AnimProperty::LocalPosition, 0.5f, {0, 0, 0})
            .AddKey("Spikes", AnimProperty::LocalPosition, 0.7f, {0, -0.3f, 0})
            .AddKey("Spikes", AnimProperty::LocalPosition, 1.3f, {0, -0.3f, 0})
            .AddKey("Spikes", AnimProperty::LocalPosition, 1.5f, {0, 0, 0})
            .AddEvent(0.6f, "OnDownTrap")
            .AddEvent(1.4f, "OnUpTrap");
        auto c = std::make_shared<AnimatorController>();
        c->AddState("TrapMove", clip);
        return c;
    }();
    return controller;
}

const Color kGold = Color::Hex(0xF7C531), kGoldDark = Color::Hex(0xC98E12), kShield = Color::Hex(0x3FA7F5),
            kShieldRim = Color::Hex(0xE8F4FF), kMagnet = Color::Hex(0xE23B3B), kSteel = Color::Hex(0xC9CED6),
            kTrapBase = Color::Hex(0x3A3A40), kSpike = Color::Hex(0xB8BEC8), kWarning = Color::Hex(0xD8281E),
            kGem = Color::Hex(0x5CF2E0);
// Pick-ups glow softly in their own colour; hazards glow hot red and orange.
const Color kGoldGlow = Color(0.35f, 0.24f, 0.02f), kGemGlow = Color(0.1f, 0.55f, 0.5f),
            kWarningGlow = Color(0.55f, 0.04f, 0.02f);

template <class T>
T& ItemRoot(GameObject& root, ItemType type, float yOffset, GameObject& burst) {
    auto& item = root.AddComponent<T>();
    item.type = type;
    item.yOffset = yOffset;
    item.crachParticle = burst;
    return item;
}

void BuildCoin(const std::string& name, ItemType type, float scale, GameObject& burst) {
    GameObject& root = World::Current().CreateTemplate(name);
    ItemRoot<GoldController>(root, type, 0.35f, burst);
    Trigger(root, {0, 0.1f, 0}, {0.5f * scale, 0.6f * scale, 0.6f});
    // "mesh" is leaned per view direction when placed: a standing disc.
    GameObject& mesh = World::Current().CreateTemplate("mesh");
    mesh.transform().SetParent(&root.transform(), false);
    Transform& m = mesh.transform();
    // A round face with a raised rim and a stamped centre; a warm glow lifts it off any plane.
    Piece(m, "Face", P::Cylinder, {0, 0, 0}, {0.42f * scale, 0.04f, 0.42f * scale}, kGold, {}, kGoldGlow);
    Piece(m, "Centre", P::Cylinder, {0, 0.02f, 0}, {0.24f * scale, 0.03f, 0.24f * scale}, kGoldDark);
    if (type == ItemType::BigCoin) {
        // The big coin carries a cut gem on each face: worth ten.
        Piece(m, "Rim", P::Cylinder, {0, -0.045f, 0}, {0.5f * scale, 0.02f, 0.5f * scale}, kGoldDark);
        Piece(m, "Gem", P::Octahedron, {0, 0.02f, 0}, {0.2f * scale, 0.22f * scale, 0.2f * scale}, kGem, {0, 45, 0},
              kGemGlow);
    }
}

void BuildShield(GameObject& burst) {
    GameObject& root = World::Current().CreateTemplate(GameContent::kItemShield);
    ItemRoot<ShieldController>(root, ItemType::Shield, 0.05f, burst);
    Trigger(root, {0, 0.3f, 0}, {0.6f, 0.7f, 0.6f});
    Transform& t = root.transform();
    Piece(t, "Plate", P::Box, {0, 0.35f, 0}, {0.46f, 0.42f, 0.1f}, kShield, {}, Color(0.05f, 0.22f, 0.45f));
    TemplateBlock(t, "Point", {0, 0.1f, 0}, {0.24f, 0.12f, 0.1f}, kShield);
    TemplateBlock(t, "RimTop", {0, 0.58f, 0}, {0.5f, 0.06f, 0.12f}, kShieldRim);
    TemplateBlock(t, "Cross", {0, 0.35f, 0.055f}, {0.08f, 0.3f, 0.02f}, kShieldRim);
}

void BuildMagnet(GameObject& burst) {
    GameObject& root = World::Current().CreateTemplate(GameContent::kItemMagnet);
    ItemRoot<MagnetController>(root, ItemType::Magnet, 0.05f, burst);
    Trigger(root, {0, 0.3f, 0}, {0.6f, 0.7f, 0.6f});
    Transform& t = root.transform();
    // A U opening upwards: red arms with silver tips.
    TemplateBlock(t, "Bottom", {0, 0.12f, 0}, {0.46f, 0.14f, 0.14f}, kMagnet);
    TemplateBlock(t, "ArmL", {-0.16f, 0.32f, 0}, {0.14f, 0.3f, 0.14f}, kMagnet);
    TemplateBlock(t, "ArmR", {0.16f, 0.32f, 0}, {0.14f, 0.3f, 0.14f}, kMagnet);
    TemplateBlock(t, "TipL", {-0.16f, 0.52f, 0}, {0.14f, 0.1f, 0.14f}, kSteel);
    TemplateBlock(t, "TipR", {0.16f, 0.52f, 0}, {0.14f, 0.1f, 0.14f}, kSteel);
}

void BuildTrap(GameObject& burst) {
    GameObject& root = World::Current().CreateTemplate(GameContent::kItemTrap);
    ItemRoot<TrapController>(root, ItemType::Trap, 0, burst);
    Trigger(root, {0, 0.2f, 0}, {0.7f, 0.4f, 0.7f});
    Transform& t = root.transform();
    // A dark plate ringed in glowing red, with a bed of steel spikes: the tallest in the middle.
    Piece(t, "Warning", P::Cylinder, {0, 0.012f, 0}, {0.74f, 0.012f, 0.74f}, kWarning, {}, kWarningGlow);
    Piece(t, "Base", P::Cylinder, {0, 0.03f, 0}, {0.62f, 0.02f, 0.62f}, kTrapBase);
    GameObject& spikes = World::Current().CreateTemplate("Spikes");
    spikes.transform().SetParent(&t, false);
    for (int i = 0; i < 4; ++i) {
        float x = i % 2 ? 0.17f : -0.17f, z = i / 2 ? 0.17f : -0.17f;
        Piece(spikes.transform(), "Spike" + std::to_string(i), P::Pyramid, {x, 0.19f, z}, {0.15f, 0.3f, 0.15f}, kSpike,
              {0, 45, 0});
    }
    Piece(spikes.transform(), "Spike4", P::Pyramid, {0, 0.23f, 0}, {0.17f, 0.38f, 0.17f}, kSpike, {0, 45, 0});
    // Disabled here: each trap decides on its first frame whether it moves.
    auto& animator = root.AddComponent<Animator>();
    animator.SetController(TrapAnimator());
    animator.SetEnabled(false);
}

// ---- Decorations ------------------------------------------------------------------

struct DecoLook {
    const char* name;
    DecoSubType subType;
    DecoType type;
    Color main;
    Color second;
    enum Shape {
        Bush, Patch, Rock, Crystal, Shard, Tree, Flame, Shroom, Bloom, Lily, Split, Fence, Chest,
        Crate, Basalt, Cactus, Snowman, Stump
    } shape;
};

using D = DecoSubType;
using T = DecoType;
// The hazards' crystals (Shard) are tall, sharp and glowing; the scenery's (Crystal) sit
// low with blunt flat tops and never glow, so a crystal's danger shows in its shape.
const DecoLook kDecoLooks[] = {
    {"Deco_Foliage", D::Foliage, T::Destroy, Color::Hex(0x4CAF50), Color::Hex(0x2E7D32), DecoLook::Bush},
    {"Deco_Ground_Blue", D::Ground_Blue, T::None, Color::Hex(0x6FA8DC), Color::Hex(0x3D85C6), DecoLook::Patch},
    {"Deco_Ground_Brown", D::Ground_Brown, T::None, Color::Hex(0xA67C52), Color::Hex(0x7F5A36), DecoLook::Patch},
    {"Deco_Ground_Green", D::Ground_Green, T::None, Color::Hex(0x7CC36A), Color::Hex(0x4E9A3C), DecoLook::Patch},
    {"Deco_Tree", D::Tree, T::Destroy, Color::Hex(0x3E8E41), Color::Hex(0x6D4C33), DecoLook::Tree},
    {"Deco_Fire", D::Fire, T::Damage, Color::Hex(0xFF6A00), Color::Hex(0xFFD000), DecoLook::Flame},
    {"Deco_Mushroom", D::Mushroom, T::Destroy, Color::Hex(0xC62828), Color::Hex(0xF5F0E6), DecoLook::Shroom},
    {"Deco_Flower", D::Flower, T::Destroy, Color::Hex(0xF48FB1), Color::Hex(0xFFEB3B), DecoLook::Bloom},
    {"Deco_Stone_Blue", D::Stone_Blue, T::Destroy, Color::Hex(0x7E9CB8), Color::Hex(0x5B7A96), DecoLook::Rock},
    {"Deco_Stone_Brown", D::Stone_Brown, T::Destroy, Color::Hex(0x9C7B5B), Color::Hex(0x72583F), DecoLook::Rock},
    {"Deco_Stone_Green", D::Stone_Green, T::Destroy, Color::Hex(0x7F9C6E), Color::Hex(0x5A7550), DecoLook::Rock},
    {"Deco_Crystal_Red", D::Crystal_Red, T::Damage, Color::Hex(0xE0242B), Color::Hex(0xFF7B7B), DecoLook::Shard},
    {"Deco_Crystal_Blue", D::Crystal_Blue, T::Destroy, Color::Hex(0x8FB8E8), Color::Hex(0x5E7FA8), DecoLook::Crystal},
    {"Deco_Crystal_Green", D::Crystal_Green, T::Destroy, Color::Hex(0x8ED1A6), Color::Hex(0x557A62),
     DecoLook::Crystal},
    {"Deco_Crystal_Orange", D::Crystal_Orange, T::Damage, Color::Hex(0xF57C12), Color::Hex(0xFFC07A), DecoLook::Shard},
    {"Deco_Crystal_Pink", D::Crystal_Pink, T::Destroy, Color::Hex(0xE3A6D2), Color::Hex(0x8A6A82), DecoLook::Crystal},
    {"Deco_Item_ForLand", D::Item_ForLand, T::Destroy, Color::Hex(0xC08A52), Color::Hex(0x6E4A2A), DecoLook::Crate},
    {"Deco_Item_ForVolcano", D::Item_ForVolcano, T::Destroy, Color::Hex(0x4A403C), Color::Hex(0x6B605A),
     DecoLook::Basalt},
    {"Deco_Item_Desert", D::Item_Desert, T::Destroy, Color::Hex(0x5E9E4B), Color::Hex(0xC46A3C), DecoLook::Cactus},
    {"Deco_Item_Snow", D::Item_Snow, T::Destroy, Color::Hex(0xF4F8FF), Color::Hex(0xF57C00), DecoLook::Snowman},
    {"Deco_Flower_OnWater", D::Flower_OnWater, T::Destroy, Color::Hex(0x43A047), Color::Hex(0xF8BBD0),
     DecoLook::Lily},
    {"Deco_Ground_Split_Blue", D::Ground_Split_Blue, T::None, Color::Hex(0x8DB6E0), Color::Hex(0x5D8FC2),
     DecoLook::Split},
    {"Deco_Ground_Split_Brown", D::Ground_Split_Brown, T::None, Color::Hex(0x8A6446), Color::Hex(0x5E4330),
     DecoLook::Split},
    {"Deco_Ground_Split_Green", D::Ground_Split_Green, T::None, Color::Hex(0x8CC67A), Color::Hex(0x5E9A4E),
     DecoLook::Split},
    {"Deco_Item_ForWood", D::Item_ForWood, T::Destroy, Color::Hex(0x8D6E63), Color::Hex(0xD7B48A), DecoLook::Stump},
    {"Deco_Fancer", D::Fancer, T::None, Color::Hex(0xD7B98E), Color::Hex(0xA1825B), DecoLook::Fence},
    {"Deco_TreasureBox", D::TreasureBox, T::Bonus_Coin, Color::Hex(0x8B5A2B), Color::Hex(0xF7C531), DecoLook::Chest},
};

const Color kBark = Color::Hex(0x6D4C33), kStem = Color::Hex(0x388E3C), kCharcoal = Color::Hex(0x2B211C);

// The hit boxes are the ones the game was tuned with: a shape fills its box, no more.
struct HitBox {
    Vector3 size{0.4f, 0.4f, 0.4f};
    float y = 0.2f;
};
constexpr HitBox kFlat{{0.7f, 0.1f, 0.7f}, 0.05f};

HitBox BuildShape(const DecoLook& look, Transform& t, Deco& deco) {
    const Color a = look.main, b = look.second;
    switch (look.shape) {
        case DecoLook::Bush:
            // Three rounded clumps of leaves.
            Piece(t, "Leaf0", P::Icosahedron, {0, 0.13f, 0}, {0.34f, 0.26f, 0.3f}, a);
            Piece(t, "Leaf1", P::Icosahedron, {0.1f, 0.22f, 0.05f}, {0.22f, 0.2f, 0.22f}, b, {0, 30, 0});
            Piece(t, "Leaf2", P::Icosahedron, {-0.11f, 0.1f, -0.06f}, {0.2f, 0.17f, 0.2f}, b, {0, 70, 0});
            return {};
        case DecoLook::Patch:
            // Flat: the player walks over it; what stands on it sits 0.03 higher.
            Piece(t, "Patch", P::Cylinder, {0, 0.02f, 0}, {0.7f, 0.02f, 0.62f}, a);
            Piece(t, "Edge", P::Cylinder, {0.12f, 0.042f, -0.1f}, {0.3f, 0.01f, 0.26f}, b);
            deco.offsetY = 0;
            return kFlat;
        case DecoLook::Split:
            // A cracked slab: two halves pulled apart.
            Piece(t, "Half0", P::Box, {-0.19f, 0.02f, 0}, {0.32f, 0.04f, 0.66f}, a, {0, 4, 0});
            Piece(t, "Half1", P::Box, {0.19f, 0.02f, 0.03f}, {0.32f, 0.04f, 0.6f}, b, {0, -5, 0});
            return kFlat;
        case DecoLook::Rock:
            // A faceted boulder with a smaller one leaning on it.
            Piece(t, "Rock0", P::Icosahedron, {0, 0.12f, 0}, {0.36f, 0.25f, 0.32f}, a, {0, 20, 0});
            Piece(t, "Rock1", P::Icosahedron, {0.13f, 0.08f, -0.08f}, {0.18f, 0.15f, 0.18f}, b, {15, 50, 0});
            return {};
        case DecoLook::Crystal:
            // A mossy stone with blunt, flat-topped crystal columns: pretty, harmless.
            Piece(t, "Stone", P::Icosahedron, {0, 0.07f, 0}, {0.36f, 0.14f, 0.32f}, b);
            Piece(t, "Column0", P::Cylinder, {0, 0.17f, 0}, {0.11f, 0.1f, 0.11f}, a, {0, 0, 8});
            Piece(t, "Column1", P::Cylinder, {0.1f, 0.13f, 0.04f}, {0.08f, 0.07f, 0.08f}, a, {10, 0, -14});
            Piece(t, "Column2", P::Cylinder, {-0.09f, 0.12f, -0.05f}, {0.07f, 0.06f, 0.07f}, a, {-8, 0, 16});
            return {{0.4f, 0.55f, 0.4f}, 0.27f};
        case DecoLook::Shard:
            // Sharp shards bursting out of a charred rock, glowing from within.
            Piece(t, "Rock", P::Icosahedron, {0, 0.05f, 0}, {0.34f, 0.1f, 0.3f}, kCharcoal);
            Piece(t, "Shard0", P::Octahedron, {0, 0.28f, 0}, {0.15f, 0.56f, 0.15f}, a, {0, 45, 0}, a * 0.55f);
            Piece(t, "Shard1", P::Octahedron, {0.11f, 0.2f, 0.03f}, {0.11f, 0.38f, 0.11f}, b, {0, 20, -24}, a * 0.45f);
            Piece(t, "Shard2", P::Octahedron, {-0.1f, 0.17f, -0.04f}, {0.1f, 0.32f, 0.1f}, a, {12, 60, 26}, a * 0.45f);
            return {{0.4f, 0.55f, 0.4f}, 0.27f};
        case DecoLook::Tree:
            // A pine: a trunk under three tiers of needles.
            Piece(t, "Trunk", P::Cylinder, {0, 0.12f, 0}, {0.09f, 0.12f, 0.09f}, b);
            Piece(t, "Tier0", P::Cone, {0, 0.34f, 0}, {0.42f, 0.28f, 0.42f}, a);
            Piece(t, "Tier1", P::Cone, {0, 0.52f, 0}, {0.32f, 0.24f, 0.32f}, a);
            Piece(t, "Tier2", P::Cone, {0, 0.68f, 0}, {0.2f, 0.2f, 0.2f}, a * 1.12f);
            return {{0.4f, 0.8f, 0.4f}, 0.4f};
        case DecoLook::Flame:
            // Tongues of fire licking up from crossed logs, the core white-hot.
            Piece(t, "Log0", P::Cylinder, {0, 0.04f, 0}, {0.07f, 0.18f, 0.07f}, kBark, {0, 35, 90});
            Piece(t, "Log1", P::Cylinder, {0, 0.04f, 0}, {0.07f, 0.18f, 0.07f}, kBark, {0, -35, 90});
            Piece(t, "Outer", P::Octahedron, {0, 0.22f, 0}, {0.26f, 0.42f, 0.26f}, a, {0, 45, 0}, Color(0.9f, 0.3f, 0));
            Piece(t, "TongueL", P::Octahedron, {-0.1f, 0.16f, 0.02f}, {0.13f, 0.26f, 0.13f}, a, {0, 45, 22},
                  Color(0.9f, 0.25f, 0));
            Piece(t, "TongueR", P::Octahedron, {0.1f, 0.17f, -0.02f}, {0.12f, 0.28f, 0.12f}, a, {0, 45, -20},
                  Color(0.9f, 0.25f, 0));
            Piece(t, "Core", P::Octahedron, {0, 0.19f, 0}, {0.13f, 0.26f, 0.13f}, b, {0, 45, 0}, Color(1, 0.8f, 0.2f));
            return {{0.4f, 0.45f, 0.4f}, 0.22f};
        case DecoLook::Shroom:
            // A toadstool: a pale stem under a spotted dome.
            Piece(t, "Stem", P::Cylinder, {0, 0.07f, 0}, {0.08f, 0.07f, 0.08f}, b);
            Piece(t, "Cap", P::Icosahedron, {0, 0.17f, 0}, {0.28f, 0.14f, 0.28f}, a);
            Piece(t, "Dot0", P::Icosahedron, {0.06f, 0.225f, 0.04f}, {0.05f, 0.03f, 0.05f}, b);
            Piece(t, "Dot1", P::Icosahedron, {-0.06f, 0.215f, -0.03f}, {0.04f, 0.03f, 0.04f}, b);
            return {};
        case DecoLook::Bloom: {
            // Five petals round a yellow heart on a thin stem.
            Piece(t, "Stem", P::Cylinder, {0, 0.08f, 0}, {0.025f, 0.08f, 0.025f}, kStem);
            for (int i = 0; i < 5; ++i) {
                float angle = 72.0f * static_cast<float>(i) * Mathf::Deg2Rad;
                Piece(t, "Petal" + std::to_string(i), P::Icosahedron,
                      {0.055f * std::cos(angle), 0.17f, 0.055f * std::sin(angle)}, {0.075f, 0.03f, 0.075f}, a);
            }
            Piece(t, "Heart", P::Icosahedron, {0, 0.185f, 0}, {0.05f, 0.035f, 0.05f}, b);
            return {};
        }
        case DecoLook::Lily:
            Piece(t, "Pad", P::Cylinder, {0, 0.015f, 0}, {0.4f, 0.015f, 0.4f}, a);
            Piece(t, "Bud", P::Icosahedron, {0.05f, 0.07f, 0}, {0.12f, 0.1f, 0.12f}, b);
            return {};
        case DecoLook::Fence:
            Piece(t, "PostL", P::Box, {-0.3f, 0.15f, -0.3f}, {0.06f, 0.3f, 0.06f}, b);
            Piece(t, "PostR", P::Box, {0.3f, 0.15f, -0.3f}, {0.06f, 0.3f, 0.06f}, b);
            Piece(t, "Rail", P::Box, {0, 0.22f, -0.3f}, {0.66f, 0.05f, 0.04f}, a);
            Piece(t, "Floor", P::Box, {0, 0.02f, 0}, {0.7f, 0.04f, 0.7f}, a);
            deco.FlipRotationY = 180;
            return kFlat;
        case DecoLook::Chest:
            // A treasure chest with a rounded lid and gold bands: it pays a few coins.
            Piece(t, "Chest", P::Box, {0, 0.1f, 0}, {0.36f, 0.2f, 0.26f}, a);
            Piece(t, "Lid", P::Cylinder, {0, 0.2f, 0}, {0.26f, 0.19f, 0.26f}, a, {0, 0, 90});
            Piece(t, "BandL", P::Box, {-0.12f, 0.15f, 0}, {0.04f, 0.25f, 0.27f}, b, {}, kGoldGlow);
            Piece(t, "BandR", P::Box, {0.12f, 0.15f, 0}, {0.04f, 0.25f, 0.27f}, b, {}, kGoldGlow);
            Piece(t, "Lock", P::Box, {0, 0.17f, 0.135f}, {0.06f, 0.08f, 0.02f}, b, {}, kGoldGlow);
            return {{0.45f, 0.4f, 0.4f}, 0.2f};
        case DecoLook::Crate:
            // A wooden crate: pale boards held by a dark frame.
            Piece(t, "Boards", P::Box, {0, 0.15f, 0}, {0.3f, 0.3f, 0.3f}, a, {0, 15, 0});
            Piece(t, "FrameTop", P::Box, {0, 0.29f, 0}, {0.32f, 0.03f, 0.32f}, b, {0, 15, 0});
            Piece(t, "FrameBottom", P::Box, {0, 0.015f, 0}, {0.32f, 0.03f, 0.32f}, b, {0, 15, 0});
            Piece(t, "Brace", P::Box, {0, 0.15f, 0}, {0.31f, 0.04f, 0.31f}, b, {0, 15, 45});
            return {{0.45f, 0.5f, 0.4f}, 0.25f};
        case DecoLook::Basalt:
            // Volcano's own: a cluster of cooled basalt columns of three heights.
            Piece(t, "Column0", P::Cylinder, {0, 0.2f, 0}, {0.14f, 0.2f, 0.14f}, a);
            Piece(t, "Column1", P::Cylinder, {0.12f, 0.13f, 0.03f}, {0.13f, 0.13f, 0.13f}, b);
            Piece(t, "Column2", P::Cylinder, {-0.1f, 0.09f, -0.06f}, {0.12f, 0.09f, 0.12f}, a * 1.2f);
            Piece(t, "Ash", P::Icosahedron, {0.02f, 0.03f, 0.12f}, {0.16f, 0.06f, 0.1f}, b);
            return {{0.45f, 0.5f, 0.4f}, 0.25f};
        case DecoLook::Cactus:
            // Desert's own: a saguaro with two raised arms in a clay pot.
            Piece(t, "Pot", P::Cylinder, {0, 0.05f, 0}, {0.2f, 0.05f, 0.2f}, b);
            Piece(t, "Body", P::Cylinder, {0, 0.24f, 0}, {0.12f, 0.17f, 0.12f}, a);
            Piece(t, "ArmL", P::Cylinder, {-0.1f, 0.27f, 0}, {0.07f, 0.07f, 0.07f}, a, {0, 0, 90});
            Piece(t, "ArmLUp", P::Cylinder, {-0.14f, 0.33f, 0}, {0.07f, 0.06f, 0.07f}, a);
            Piece(t, "ArmR", P::Cylinder, {0.1f, 0.21f, 0}, {0.07f, 0.07f, 0.07f}, a, {0, 0, 90});
            Piece(t, "ArmRUp", P::Cylinder, {0.14f, 0.27f, 0}, {0.07f, 0.05f, 0.07f}, a);
            return {{0.45f, 0.5f, 0.4f}, 0.25f};
        case DecoLook::Snowman:
            // Snow's own: two snowballs, a carrot nose and a dark hat.
            Piece(t, "Bottom", P::Icosahedron, {0, 0.12f, 0}, {0.28f, 0.24f, 0.28f}, a);
            Piece(t, "Head", P::Icosahedron, {0, 0.31f, 0}, {0.18f, 0.17f, 0.18f}, a, {0, 30, 0});
            Piece(t, "Nose", P::Cone, {0, 0.31f, -0.12f}, {0.04f, 0.1f, 0.04f}, b, {-90, 0, 0});
            Piece(t, "Hat", P::Cylinder, {0, 0.42f, 0}, {0.11f, 0.04f, 0.11f}, kCharcoal);
            Piece(t, "Brim", P::Cylinder, {0, 0.385f, 0}, {0.17f, 0.008f, 0.17f}, kCharcoal);
            return {{0.45f, 0.5f, 0.4f}, 0.25f};
        case DecoLook::Stump:
            // Wood's own: a sawn stump showing its pale rings, a log beside it.
            Piece(t, "Stump", P::Cylinder, {0, 0.1f, 0}, {0.26f, 0.1f, 0.26f}, a);
            Piece(t, "Rings", P::Cylinder, {0, 0.202f, 0}, {0.22f, 0.004f, 0.22f}, b);
            Piece(t, "Log", P::Cylinder, {0.08f, 0.05f, 0.15f}, {0.1f, 0.16f, 0.1f}, a * 0.85f, {0, 70, 90});
            return {{0.45f, 0.5f, 0.4f}, 0.25f};
    }
    return {};
}

void BuildDeco(const DecoLook& look, GameObject& burst) {
    GameObject& root = World::Current().CreateTemplate(look.name);
    auto& deco = root.AddComponent<Deco>();
    deco.type = look.type;
    deco.subType = look.subType;
    deco.crachParticle = burst;
    HitBox hit = BuildShape(look, root.transform(), deco);
    Trigger(root, {0, hit.y, 0}, hit.size);
}

}  // namespace

const std::vector<std::string>& GameContent::ItemTemplateNames() {
    static const std::vector<std::string> names = {kItemCoin, kItemBigCoin, kItemShield, kItemMagnet, kItemTrap, kItemWarp};
    return names;
}

const std::vector<std::string>& GameContent::DecoTemplateNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const DecoLook& look : kDecoLooks) n.emplace_back(look.name);
        return n;
    }();
    return names;
}

void GameContent::BuildItems() {
    GameObject& gold = Burst("Burst_Gold", kGold, kGoldDark);
    GameObject& shield = Burst("Burst_Shield", kShield, kShieldRim);
    GameObject& magnet = Burst("Burst_Magnet", kMagnet, kSteel);
    GameObject& trap = Burst("Burst_Trap", kSpike, kTrapBase);
    BuildCoin(kItemCoin, ItemType::Coin, 1.0f, gold);
    BuildCoin(kItemBigCoin, ItemType::BigCoin, 1.45f, gold);
    BuildShield(shield);
    BuildMagnet(magnet);
    BuildTrap(trap);
    BuildWarpItem();
}

void GameContent::BuildDecorations() {
    for (const DecoLook& look : kDecoLooks) {
        GameObject& burst = Burst(std::string("Burst_") + look.name, look.main, look.second);
        BuildDeco(look, burst);
    }
}

}  // namespace zorvik
