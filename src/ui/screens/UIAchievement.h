#pragma once
// UIAchievement: one achievement drawn from its definition and state. The cards of the
// notification stack and the rows of the list window are both this view.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/CopiedRef.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/AchievementRecords.h"

namespace zorvik {

class AchievenmentStack;

class UIAchievement : public Behaviour {
    ZV_COMPONENT(UIAchievement)
public:
    // ---- Set in the template (any may be missing) ----
    // Parts of the card's own tree: a copy made from a template aims at its own parts.
    CopiedRef<Text> Title, Description, Percent;
    CopiedRef<Text> Reward;
    CopiedRef<Image> Icon, OverlayIcon;
    CopiedRef<Image> ProgressBar;  // filled horizontally
    CopiedRef<GameObject> SpoilerOverlay;
    CopiedRef<GameObject> Price;   // the reward badge
    CopiedRef<Text> SpoilerText;
    Ref<AchievenmentStack> AS;  // the stack that made this card; empty for list rows
    bool kept = false;          // made by a stack, which takes it back when it leaves; not list rows

    UIAchievement() = default;
    UIAchievement(const UIAchievement& other);

    void Set(const AchievementInfromation& definition, const AchievementState& state);
    // Shows the card for the manager's DisplayTime, then hands it back to the stack.
    void StartDeathTimer();

    // "6 / 10", "3000 / 3000 (Achieved)", with the suffix after each figure.
    static std::string ProgressText(const AchievementInfromation& definition, const AchievementState& state,
                                    bool showExactProgress);
    // The same text written over `out`, which keeps its room.
    static void WriteProgressText(std::string& out, const AchievementInfromation& definition,
                                  const AchievementState& state, bool showExactProgress);
    // The room each text of a card has from its start: a card shown in a run sets them
    // without allocating.
    static constexpr std::size_t kTextRoom = 160;
    // The shown progress as a share of the goal, 0 to 1.
    static float ProgressShare(const AchievementInfromation& definition, const AchievementState& state,
                               bool showExactProgress);

protected:
    void Awake() override;

private:
    template <class F>
    void EachPart(F f);
    Routine CRDeathTimer();

    std::string progressText_;  // the last progress text, its room kept for the next
    std::string rewardText_;
};

}  // namespace zorvik
