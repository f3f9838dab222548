#pragma once
// "Demo": the scene the executable starts with while the game's own scene is
// not there yet. A director routine waits, drops in coloured shapes one by
// one, blends the sky towards dusk and records what it did, so a headless run
// can report it.

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/render/Material.h"

namespace zorvik {

inline constexpr const char* kDemoSceneName = "Demo";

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
    void Record(const std::string& what);

    std::vector<std::string> events_;
    MaterialRef dusk_;
};

void BuildDemoScene();

}  // namespace zorvik
