#include "ui/screens/AchieveCompleteUI.h"

#include "foundation/GameUtils.h"
#include "platform/core/GameObject.h"
#include "platform/kit/SoundManager.h"
#include "platform/ui/Text.h"

namespace zorvik {

AchieveRewardSubType RewardKindOf(int coins, std::string_view character) {
    const bool paysCoins = coins >= 1;
    if (!character.empty()) return paysCoins ? AchieveRewardSubType::CharacterAndCoin : AchieveRewardSubType::Character;
    return paysCoins ? AchieveRewardSubType::Coin : AchieveRewardSubType::Max;
}

void AchieveSubCompleteUI::UpdateInfo(std::string_view unlock_key, int reward, std::string_view character) {
    // The key, not the display name: the popup's line reads "UnLock <key>".
    if (Text* t = achieve_name.Get()) t->SetText("UnLock <color=yellow>" + std::string(unlock_key) + "</color>");
    // FIXME: the character's model (GetCharacterPrefabByCharacterName, with its rotation,
    // offset, field of view and distance) is shown in a 3D-in-UI image two frames later
    // once characters and render-to-texture exist; until then the sub-panel names it.
    if (Text* t = character_name.Get()) t->SetText(character);
    if (Text* t = reward_coin.Get()) t->SetText(GameUtils::CommaText(reward));
}

void AchieveCompleteUI::OnEnable() { current_ = this; }

void AchieveCompleteUI::OnDisable() {
    if (current_.Get() == this) current_ = Ref<AchieveCompleteUI>();
}

void AchieveCompleteUI::SetInfo(AchieveRewardSubType rewardtype, std::string_view key, int rewardcoin,
                                std::string_view characterReward) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->rewarded, true, 0.5f);
    if (GameObject* popup = main.Get()) popup->SetActive(true);
    for (const Ref<AchieveSubCompleteUI>& sub : subUI)
        if (sub) sub->gameObject().SetActive(false);
    for (const Ref<AchieveSubCompleteUI>& sub : subUI) {
        if (!sub || sub->subtype != rewardtype) continue;
        sub->gameObject().SetActive(true);
        sub->UpdateInfo(key, rewardcoin, characterReward);
        break;
    }
}

void AchieveCompleteUI::OnOk() {
    if (GameObject* popup = main.Get()) popup->SetActive(false);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->button, false);
}

bool AchieveCompleteUI::IsShow() const { return main && main->activeSelf(); }

}  // namespace zorvik
