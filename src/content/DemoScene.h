#pragma once
// "Demo" (zorvik --scene Demo): a small tour of the engine. A director routine
// waits, brings in coloured shapes one by one, blends the sky towards dusk,
// then drops a crate through a beam onto a floor, and records what happened,
// so a headless run can report it.

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/render/Material.h"

namespace zorvik {

inline constexpr const char* kDemoSceneName = "Demo";

class Collider;
struct Collision;

class DemoDirector final : public Behaviour {
    ZV_COMPONENT(DemoDirector)
public:
    int shapesToSpawn = 6;
    float spawnInterval = 0.5f;
    // What happened, one line per event, with the game time it happened at.
    const std::vector<std::string>& events() const { return events_; }

protected:
    void Start() override;

private:
    Routine CRShowShapes();
    Routine CRSpawnOne(int index);
    Routine CRSkyFade(float duration);
    Routine CRDropCrate();
    friend class DemoContactReporter;
    void Record(const std::string& what);

    std::vector<std::string> events_;
    MaterialRef dusk_;
};

// Tells the director what the falling crate touches.
class DemoContactReporter final : public Behaviour {
    ZV_COMPONENT(DemoContactReporter)
public:
    Ref<DemoDirector> director;

protected:
    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;
};

void BuildDemoScene();

}  // namespace zorvik
