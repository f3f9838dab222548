#pragma once
// PlaneDetect: the warp's detection box, a trigger that sits one row ahead of the
// row the player stands on. While a warp is pending it collects the planes that
// are in it or pass through it; the warp lands on the nearest safe one.

#include <vector>

#include "flow/GameManager.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace zorvik {

class PlayerController;

class PlaneDetect : public Behaviour {
    ZV_COMPONENT(PlaneDetect)
public:
    PlaneDetect();

    Ref<PlayerController> playerController;  // set in the scene; distances are measured from it
    // Plane objects collected since the list was last cleared; a plane that came
    // back into the box is listed again.
    std::vector<Ref<GameObject>> plans;

    // The plane to warp onto, chosen on first use and kept until ClearPlane; null,
    // and nothing kept, while no plane has been collected.
    GameObject* plane();
    // The nearest of `Collect` that carries no hazard, or the nearest of all when each
    // does; entries gone or taken out of the field (pooled) are passed over.
    GameObject* GetClosetPlane(const std::vector<Ref<GameObject>>& Collect);
    // Forgets the chosen plane and the collected ones.
    void ClearPlane();

protected:
    void OnTriggerEnter(Collider& other) override;

private:
    Ref<GameObject> _plane;
    std::vector<GameObject*> scratch_;
    std::vector<CachedPlaneForDistance> cached_;
    std::vector<CachedPlaneForDistance> safe_;
};

}  // namespace zorvik
