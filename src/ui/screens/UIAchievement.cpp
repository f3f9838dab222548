/*
 * Fills one achievement card from a definition and its state, and times how long a notification
 * card stays up. A card is copied from a template: the copy constructor notes where each part came
 * from, and Awake points the parts at the copy's own tree before Set writes to them. Set picks
 * between a spoiler cover, a plain achieved or locked look and a progress look. StartDeathTimer
 * then runs the coroutine that ends in the stack taking the card back or in its destruction.
 */
#include "ui/screens/UIAchievement.h"

#include <charconv>

#include "foundation/GameUtils.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/AchievementManager.h"
#include "ui/screens/AchievenmentStack.h"

namespace zorvik {
namespace {

// A float in the general format without trailing zeros: 6, 0.6, 12.5, 3000.
void AppendNumber(std::string& out, float value) {
    // Fixed notation keeps large values free of an exponent. If the conversion fails, the range is
    // empty and nothing is appended.
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    out.append(buffer, ec == std::errc() ? end : buffer);
}

// An achieved state shows the goal itself, whatever progress was stored. Otherwise the inexact
// value moves in notification steps: a LastProgressUpdate of 3 with a frequency of 5 shows 15.
float ShownValue(const AchievementInfromation& definition, const AchievementState& state, bool exact) {
    if (state.Achieved) return definition.ProgressGoal;
    return exact ? state.Progress
                 : static_cast<float>(state.LastProgressUpdate) * definition.NotificationFrequency;
}

}  // namespace

// The one list of parts that the copy constructor and Awake both walk. A new part must be added
// here and to the constructor's initialisers, or copies will not aim at their own.
template <class F>
void UIAchievement::EachPart(F f) {
    f(Title), f(Description), f(Percent), f(Reward), f(Icon), f(OverlayIcon), f(ProgressBar), f(SpoilerOverlay),
        f(Price), f(SpoilerText);
}

// AS, kept and the two text buffers are not copied and start at their defaults, so whoever copies
// a card has to set the first two on the copy.
UIAchievement::UIAchievement(const UIAchievement& other)
    : Behaviour(other), Title(other.Title), Description(other.Description), Percent(other.Percent),
      Reward(other.Reward), Icon(other.Icon), OverlayIcon(other.OverlayIcon), ProgressBar(other.ProgressBar),
      SpoilerOverlay(other.SpoilerOverlay), Price(other.Price), SpoilerText(other.SpoilerText) {
    EachPart([&](auto& part) { part.NoteCopiedFrom(other.gameObject()); });
}

void UIAchievement::Awake() {
    EachPart([&](auto& part) { part.Rebind(gameObject()); });
    for (Text* t : {Title.Get(), Description.Get(), Percent.Get(), Reward.Get(), SpoilerText.Get()})
        if (t) t->ReserveText(kTextRoom);
    progressText_.reserve(kTextRoom);
    rewardText_.reserve(kTextRoom);
}

std::string UIAchievement::ProgressText(const AchievementInfromation& definition, const AchievementState& state,
                                        bool showExactProgress) {
    std::string text;
    WriteProgressText(text, definition, state, showExactProgress);
    return text;
}

// Clearing keeps the string's capacity, so a reused buffer need not allocate. Progress 6 of 10
// with the suffix "m" gives "6m / 10m".
void UIAchievement::WriteProgressText(std::string& out, const AchievementInfromation& definition,
                                      const AchievementState& state, bool showExactProgress) {
    out.clear();
    AppendNumber(out, ShownValue(definition, state, showExactProgress));
    out += definition.ProgressSuffix;
    out += " / ";
    AppendNumber(out, definition.ProgressGoal);
    out += definition.ProgressSuffix;
    if (state.Achieved) out += " (Achieved)";
}

float UIAchievement::ProgressShare(const AchievementInfromation& definition, const AchievementState& state,
                                   bool showExactProgress) {
    // A goal of zero or less cannot be divided by, so the share is then simply full or empty.
    if (definition.ProgressGoal <= 0) return state.Achieved ? 1.0f : 0.0f;
    return ShownValue(definition, state, showExactProgress) / definition.ProgressGoal;
}

void UIAchievement::Set(const AchievementInfromation& definition, const AchievementState& state) {
    const AchievementManager* manager = AchievementManager::Instance();
    const bool exact = manager && manager->ShowExactProgress;
    // A card shown again starts from the template's look.
    if (GameObject* o = SpoilerOverlay.Get()) o->SetActive(false);
    // A spoiler not yet achieved gets just the cover and its message. The early return leaves the
    // title, icon, reward and bar as they were.
    if (definition.Spoiler && !state.Achieved) {
        if (GameObject* o = SpoilerOverlay.Get()) o->SetActive(true);
        if (Text* t = SpoilerText.Get()) t->SetText(manager ? manager->SpoilerAchievementMessage : "Hidden");
        return;
    }
    if (Text* t = Title.Get()) t->SetText(definition.DisplayName);
    if (Text* t = Description.Get()) t->SetText(definition.Description);
    // The reward text is written only when the badge exists and the reward is above zero;
    // otherwise the badge is hidden along with it.
    if (Price) {
        const bool paid = definition.RewardCoins > 0;
        Price->SetActive(paid);
        if (Text* t = Reward.Get(); t && paid) {
            rewardText_.assign("x ");
            rewardText_ += GameUtils::CommaText(definition.RewardCoins);
            t->SetText(rewardText_);
        }
    }
    // Without a lock overlay, or once achieved, a single icon tells the state. In the other branch
    // the achieved icon lies below and the locked icon is drawn on the overlay above it.
    if (!definition.LockOverlay || state.Achieved) {
        if (Image* overlay = OverlayIcon.Get()) overlay->gameObject().SetActive(false);
        if (Image* icon = Icon.Get()) icon->SetSprite(state.Achieved ? definition.AchievedIcon : definition.LockedIcon);
        if (definition.Spoiler)
            if (GameObject* o = SpoilerOverlay.Get()) o->SetActive(!state.Achieved);
    } else {
        if (Image* overlay = OverlayIcon.Get()) {
            overlay->gameObject().SetActive(true);
            overlay->SetSprite(definition.LockedIcon);
        }
        if (Image* icon = Icon.Get()) icon->SetSprite(definition.AchievedIcon);
    }
    // An achievement without steps has no figures to show: its bar is full or empty and the text
    // names the state.
    if (!definition.Progression) {
        if (Image* bar = ProgressBar.Get()) bar->SetFillAmount(state.Achieved ? 1.0f : 0.0f);
        if (Text* t = Percent.Get()) t->SetText(state.Achieved ? "(Achieved)" : "(Locked)");
        return;
    }
    if (Text* t = Percent.Get()) {
        WriteProgressText(progressText_, definition, state, exact);
        t->SetText(progressText_);
    }
    if (Image* bar = ProgressBar.Get()) bar->SetFillAmount(ProgressShare(definition, state, exact));
}

void UIAchievement::StartDeathTimer() { StartCoroutine(CRDeathTimer(), "CRDeathTimer"); }

Routine UIAchievement::CRDeathTimer() {
    const AchievementManager* manager = AchievementManager::Instance();
    co_await WaitForSeconds(manager ? manager->DisplayTime : 3.0f);
    if (Animator* animator = GetComponent<Animator>()) animator->SetTrigger("ScaleDown");
    // Leaves the scale-down animation a tenth of a second before the card goes.
    co_await WaitForSeconds(0.1);
    AchievenmentStack* stack = AS.Get();
    // The stack checks its backlog before this card is handed back. A card without a stack, or one
    // not marked as kept, is destroyed instead.
    if (stack) stack->CheckBackLog();
    if (stack && kept) stack->KeepCard(*this);
    else Destroy(gameObject());
}

}  // namespace zorvik
