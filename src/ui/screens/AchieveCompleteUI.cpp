/*
 * Shows achievement rewards one at a time and queues those that cannot be shown yet. SetInfo
 * either shows a reward or appends it to waiting_; the queue moves on when the game state leaves
 * Playing or when OK closes the popup. Show picks the sub-panel whose subtype matches the reward,
 * and that panel fills its texts and loads the character model a little later in a coroutine.
 */
#include "ui/screens/AchieveCompleteUI.h"

#include "flow/GameManager.h"
#include "foundation/GameUtils.h"
#include "platform/core/GameObject.h"
#include "platform/kit/SoundManager.h"
#include "platform/ui/Model3DImage.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "progression/Character.h"
#include "progression/CharacterManager.h"

namespace zorvik {

// 100 coins with a character give CharacterAndCoin, and 100 coins alone give Coin. Zero or
// negative coins count as no coins.
AchieveRewardSubType RewardKindOf(int coins, std::string_view character) {
    const bool paysCoins = coins >= 1;
    if (!character.empty()) return paysCoins ? AchieveRewardSubType::CharacterAndCoin : AchieveRewardSubType::Character;
    return paysCoins ? AchieveRewardSubType::Coin : AchieveRewardSubType::Max;
}

void AchieveSubCompleteUI::UpdateInfo(std::string_view unlock_key, int reward, std::string_view character) {
    // The key, not the display name: the popup's line reads "UnLock <key>".
    if (Text* t = achieve_name.Get()) t->SetText("UnLock <color=yellow>" + std::string(unlock_key) + "</color>");
    if (Text* t = character_name.Get()) {
        // As the character screen names it ("GOLDEN CUBE"), not by the upper-case unlock key.
        const CharacterManager* catalogue = CharacterManager::Instance();
        const Character* c = catalogue ? CharacterOf(catalogue->GetCharacterPrefabByCharacterName(character)) : nullptr;
        // A character the catalogue does not know is shown by its key.
        t->SetText(c ? std::string_view(c->shownName()) : character);
    }
    if (Model3DImage* image = characterImage.Get()) {
        // Made transparent until CRShowCharacter has waited its two frames, so an earlier picture
        // does not show in the meantime.
        if (RawImage* raw = image->GetComponent<RawImage>()) raw->SetColor({1, 1, 1, 0});
        StartCoroutine(CRShowCharacter(std::string(character)), "CRShowCharacter");
    }
    if (Text* t = reward_coin.Get()) t->SetText(GameUtils::CommaText(reward));
}

// Takes the name by value because the coroutine runs on after UpdateInfo has returned, when the
// caller's view may no longer be valid.
Routine AchieveSubCompleteUI::CRShowCharacter(std::string character) {
    co_await WaitForEndOfFrame();
    co_await WaitForEndOfFrame();
    Model3DImage* image = characterImage.Get();
    CharacterManager* catalogue = CharacterManager::Instance();
    if (!image || !catalogue) co_return;
    if (RawImage* raw = image->GetComponent<RawImage>()) raw->SetColor(Color::white());
    image->gameObject().SetActive(true);
    GameObject* model = catalogue->GetCharacterPrefabByCharacterName(character);
    if (const Character* c = CharacterOf(model))
        image->LoadModel(*model, c->rotation, {c->targetOffsetX, c->targetOffsetY}, c->cameraFOV, c->cameraDisatance);
}

void AchieveCompleteUI::OnEnable() {
    current_ = this;
    GameManager::GameStateChanged.Add(this, &AchieveCompleteUI::OnGameStateChanged);
}

void AchieveCompleteUI::OnDisable() {
    // Cleared only if it still points here, so a popup that was enabled later keeps its place.
    if (current_.Get() == this) current_ = Ref<AchieveCompleteUI>();
    GameManager::GameStateChanged.Remove(this, &AchieveCompleteUI::OnGameStateChanged);
}

void AchieveCompleteUI::OnGameStateChanged(GameState newState, GameState) {
    runPlaying_ = newState == GameState::Playing;
    // Each change to a state other than Playing shows at most one waiting reward; OnOk brings up
    // the rest.
    if (!runPlaying_ && !IsShow()) ShowNextWaiting();
}

void AchieveCompleteUI::SetInfo(AchieveRewardSubType rewardtype, std::string_view key, int rewardcoin,
                                std::string_view characterReward) {
    // The reward owns copies of its strings, since it may wait in the queue long after the
    // caller's views are gone.
    Reward reward{rewardtype, std::string(key), rewardcoin, std::string(characterReward)};
    if (runPlaying_ || IsShow())
        waiting_.push_back(std::move(reward));
    else
        Show(reward);
}

void AchieveCompleteUI::ShowNextWaiting() {
    if (waiting_.empty()) return;
    // Taken out of the queue before it is shown, so no reward appears twice.
    Reward next = std::move(waiting_.front());
    waiting_.pop_front();
    Show(next);
}

void AchieveCompleteUI::Show(const Reward& reward) {
    const AchieveRewardSubType rewardtype = reward.kind;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->rewarded, true, 0.5f);
    if (GameObject* popup = main.Get()) popup->SetActive(true);
    // All panels are hidden first, because the previous reward may have used another kind.
    for (const Ref<AchieveSubCompleteUI>& sub : subUI)
        if (sub) sub->gameObject().SetActive(false);
    for (const Ref<AchieveSubCompleteUI>& sub : subUI) {
        if (!sub || sub->subtype != rewardtype) continue;
        sub->gameObject().SetActive(true);
        sub->UpdateInfo(reward.key, reward.coins, reward.character);
        break;
    }
}

void AchieveCompleteUI::OnOk() {
    // Closing comes before ShowNextWaiting; the other way round it would hide the reward just
    // opened. During a run the queue is left for the state change.
    if (GameObject* popup = main.Get()) popup->SetActive(false);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->button, false);
    if (!runPlaying_) ShowNextWaiting();
}

bool AchieveCompleteUI::IsShow() const { return main && main->activeSelf(); }

}  // namespace zorvik
