// The hazards' content. A bullet is a glowing orange-red orb with a fading tail,
// bright enough to read against every map's planes; hitting the player it
// bursts into hot sparks. The windy map's scenery carries a gust of wind.

#include "content/HazardContent.h"

#include "content/GameContent.h"
#include "content/TemplateBlocks.h"
#include "flow/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "player/BulletController.h"
#include "player/BulletManager.h"
#include "player/Wind.h"

namespace zorvik {
namespace {

// Hot orange-red: it stands out on the pale, the dark and the green planes alike.
const Color kCore = Color::Hex(0xFF6A1F), kGlow = Color::Hex(0xE8331A), kSpark = Color::Hex(0xFFB347);

GameObject& HitEffect() {
    GameObject& go = World::Current().CreateTemplate(GameContent::kBulletHit);
    auto& p = go.AddComponent<ParticleSystem>();
    p.loop = false;
    p.playOnAwake = false;
    p.duration = 0.4f;
    p.rateOverTime = 0;
    p.bursts.push_back({0.0f, 24});
    p.startLifetime = {0.3f, 0.6f};
    p.startSpeed = {2.5f, 5.0f};
    p.startSize = {0.1f, 0.2f};
    p.startColor = kSpark;
    p.startColor2 = kCore;
    p.gravityModifier = 0.3f;
    p.shape = ParticleShape::Sphere;
    p.shapeRadius = 0.15f;
    p.endSizeScale = 0.2f;
    p.maxParticles = 24;
    return go;
}

// A block whose shared material glows by itself, so the bullet stays bright in shadow and haze.
void Glowing(GameObject& block, Color color, Color emission, const char* name) {
    MaterialRef m = Material::Create(color, ShaderKind::Lit, name);
    m->emissionColor = emission;
    block.GetComponent<MeshRenderer>()->SetSharedMaterial(m);
}

void BuildBullet(GameObject& hit) {
    GameObject& root = World::Current().CreateTemplate(GameContent::kBullet);
    auto& bullet = root.AddComponent<BulletController>();
    bullet.particle = hit;
    auto& box = root.AddComponent<BoxCollider>();
    box.SetIsTrigger(true);
    box.SetSize({0.4f, 0.4f, 0.4f});
    Transform& t = root.transform();
    Glowing(TemplateBlock(t, "Core", {0, 0, 0}, {0.4f, 0.4f, 0.4f}, kCore, PrimitiveType::Sphere), kCore,
            Color(0.9f, 0.4f, 0.1f, 1), "BulletCore");
    // The tail trails behind the direction of travel (+z, away from the player).
    GameObject& tail = TemplateBlock(t, "Tail", {0, 0, 0.36f}, {0.24f, 0.5f, 0.24f}, kGlow, PrimitiveType::Cone);
    tail.transform().SetLocalEulerAngles({90, 0, 0});  // the cone's point turned to +z
    Glowing(tail, kGlow, Color(0.6f, 0.15f, 0.05f, 1), "BulletTail");
}

// A gust: a few seconds of soft noise, played now and then by the map's Wind.
void AddWind(GameObject& environment) {
    AudioClipRef clip = SoundLibrary::Get("wind");
    if (!clip) {
        clip = SynthesizeSound("wind");
        SoundLibrary::Add(clip);
    }
    GameObject& go = World::Current().CreateTemplate("Wind");
    go.transform().SetParent(&environment.transform(), false);
    auto& source = go.AddComponent<AudioSource>();
    source.clip = clip;
    source.volume = 0.5f;
    go.AddComponent<Wind>();
}

}  // namespace

void GameContent::BuildHazards() {
    BuildBullet(HitEffect());
    for (const MapInfo& map : catalogue_) {
        if (map.type != MapType::GlassWind) continue;
        for (const std::string* name : {&map.environmentPrefabs, &map.environmentFlipPrefabs})
            if (GameObject* environment = World::Current().FindTemplate(*name);
                environment && !environment->transform().Find("Wind"))
                AddWind(*environment);
    }
}

BulletManager& AddBulletManager(GameManager& game) {
    GameObject& go = GameObject::Create("bulletManager");
    auto& manager = go.AddComponent<BulletManager>();
    manager.bullet = World::Current().FindTemplate(GameContent::kBullet);
    game.bulletManager = manager;
    return manager;
}

}  // namespace zorvik
