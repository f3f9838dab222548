// The item and decoration templates: small voxel shapes that read at a glance.
// Coins are gold, shields blue, magnets red with silver tips, traps grey spikes
// on a dark base; decorations take the colours of their kind.

#include <array>

#include "content/GameContent.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "content/TemplateBlocks.h"
#include "platform/core/World.h"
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
            kTrapBase = Color::Hex(0x3A3A40), kSpike = Color::Hex(0x9AA0A8);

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
    TemplateBlock(mesh.transform(), "Face", {0, 0, 0}, {0.42f * scale, 0.08f, 0.42f * scale}, kGold, PrimitiveType::Cylinder);
    TemplateBlock(mesh.transform(), "Mark", {0, 0.045f, 0}, {0.12f * scale, 0.02f, 0.24f * scale}, kGoldDark);
    if (type == ItemType::BigCoin)
        TemplateBlock(mesh.transform(), "Rim", {0, -0.045f, 0}, {0.5f * scale, 0.02f, 0.5f * scale}, kGoldDark,
              PrimitiveType::Cylinder);
}

void BuildShield(GameObject& burst) {
    GameObject& root = World::Current().CreateTemplate(GameContent::kItemShield);
    ItemRoot<ShieldController>(root, ItemType::Shield, 0.05f, burst);
    Trigger(root, {0, 0.3f, 0}, {0.6f, 0.7f, 0.6f});
    Transform& t = root.transform();
    TemplateBlock(t, "Plate", {0, 0.35f, 0}, {0.46f, 0.42f, 0.1f}, kShield);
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
    TemplateBlock(t, "Base", {0, 0.03f, 0}, {0.7f, 0.06f, 0.7f}, kTrapBase);
    GameObject& spikes = World::Current().CreateTemplate("Spikes");
    spikes.transform().SetParent(&t, false);
    for (int i = 0; i < 4; ++i) {
        float x = i % 2 ? 0.16f : -0.16f, z = i / 2 ? 0.16f : -0.16f;
        TemplateBlock(spikes.transform(), "Spike" + std::to_string(i), {x, 0.2f, z}, {0.16f, 0.3f, 0.16f}, kSpike,
              PrimitiveType::Cone);
    }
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
    enum Shape { Bush, Patch, Rock, Crystal, Tree, Flame, Shroom, Bloom, Prop, Lily, Split, Fence, Box } shape;
};

using D = DecoSubType;
using T = DecoType;
const DecoLook kDecoLooks[] = {
    {"Deco_Foliage", D::Foliage, T::Destroy, Color::Hex(0x4CAF50), Color::Hex(0x2E7D32), DecoLook::Bush},
    {"Deco_Ground_Blue", D::Ground_Blue, T::None, Color::Hex(0x6FA8DC), Color::Hex(0x3D85C6), DecoLook::Patch},
    {"Deco_Ground_Brown", D::Ground_Brown, T::None, Color::Hex(0xA67C52), Color::Hex(0x7F5A36), DecoLook::Patch},
    {"Deco_Ground_Green", D::Ground_Green, T::None, Color::Hex(0x7CC36A), Color::Hex(0x4E9A3C), DecoLook::Patch},
    {"Deco_Tree", D::Tree, T::Destroy, Color::Hex(0x3E8E41), Color::Hex(0x6D4C33), DecoLook::Tree},
    {"Deco_Fire", D::Fire, T::Damage, Color::Hex(0xFF6A00), Color::Hex(0xFFD000), DecoLook::Flame},
    {"Deco_Mushroom", D::Mushroom, T::Destroy, Color::Hex(0xE53935), Color::Hex(0xF5F0E6), DecoLook::Shroom},
    {"Deco_Flower", D::Flower, T::Destroy, Color::Hex(0xF48FB1), Color::Hex(0xFFEB3B), DecoLook::Bloom},
    {"Deco_Stone_Blue", D::Stone_Blue, T::Destroy, Color::Hex(0x7E9CB8), Color::Hex(0x5B7A96), DecoLook::Rock},
    {"Deco_Stone_Brown", D::Stone_Brown, T::Destroy, Color::Hex(0x9C7B5B), Color::Hex(0x72583F), DecoLook::Rock},
    {"Deco_Stone_Green", D::Stone_Green, T::Destroy, Color::Hex(0x7F9C6E), Color::Hex(0x5A7550), DecoLook::Rock},
    {"Deco_Crystal_Red", D::Crystal_Red, T::Damage, Color::Hex(0xE0242B), Color::Hex(0xFF7B7B), DecoLook::Crystal},
    {"Deco_Crystal_Blue", D::Crystal_Blue, T::Destroy, Color::Hex(0x2F80ED), Color::Hex(0x9CC9FF), DecoLook::Crystal},
    {"Deco_Crystal_Green", D::Crystal_Green, T::Destroy, Color::Hex(0x27AE60), Color::Hex(0x9BE8B5),
     DecoLook::Crystal},
    {"Deco_Crystal_Orange", D::Crystal_Orange, T::Damage, Color::Hex(0xF2994A), Color::Hex(0xFFD2A6),
     DecoLook::Crystal},
    {"Deco_Crystal_Pink", D::Crystal_Pink, T::Destroy, Color::Hex(0xE86FC4), Color::Hex(0xFFC2EC), DecoLook::Crystal},
    {"Deco_Item_ForLand", D::Item_ForLand, T::Destroy, Color::Hex(0xB0855A), Color::Hex(0xE8D3A8), DecoLook::Prop},
    {"Deco_Item_ForVolcano", D::Item_ForVolcano, T::Destroy, Color::Hex(0x3B2F2F), Color::Hex(0xFF4500),
     DecoLook::Prop},
    {"Deco_Item_Desert", D::Item_Desert, T::Destroy, Color::Hex(0x5E9E4B), Color::Hex(0x3F7A33), DecoLook::Prop},
    {"Deco_Item_Snow", D::Item_Snow, T::Destroy, Color::Hex(0xFFFFFF), Color::Hex(0xF57C00), DecoLook::Prop},
    {"Deco_Flower_OnWater", D::Flower_OnWater, T::Destroy, Color::Hex(0x43A047), Color::Hex(0xF8BBD0),
     DecoLook::Lily},
    {"Deco_Ground_Split_Blue", D::Ground_Split_Blue, T::None, Color::Hex(0x8DB6E0), Color::Hex(0x5D8FC2),
     DecoLook::Split},
    {"Deco_Ground_Split_Brown", D::Ground_Split_Brown, T::None, Color::Hex(0x8A6446), Color::Hex(0x5E4330),
     DecoLook::Split},
    {"Deco_Ground_Split_Green", D::Ground_Split_Green, T::None, Color::Hex(0x8CC67A), Color::Hex(0x5E9A4E),
     DecoLook::Split},
    {"Deco_Item_ForWood", D::Item_ForWood, T::Destroy, Color::Hex(0x8D6E63), Color::Hex(0x5D4037), DecoLook::Prop},
    {"Deco_Fancer", D::Fancer, T::None, Color::Hex(0xD7B98E), Color::Hex(0xA1825B), DecoLook::Fence},
    {"Deco_TreasureBox", D::TreasureBox, T::Bonus_Coin, Color::Hex(0x8B5A2B), Color::Hex(0xF7C531), DecoLook::Box},
};

void BuildDeco(const DecoLook& look, GameObject& burst) {
    GameObject& root = World::Current().CreateTemplate(look.name);
    auto& deco = root.AddComponent<Deco>();
    deco.type = look.type;
    deco.subType = look.subType;
    deco.crachParticle = burst;
    Transform& t = root.transform();
    const Color a = look.main, b = look.second;
    Vector3 hit{0.4f, 0.4f, 0.4f};
    float hitY = 0.2f;
    switch (look.shape) {
        case DecoLook::Bush:
            TemplateBlock(t, "Leaf0", {0, 0.12f, 0}, {0.34f, 0.24f, 0.3f}, a);
            TemplateBlock(t, "Leaf1", {0.1f, 0.22f, 0.05f}, {0.2f, 0.18f, 0.2f}, b);
            break;
        case DecoLook::Patch:
            // Flat: the player walks over it; what stands on it sits 0.03 higher.
            TemplateBlock(t, "Patch", {0, 0.02f, 0}, {0.7f, 0.04f, 0.7f}, a);
            TemplateBlock(t, "Edge", {0.12f, 0.045f, -0.1f}, {0.3f, 0.02f, 0.26f}, b);
            deco.offsetY = 0;
            hit = {0.7f, 0.1f, 0.7f};
            hitY = 0.05f;
            break;
        case DecoLook::Split:
            TemplateBlock(t, "Half0", {-0.19f, 0.02f, 0}, {0.32f, 0.04f, 0.66f}, a);
            TemplateBlock(t, "Half1", {0.19f, 0.02f, 0.03f}, {0.32f, 0.04f, 0.6f}, b);
            hit = {0.7f, 0.1f, 0.7f};
            hitY = 0.05f;
            break;
        case DecoLook::Rock:
            TemplateBlock(t, "Rock0", {0, 0.1f, 0}, {0.32f, 0.2f, 0.28f}, a);
            TemplateBlock(t, "Rock1", {0.08f, 0.22f, -0.02f}, {0.16f, 0.1f, 0.16f}, b);
            break;
        case DecoLook::Crystal:
            TemplateBlock(t, "Shard0", {0, 0.25f, 0}, {0.14f, 0.5f, 0.14f}, a);
            TemplateBlock(t, "Shard1", {0.12f, 0.16f, 0.04f}, {0.1f, 0.32f, 0.1f}, b);
            TemplateBlock(t, "Shard2", {-0.1f, 0.13f, -0.05f}, {0.09f, 0.26f, 0.09f}, a);
            hit = {0.4f, 0.55f, 0.4f};
            hitY = 0.27f;
            break;
        case DecoLook::Tree:
            TemplateBlock(t, "Trunk", {0, 0.2f, 0}, {0.1f, 0.4f, 0.1f}, b);
            TemplateBlock(t, "Crown", {0, 0.52f, 0}, {0.4f, 0.34f, 0.4f}, a);
            TemplateBlock(t, "Top", {0, 0.76f, 0}, {0.22f, 0.16f, 0.22f}, a);
            hit = {0.4f, 0.8f, 0.4f};
            hitY = 0.4f;
            break;
        case DecoLook::Flame:
            TemplateBlock(t, "Logs", {0, 0.04f, 0}, {0.36f, 0.08f, 0.12f}, Color::Hex(0x5D4037));
            TemplateBlock(t, "Outer", {0, 0.2f, 0}, {0.26f, 0.28f, 0.26f}, a, PrimitiveType::Cone);
            TemplateBlock(t, "Inner", {0, 0.2f, 0}, {0.14f, 0.18f, 0.14f}, b, PrimitiveType::Cone);
            hit = {0.4f, 0.45f, 0.4f};
            hitY = 0.22f;
            break;
        case DecoLook::Shroom:
            TemplateBlock(t, "Stem", {0, 0.08f, 0}, {0.08f, 0.16f, 0.08f}, b);
            TemplateBlock(t, "Cap", {0, 0.18f, 0}, {0.26f, 0.08f, 0.26f}, a);
            TemplateBlock(t, "Dot", {0.05f, 0.225f, 0.04f}, {0.05f, 0.015f, 0.05f}, b);
            break;
        case DecoLook::Bloom:
            TemplateBlock(t, "Stem", {0, 0.08f, 0}, {0.03f, 0.16f, 0.03f}, Color::Hex(0x388E3C));
            TemplateBlock(t, "Petals", {0, 0.17f, 0}, {0.16f, 0.05f, 0.16f}, a);
            TemplateBlock(t, "Heart", {0, 0.2f, 0}, {0.06f, 0.03f, 0.06f}, b);
            break;
        case DecoLook::Lily:
            TemplateBlock(t, "Pad", {0, 0.015f, 0}, {0.4f, 0.03f, 0.4f}, a, PrimitiveType::Cylinder);
            TemplateBlock(t, "Bud", {0.05f, 0.07f, 0}, {0.12f, 0.1f, 0.12f}, b);
            break;
        case DecoLook::Prop:
            // A map's own prop: a barrel, a cactus, a snowman or a stump, by its colours.
            TemplateBlock(t, "Body", {0, 0.18f, 0}, {0.26f, 0.36f, 0.26f}, a);
            TemplateBlock(t, "Detail", {0, 0.4f, 0}, {0.16f, 0.1f, 0.16f}, b);
            TemplateBlock(t, "Side", {0.17f, 0.2f, 0}, {0.08f, 0.14f, 0.08f}, a);
            hit = {0.45f, 0.5f, 0.4f};
            hitY = 0.25f;
            break;
        case DecoLook::Fence:
            TemplateBlock(t, "PostL", {-0.3f, 0.15f, -0.3f}, {0.06f, 0.3f, 0.06f}, b);
            TemplateBlock(t, "PostR", {0.3f, 0.15f, -0.3f}, {0.06f, 0.3f, 0.06f}, b);
            TemplateBlock(t, "Rail", {0, 0.22f, -0.3f}, {0.66f, 0.05f, 0.04f}, a);
            TemplateBlock(t, "Floor", {0, 0.02f, 0}, {0.7f, 0.04f, 0.7f}, a);
            hit = {0.7f, 0.1f, 0.7f};
            hitY = 0.05f;
            deco.FlipRotationY = 180;
            break;
        case DecoLook::Box:
            TemplateBlock(t, "Chest", {0, 0.12f, 0}, {0.36f, 0.24f, 0.26f}, a);
            TemplateBlock(t, "Lid", {0, 0.27f, 0}, {0.38f, 0.06f, 0.28f}, a);
            TemplateBlock(t, "Band", {0, 0.18f, 0.135f}, {0.38f, 0.04f, 0.01f}, b);
            TemplateBlock(t, "Lock", {0, 0.2f, 0.14f}, {0.06f, 0.08f, 0.02f}, b);
            hit = {0.45f, 0.4f, 0.4f};
            break;
    }
    Trigger(root, {0, hitY, 0}, hit);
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
