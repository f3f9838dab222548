#pragma once
// The real achievement manager over the real saved-game store, with a small set of
// definitions, a coin wallet with its reward handler, a notification stack, a list
// window and a reward popup built from plain objects.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SavedGameTestSupport.h"
#include "platform/core/World.h"
#include "platform/kit/CoinManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/screens/AchieveCompleteUI.h"
#include "progression/AchievementManager.h"
#include "progression/AchievementRewardPayer.h"
#include "ui/screens/AchievenmentListIngame.h"
#include "ui/screens/AchievenmentStack.h"
#include "ui/screens/UIAchievement.h"

namespace zorvik::test {

inline AchievementInfromation Progressing(std::string key, float goal, float step) {
    AchievementInfromation a;
    a.Key = std::move(key);
    a.DisplayName = a.Key + " name";
    a.Description = a.Key + " text";
    a.Progression = true;
    a.ProgressGoal = goal;
    a.NotificationFrequency = step;
    return a;
}

inline AchievementInfromation Plain(std::string key) {
    AchievementInfromation a;
    a.Key = std::move(key);
    a.DisplayName = a.Key + " name";
    return a;
}

// Records every OnComplete.
class CompleteProbe : public Behaviour {
    ZV_COMPONENT(CompleteProbe)
public:
    std::vector<std::string> calls;
    void OnEnable() override { AchievementManager::OnComplete.Add(this, &CompleteProbe::Complete); }
    void OnDisable() override { AchievementManager::OnComplete.Remove(this, &CompleteProbe::Complete); }
    void Complete(const std::string& key, int coins, const std::string& character, bool popup) {
        calls.push_back(key + ":" + std::to_string(coins) + ":" + character + (popup ? ":popup" : ":nopopup"));
    }
};

class AchievementFixture : public SavedGameFixture {
protected:
    void SetUp() override {
        SavedGameFixture::SetUp();
        GameObject& walletObject = GameObject::Create("CoinManager");
        wallet = &walletObject.AddComponent<CoinManager>();
        walletObject.AddComponent<AchievementRewardPayer>();
        probe = &GameObject::Create("Probe").AddComponent<CompleteProbe>();
    }

    // The manager wakes with `list`, reading the states stored for it.
    AchievementManager& MakeManager(std::vector<AchievementInfromation> list) {
        GameObject& go = GameObject::Create("AchievementManager");
        go.SetActive(false);
        AchievementManager& m = go.AddComponent<AchievementManager>();
        m.AchievementList = std::move(list);
        go.SetActive(true);
        return m;
    }

    // A stack with its four corner panels and a card template that has a title.
    AchievenmentStack& MakeStack() {
        GameObject& card = World::Current().CreateTemplate("Card");
        UIAchievement& view = card.AddComponent<UIAchievement>();
        GameObject& title = GameObject::Create("Title", &card.transform());
        view.Title = title.AddComponent<Text>();
        GameObject& go = GameObject::Create("Stack");
        AchievenmentStack& stack = go.AddComponent<AchievenmentStack>();
        stack.AchievementTemplate = card;
        for (int i = 0; i < 4; ++i) stack.StackPanels[i] = GameObject::Create("Panel", &go.transform()).transform();
        return stack;
    }

    // The titles of the cards on the panel the manager shows, top first.
    std::vector<std::string> Shown(const AchievenmentStack& stack) {
        std::vector<std::string> out;
        Transform* panel = stack.GetCurrentStack();
        for (int i = 0; panel && i < panel->childCount(); ++i)
            if (GameObject& card = panel->GetChild(i).gameObject(); card.activeSelf())
                out.push_back(card.GetComponent<UIAchievement>()->Title->text());
        return out;
    }

    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) engine->Frame(1.0f / 60.0f);
    }

    CoinManager* wallet = nullptr;
    CompleteProbe* probe = nullptr;
};

}  // namespace zorvik::test
