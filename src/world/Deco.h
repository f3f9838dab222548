#pragma once
// Deco: the behaviour on every decoration a plane slot carries. Scenery is
// knocked away, bonus boxes pay a few coins, and hazards hurt a player who is
// neither shielded nor carried away by the magnet.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "world/DecoType.h"

namespace zorvik {

class Deco final : public Behaviour {
    ZV_COMPONENT(Deco)
public:
    DecoType type = DecoType::None;
    DecoSubType subType = DecoSubType::Foliage;
    float offsetY = 0;               // height above the slot's "Up" marker
    float FlipRotationY = 0;         // > 0: the yaw used instead of the template's rotation when mirrored
    float headUpDisplayOffsetY = 0;  // marker height above the decoration, added to 1
    Ref<GameObject> uiObj;           // the marker made for this decoration: a child, or on the screens' canvas
    Ref<GameObject> crachParticle;   // burst when contact removes it
    // The template this one was made from: a slot keeps its old decorations hidden
    // and wakes a matching one instead of making a new copy.
    Ref<GameObject> source;

    // Takes the decoration off its slot: hidden for reuse, or destroyed when it has no manager.
    void Remove();
    // Before the decoration is parked across a scene load: a marker on the screens'
    // canvas would go with that canvas, so it waits hidden on the decoration and goes
    // back to the canvas when the decoration is shown again.
    void KeepMarker();

protected:
    void Start() override;
    // A marker on the canvas is not a child: it is shown, hidden and removed with the decoration.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider& other) override;

private:
    void ShowMarker(const Ref<GameObject>& marker);
    void ShowScreenMarker(const Ref<GameObject>& marker);
    bool MarkerOnScreen() const;
    bool screenMarker_ = false;  // uiObj belongs on the screens' canvas
    void Damage(class PlayerController& player);
};

}  // namespace zorvik
