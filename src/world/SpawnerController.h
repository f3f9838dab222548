#pragma once
// SpawnerController: one row. It lays out its first planes at once, then emits
// a new plane each time the last one has moved far enough, with a random gap.

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"

namespace zorvik {

class GameManager;

class SpawnerController final : public Behaviour {
    ZV_COMPONENT(SpawnerController)
public:
    int initialPlanes = 7;
    Vector3 planeMoveDirection;
    bool stopRandom = true;
    float planeSpeed = 0;
    float planeMinOffset = 0;
    float planeMaxOffset = 0;
    Ref<GameObject> gameManagerObj;
    Ref<GameManager> gameManager;
    int nextPlaneIndex = 0;

    void GetStarted();
    // Places one plane at `planePosition`; its width is reported in `planSize`.
    void SpawnNewPlane(Vector3 planePosition, float& planSize, const std::vector<std::string>& planes);

protected:
    void Start() override;

private:
    // `planes` belongs to the level catalogue, which outlives every row.
    Routine SpawnPlanes(int Planes, const std::vector<std::string>* planes);
    // Local x scale (the width) of template number `index`, 0 when it is missing.
    float TemplateWidth(const std::vector<std::string>& planes, int index) const;
    float RandomGap() const;
    bool Frozen() const;
};

}  // namespace zorvik
