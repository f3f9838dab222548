#pragma once
// PlaneController: one floating plane. It slides along its row, dips when the
// player lands, fills its slots when it starts, and goes back to the shared
// pool (or is destroyed) when it leaves the field.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "world/PlaneType.h"

namespace zorvik {

class DecoController;
class GameManager;
class Rigidbody;

class PlaneController final : public Behaviour {
    ZV_COMPONENT(PlaneController)
public:
    PlaneController();

    PlaneType type = PlaneType::One;
    float speed = 0;
    Vector3 dir;
    bool stopMoving = true;
    bool itemCreated = false;
    Ref<Rigidbody> rigidBody;
    Ref<GameObject> gameManagerObj;
    Ref<GameManager> gameManager;
    bool isBounce = false;
    float bounceTime = 0.07f;
    float bounceLength = 0.2f;
    Vector3 startPosition;
    std::vector<Ref<DecoController>> decoController;

    // The plane controller of a landing collider's object: on it, or else on its parent.
    static PlaneController* Of(const GameObject& obj);

    void GetStarted();
    void Bounce();
    Routine PlaneBounce();
    void BecomeFreePlane();
    // Before the plane waits across a scene load: its decorations and its item go back
    // to the item manager's pools (their screen markers kept on them), and it starts
    // again as a new plane would.
    void ReturnDecorations();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    void OnPlayerContact(const GameObject& other);
    void DestroySelf();
};

}  // namespace zorvik
