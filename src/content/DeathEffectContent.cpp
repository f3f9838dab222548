#include "content/DeathEffectContent.h"

#include "content/DeathCauseTexts.h"
#include "content/ScreenBlocks.h"

#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"
#include "player/DeathEffect.h"
#include "player/PlayerController.h"

namespace zorvik {
namespace {

// Under the screens (sorting order 10): the HUD and the menus stay readable through a flash.
constexpr int kEffectCanvasOrder = 5;

struct BurstLook {
    int count;
    MinMaxValue lifetime, speed, size;
    Color a, b;
    float gravity;
    ParticleRenderMode mode;
};

// Debris of a struck character: voxel chips in hot colours, thrown wide and falling.
constexpr BurstLook kHit{40, {0.45f, 0.85f}, {3.5f, 7.0f}, {0.14f, 0.3f}, Color{1.0f, 0.42f, 0.12f}, Color{1.0f, 0.9f, 0.55f},
                         0.9f, ParticleRenderMode::Cube};
// Dust where a character stepped off: pale, slow, drifting up as it thins.
constexpr BurstLook kPuff{26, {0.5f, 0.8f}, {1.2f, 2.6f}, {0.3f, 0.55f}, Color{0.92f, 0.94f, 1.0f}, Color{0.7f, 0.74f, 0.82f},
                          -0.08f, ParticleRenderMode::Billboard};
// A pop at the screen's edge, big enough to catch the eye from the middle of the field.
constexpr BurstLook kEdge{48, {0.55f, 0.95f}, {4.0f, 8.0f}, {0.22f, 0.42f}, Color{1.0f, 0.36f, 0.26f},
                          Color{1.0f, 0.86f, 0.3f}, 0.5f, ParticleRenderMode::Cube};

ParticleSystem& Burst(std::string name, Transform& parent, const BurstLook& look) {
    GameObject& go = GameObject::Create(std::move(name), &parent);
    auto& p = go.AddComponent<ParticleSystem>();
    p.loop = false;
    p.playOnAwake = false;
    p.duration = 0.1f;
    p.rateOverTime = 0;
    p.bursts.push_back({0.0f, look.count});
    p.startLifetime = look.lifetime;
    p.startSpeed = look.speed;
    p.startSize = look.size;
    p.startColor = look.a;
    p.startColor2 = look.b;
    p.gravityModifier = look.gravity;
    p.shape = ParticleShape::Sphere;
    p.shapeRadius = 0.25f;
    p.endSizeScale = 0.15f;
    p.maxParticles = look.count;
    p.simulationSpace = ParticleSimulationSpace::World;
    p.renderMode = look.mode;
    go.SetActive(false);
    return p;
}

Image& Overlay(Transform* canvas, std::string name) {
    Image& image = UIFactory::CreateImage(canvas, std::move(name), Color::clear(), {0, 0});
    image.SetRaycastTarget(false);
    image.gameObject().SetActive(false);
    return image;
}

// A band down one side of the screen, `width` reference units wide.
Image& EdgeGlow(Transform* canvas, std::string name, bool left, float width) {
    Image& glow = Overlay(canvas, std::move(name));
    RectTransform& rt = *RectTransform::Of(glow.gameObject());
    float x = left ? 0.0f : 1.0f;
    rt.SetAnchors({x, 0}, {x, 1});
    rt.SetPivot({x, 0.5f});
    rt.SetAnchoredPosition({0, 0});
    rt.SetSizeDelta({width, 0});
    return glow;
}

}  // namespace

DeathEffect& AddDeathEffect(PlayerController& player) {
    GameObject& holder = GameObject::Create("DeathEffect");
    auto& effect = holder.AddComponent<DeathEffect>();
    effect.hitBurst = Burst("DeathHitBurst", holder.transform(), kHit);
    effect.fallPuff = Burst("DeathFallPuff", holder.transform(), kPuff);
    effect.edgeBurst = Burst("DeathEdgeBurst", holder.transform(), kEdge);

    Transform* canvas = &UIFactory::CreateCanvas("DeathEffectCanvas", kEffectCanvasOrder).transform();
    Image& flash = Overlay(canvas, "DeathFlash");
    RectTransform::Of(flash.gameObject())->Stretch();
    effect.flash = flash;
    effect.leftEdge = EdgeGlow(canvas, "DeathEdgeLeft", true, 110);
    effect.rightEdge = EdgeGlow(canvas, "DeathEdgeRight", false, 110);
    // Just above the middle, over the character mid-run, clear of the achievement cards.
    Text& caption = Label(canvas, "DeathCaption", "", 72, kCentre, {0, 120}, {1040, 110}, Color::white(), true);
    caption.gameObject().SetActive(false);
    effect.caption = caption;
    effect.captionTexts = DeathCauseTexts();
    player.deathEffect = effect;
    return effect;
}

}  // namespace zorvik
