/*
 * Lays out the reward widgets in code and wires them to the components that run them.
 * RewardButtons sits on its own holder object, so switching the two buttons off does not switch it
 * off too. It receives the button objects, their changing labels and the popup, while taps on the
 * buttons call back into it. The popup's component lives on the dialog itself, and COLLECT calls
 * its Close. The buttons and the dialog are all built hidden, and UIManager gets the finished
 * RewardButtons last.
 */
#include "content/screens/RewardContent.h"

#include "content/ScreenBlocks.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/kit/RewardPopup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIFactory.h"
#include "ui/UIManager.h"
#include "ui/screens/RewardButtons.h"

namespace zorvik {
namespace {

using namespace palette;

// The daily button breathes while its reward waits to be taken, and rests otherwise.
std::shared_ptr<const AnimatorController> DailyButtonAnimator() {
    // Rest holds scale 1, so a button that leaves Glow in mid-swell goes back to its normal size
    // instead of staying enlarged.
    auto rest = std::make_shared<AnimationClip>("Rest", 1.0f, true);
    rest->AddKey("", AnimProperty::LocalScale, 0.0f, {1, 1, 1});
    auto glow = std::make_shared<AnimationClip>("Glow", 0.9f, true);
    // The first and last keys are equal, so the loop restarts without a jump: 1 at 0 s, 1.08 at
    // 0.45 s, 1 again at 0.9 s.
    glow->AddKey("", AnimProperty::LocalScale, 0.0f, {1, 1, 1})
        .AddKey("", AnimProperty::LocalScale, 0.45f, {1.08f, 1.08f, 1})
        .AddKey("", AnimProperty::LocalScale, 0.9f, {1, 1, 1});
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("activate", AnimatorParameterType::Trigger);
    c->AddParameter("deactivate", AnimatorParameterType::Trigger);
    c->AddState("Rest", rest);
    c->AddState("Glow", glow);
    // Both transitions start from any state, so a trigger works whichever clip is playing. The
    // trigger names must match the parameters added above.
    c->AddAnyStateTransition("Glow").If("activate");
    c->AddAnyStateTransition("Rest").If("deactivate");
    return c;
}

// A gift box of two flat parts: the box and its lid with a ribbon across both.
Transform& Gift(Transform* parent) {
    GameObject& gift = UIFactory::CreateUIObject("Gift", parent);
    Place(RT(gift), kCentre, {0, 120}, {300, 300});
    Transform* g = &gift.transform();
    Image& box = UIFactory::CreateImage(g, "Box", Color::Hex(0xE0475B), {240, 190});
    // Measured from the gift's centre, the box spans -145 to 45 and the lid 35 to 105, so they
    // overlap by 10 and show no gap. The ribbon runs from -145 to 115, the full height of both.
    Place(RT(box), kCentre, {0, -50}, {240, 190});
    box.SetCornerRadius(18);
    Image& lid = UIFactory::CreateImage(g, "Lid", Color::Hex(0xF0606F), {280, 70});
    Place(RT(lid), kCentre, {0, 70}, {280, 70});
    lid.SetCornerRadius(16);
    Image& ribbon = UIFactory::CreateImage(g, "Ribbon", kGold, {50, 260});
    Place(RT(ribbon), kCentre, {0, -15}, {50, 260});
    Image& bow = UIFactory::CreateImage(g, "Bow", kGold, {120, 60});
    Place(RT(bow), kCentre, {0, 125}, {120, 60});
    bow.SetCornerRadius(30);
    for (Image* i : {&box, &lid, &ribbon, &bow}) i->SetRaycastTarget(false);
    return *g;
}

}  // namespace

RewardButtons& BuildRewards(Transform* root, Transform* popupRoot, UIManager& ui) {
    RewardButtons& rewards = ScreenHolder(ui, "RewardButtons").AddComponent<RewardButtons>();

    // Over the menus, clear of the start and game-over buttons; it stays for the game-over screen.
    Button& daily = Action(root, "DailyRewardButton", "", kBottom, {355, 790}, {220, 150}, kGold, rewards,
                           &RewardButtons::GrabDailyReward);
    // Two labels of its own replace the button's built-in one. The lookup result is used
    // unchecked, so the child must keep the name "Text".
    daily.transform().Find("Text")->gameObject().SetActive(false);
    Label(&daily.transform(), "Caption", "DAILY", 34, kTop, {0, -30}, {210, 50}, kInk, false);
    // 36 fits "REWARD!" and the widest timer ("23:59:59") inside the button.
    rewards.dailyRewardBtnText =
        Label(&daily.transform(), "DailyTimer", "REWARD!", 36, kBottom, {0, 45}, {210, 60}, kInk, false);
    daily.gameObject().AddComponent<Animator>().SetController(DailyButtonAnimator());
    daily.gameObject().SetActive(false);
    rewards.dailyRewardBtn = daily.gameObject();

    // Free coins for an ad, on the game-over screen.
    Button& free = Action(root, "FreeCoinsButton", "", kBottom, {-355, 790}, {220, 150}, kGo, rewards,
                          &RewardButtons::WatchAdForCoins);
    free.transform().Find("Text")->gameObject().SetActive(false);
    Label(&free.transform(), "Caption", "FREE", 34, kTop, {0, -30}, {210, 50}, kInk, false);
    rewards.gameRewardBtnText = Label(&free.transform(), "Label", "\u25B6 AD", 40, kBottom, {0, 45}, {210, 60}, kInk, false);
    free.gameObject().SetActive(false);
    rewards.gameRewardBtn = free.gameObject();

    // The popup: a gift that bursts open and the coins it paid.
    Transform* p = nullptr;
    // Dialog returns the outer object and points p at the body, which is the parent for the
    // popup's contents.
    GameObject& dialog = Dialog(popupRoot, "RewardUI", {820, 900}, p);
    Label(p, "Caption", "A GIFT FOR YOU", 64, kTop, {0, -80}, {780, 100}, kGold);
    Transform& gift = Gift(p);
    Text& amount = Label(p, "RewardAmount", "+ 0", 96, kCentre, {0, -150}, {700, 130}, kGold);
    Label(p, "Unit", "QUARN COINS", 44, kCentre, {0, -240}, {700, 70});
    // The component has to exist before the COLLECT button, which binds to it.
    auto& popup = dialog.AddComponent<RewardPopup>();
    popup.panel = dialog;
    popup.gift = gift;
    popup.amountText = amount;
    Action(p, "CollectButton", "COLLECT", kBottom, {0, 100}, {520, 150}, kGo, popup, &RewardPopup::Close);
    dialog.SetActive(false);
    rewards.rewardUI = popup;

    ui.rewards = rewards;
    return rewards;
}

}  // namespace zorvik
