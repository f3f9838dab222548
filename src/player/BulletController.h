#pragma once
// BulletController: one bullet. It flies along its own -z at `speed` from its
// first frame, stands still while the field is frozen, leaves play once it is
// `disappearBulletZ` from where it started, and on touching a living player is
// absorbed by a shield (a point), vanishes before the run's first tap, or hits.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"

namespace zorvik {

class BulletManager;
class GameManager;

class BulletController final : public Behaviour {
    ZV_COMPONENT(BulletController)
public:
    float speed = 5;
    Vector3 dir{0, 0, -1};      // in the bullet's own axes
    bool stopMoving = true;     // cleared by GetStarted
    Ref<GameObject> particle;   // hit effect template; none for no effect
    Ref<GameObject> gameManagerObj;
    Ref<GameManager> gameManager;
    Vector3 startPosition;
    Ref<BulletManager> manager; // the manager that keeps it between volleys

    // Starts the bullet from where it stands.
    void GetStarted();
    // Takes the bullet out of play (hidden at once); the manager keeps it for reuse.
    void BecomeFreePlane();
    bool retired() const { return retired_; }

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

private:
    friend class BulletManager;
    bool retired_ = false;
    bool flying_ = false;  // counted among its manager's bullets in flight
};

}  // namespace zorvik
