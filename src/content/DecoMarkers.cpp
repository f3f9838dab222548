// Markers: a red warning badge with "!" that rides on the screen over a hazard
// (2D style), a rising plume of red sparks (particle style), or small voxel
// signs above the decoration (emoji style): a red "!" for danger and a
// spinning gold coin for a treasure box.

#include "content/DecoMarkers.h"

#include "content/TemplateBlocks.h"
#include "foundation/AnchorUI.h"
#include "foundation/Rotate.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "world/ItemManager.h"

namespace zorvik {
namespace {

const Color kDanger = Color::Hex(0xE5383B), kDangerDark = Color::Hex(0x8E1B1D), kGold = Color::Hex(0xF7C531),
            kGoldDark = Color::Hex(0xC98E12);

GameObject& Badge() {
    GameObject& root = World::Current().CreateTemplate("DecoMarker_2D");
    auto& rect = root.AddComponent<RectTransform>();
    rect.SetSizeDelta({72, 72});
    Image& disc = UIFactory::CreateImage(&root.transform(), "Disc", kDanger, {72, 72});
    disc.SetCornerRadius(36);
    disc.SetRaycastTarget(false);
    Text& mark = UIFactory::CreateText(&disc.transform(), "Mark", "!", 56, Color::white());
    RectTransform::Of(mark.gameObject())->SetSizeDelta({72, 72});
    mark.SetRaycastTarget(false);
    // Lifted above the decoration's screen point, so the badge does not hide it.
    root.AddComponent<AnchorUI>().offset = {0, 60};
    return root;
}

GameObject& Plume() {
    GameObject& root = World::Current().CreateTemplate("DecoMarker_Particle");
    auto& p = root.AddComponent<ParticleSystem>();
    p.loop = true;
    p.duration = 1;
    p.rateOverTime = 10;
    p.startLifetime = {0.6f, 0.9f};
    p.startSpeed = {0.6f, 1.0f};
    p.startSize = {0.07f, 0.12f};
    p.startColor = kDanger;
    p.startColor2 = Color::Hex(0xFF9F1C);
    p.shape = ParticleShape::Cone;
    p.shapeAngle = 12;
    p.shapeRadius = 0.08f;
    p.endSizeScale = 0.2f;
    p.maxParticles = 16;
    // Templates face up the y axis; the cone emits along its own z.
    root.transform().SetLocalEulerAngles({-90, 0, 0});
    return root;
}

GameObject& DangerSign() {
    GameObject& root = World::Current().CreateTemplate("DecoMarker_Danger");
    Transform& t = root.transform();
    TemplateBlock(t, "Bar", {0, 0.22f, 0}, {0.09f, 0.3f, 0.09f}, kDanger);
    TemplateBlock(t, "Dot", {0, 0.0f, 0}, {0.09f, 0.09f, 0.09f}, kDanger);
    TemplateBlock(t, "Back", {0, 0.15f, -0.05f}, {0.17f, 0.5f, 0.02f}, kDangerDark);
    return root;
}

GameObject& CoinSign() {
    GameObject& root = World::Current().CreateTemplate("DecoMarker_Coin");
    Transform& t = root.transform();
    TemplateBlock(t, "Face", {0, 0.15f, 0}, {0.28f, 0.28f, 0.06f}, kGold);
    TemplateBlock(t, "Rim", {0, 0.15f, 0}, {0.2f, 0.2f, 0.08f}, kGoldDark);
    root.AddComponent<Rotate>().rotateSpeed = 120;
    return root;
}

GameObject& Find(const char* name, GameObject& (*build)()) {
    GameObject* t = World::Current().FindTemplate(name);
    return t ? *t : build();
}

}  // namespace

void BuildDecoMarkers(ItemManager& items) {
    items.uiHeadUpPrefab = Find("DecoMarker_2D", &Badge);
    items.uiHeadUpParticlePrefab = Find("DecoMarker_Particle", &Plume);
    items.Damage_Emoji_Prefabs = {Find("DecoMarker_Danger", &DangerSign)};
    items.BestCoin_Emoji_Prefabs = {Find("DecoMarker_Coin", &CoinSign)};
}

}  // namespace zorvik
