#pragma once
// AchievenmentStack: the small cards shown in one corner when an achievement completes
// or reaches a progress step. The manager's NumberOnScreen cards show at once; the
// rest wait, hidden, in arrival order, and each card that leaves brings in the next.
// A card that has left waits hidden with the pool holder for the next achievement,
// in this scene or the next, so a run's achievements make no cards once some have shown.
// The top-left column moves down below the buff icons while any shows, so neither
// hides the other, and goes back to its place when they have gone.

#include <array>
#include <deque>
#include <optional>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace zorvik {

class GameObject;
class RectTransform;
class Transform;
class UIAchievement;

class AchievenmentStack : public Behaviour {
    ZV_COMPONENT(AchievenmentStack)
public:
    // ---- Set in the scene ----
    std::array<Ref<Transform>, 4> StackPanels;  // by AchievementStackLocation
    Ref<GameObject> AchievementTemplate;        // a card, with a UIAchievement
    // The row the top-left column keeps below while any of its children shows (the buff
    // icons); top-left anchored like the column, on a canvas of the same scale.
    Ref<RectTransform> topLeftClearOf;
    float clearGap = 14;

    std::deque<Ref<UIAchievement>> BackLog;

    // The stack of the current scene, if it has one.
    static AchievenmentStack* Current() { return current_.Get(); }

    void ScheduleAchievementDisplay(int Index);
    // Called by a card that has left: brings in the first waiting card.
    void CheckBackLog();
    // Takes back a card that has left, to be shown again.
    void KeepCard(UIAchievement& card);
    // The panel at the manager's StackLocation, or null.
    Transform* GetCurrentStack() const;

    // The cards that wait from the first scene on, beyond those on screen: the first
    // achievements of a launch make no card in play.
    static constexpr int kCardsAhead = 4;

    void LateUpdate() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // The panels get room for the cards they show, and the cards wait ahead.
    void Start() override;

private:
    // A card made from the template that waits with the pool holder, or a new one.
    GameObject& TakeCard();
    // A new card from the template, under the stack.
    GameObject& MakeCard();
    void OnSceneUnloading();

    std::optional<float> topLeftHome_;  // the top-left column's own height on the screen, as built

    static inline Ref<AchievenmentStack> current_;
};

}  // namespace zorvik
