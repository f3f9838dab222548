#pragma once
// AchieveCompleteUI: the large popup that announces what a completed achievement paid,
// with one sub-panel per kind of reward (coins and a character, coins, a character).
// It stays until the player presses OK. A reward earned while a run is being played,
// or while the popup already shows another, waits for the run's end or for OK: a
// popup over the field would take the taps that keep the character alive.

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "flow/GameState.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace zorvik {

class GameObject;
class Model3DImage;
class Text;

enum class AchieveRewardSubType : std::int32_t { CharacterAndCoin = 0, Coin = 1, Character = 2, Max = 3 };

// The kind of popup for a reward; Max (no popup) when it pays nothing.
AchieveRewardSubType RewardKindOf(int coins, std::string_view character);

class AchieveSubCompleteUI : public Behaviour {
    ZV_COMPONENT(AchieveSubCompleteUI)
public:
    // ---- Set in the scene (any may be missing) ----
    AchieveRewardSubType subtype = AchieveRewardSubType::Coin;
    Ref<Text> achieve_name;
    Ref<GameObject> rewardCoinObj;
    Ref<Text> reward_coin;
    Ref<Text> character_name;  // the character given, by name
    Ref<Model3DImage> characterImage;  // the character given, in 3D

    void UpdateInfo(std::string_view unlock_key, int reward, std::string_view character);
    // Two frames after the popup opens (once its layout has settled), the model.
    Routine CRShowCharacter(std::string character);
};

class AchieveCompleteUI : public Behaviour {
    ZV_COMPONENT(AchieveCompleteUI)
public:
    // ---- Set in the scene ----
    Ref<GameObject> main;  // the popup
    std::vector<Ref<AchieveSubCompleteUI>> subUI;

    // The popup of the current scene, if it has one.
    static AchieveCompleteUI* Current() { return current_.Get(); }

    void SetInfo(AchieveRewardSubType rewardtype, std::string_view key, int rewardcoin,
                 std::string_view characterReward);
    void OnOk();
    bool IsShow() const;
    // Rewards waiting to be shown.
    std::size_t waiting() const { return waiting_.size(); }

    void OnGameStateChanged(GameState newState, GameState oldState);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Reward {
        AchieveRewardSubType kind;
        std::string key;
        int coins;
        std::string character;
    };
    void Show(const Reward& reward);
    void ShowNextWaiting();

    std::deque<Reward> waiting_;
    bool runPlaying_ = false;
    static inline Ref<AchieveCompleteUI> current_;
};

}  // namespace zorvik
