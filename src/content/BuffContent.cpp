// The buff templates. A buff object itself shows nothing: its effect is a
// looping cloud of particles that rides on the character model (blue motes
// around a shielded player, red and silver sparks around a magnetised one).

#include "content/GameContent.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"
#include "player/Buff.h"

namespace zorvik {
namespace {

GameObject& Aura(std::string name, Color a, Color b, float radius, float speed) {
    GameObject& go = World::Current().CreateTemplate(std::move(name));
    auto& p = go.AddComponent<ParticleSystem>();
    p.loop = true;
    p.playOnAwake = false;
    p.duration = 1;
    // Dense and large enough to read around the character at a glance.
    p.rateOverTime = 40;
    p.startLifetime = {0.5f, 0.8f};
    p.startSpeed = speed;
    p.startSize = {0.22f, 0.32f};
    p.startColor = a;
    p.startColor2 = b;
    p.shape = ParticleShape::Sphere;
    p.shapeRadius = radius;
    p.endSizeScale = 0.5f;
    p.maxParticles = 48;
    // Local, so the cloud stays with the character as it hops.
    p.simulationSpace = ParticleSimulationSpace::Local;
    return go;
}

void BuildBuff(const char* name, BuffType type, GameObject& effect) {
    GameObject& root = World::Current().CreateTemplate(name);
    auto& buff = root.AddComponent<Buff>();
    buff.type = type;
    buff.particleTemplate = effect;
}

}  // namespace

void GameContent::BuildBuffs() {
    GameObject& shield = Aura("BuffFx_Shield", Color::Hex(0x3FA7F5), Color::Hex(0xE8F4FF), 0.65f, 0.25f);
    GameObject& magnet = Aura("BuffFx_Magnet", Color::Hex(0xE23B3B), Color::Hex(0xC9CED6), 0.35f, 1.2f);
    BuildBuff(kBuffShield, BuffType::Shield, shield);
    BuildBuff(kBuffMagnet, BuffType::Magnet, magnet);
}

}  // namespace zorvik
