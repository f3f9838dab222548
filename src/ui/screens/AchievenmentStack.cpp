/*
 * Shows achievement cards on one of four panels and reuses the card objects instead of making new
 * ones each time. ScheduleAchievementDisplay takes a card, fills it, and either puts it on the
 * current panel or hides it in BackLog; CheckBackLog later moves waiting cards onto the panel, one
 * per call. Cards that are done go through KeepCard to the PoolHolder, where TakeCard looks before
 * it makes another. OnSceneUnloading hands over what is still shown or waiting, so the next
 * scene's stack can take it.
 */
#include "ui/screens/AchievenmentStack.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "progression/AchievementManager.h"
#include "ui/screens/UIAchievement.h"
#include "world/PoolHolder.h"

namespace zorvik {

void AchievenmentStack::OnEnable() {
    current_ = this;
    World::Current().activeSceneUnloading.Add(this, &AchievenmentStack::OnSceneUnloading);
}

void AchievenmentStack::OnDisable() {
    // Cleared only while it still names this stack: if another one was enabled in the meantime,
    // that one stays current.
    if (current_.Get() == this) current_ = Ref<AchievenmentStack>();
    World::Current().activeSceneUnloading.Remove(this, &AchievenmentStack::OnSceneUnloading);
}

void AchievenmentStack::Start() {
    const AchievementManager* manager = AchievementManager::Instance();
    // A negative NumberOnScreen counts as 0, so the sizes below can't go negative.
    const int shown = manager ? std::max(manager->NumberOnScreen, 0) : 0;
    for (const Ref<Transform>& panel : StackPanels)
        if (Transform* p = panel.Get()) p->ReserveChildren(p->childCount() + shown + 1);
    // A card taken goes under the stack before it finds its panel: several achievements
    // completed by one landing are taken together.
    transform().ReserveChildren(transform().childCount() + shown + 1);
    if (!AchievementTemplate) return;
    PoolHolder& holder = PoolHolder::Get();
    int waiting = 0;
    for (const Ref<UIAchievement>& c : holder.achievementCards)
        if (c && c->gameObject().name() == AchievementTemplate->name()) ++waiting;
    holder.achievementCards.reserve(static_cast<std::size_t>(shown + kCardsAhead));
    // Tops the pool up to a target instead of filling it anew. With NumberOnScreen 3 the target is
    // 3 + 4 = 7: with none waiting 7 cards are made, with 5 waiting only 2.
    for (int i = waiting; i < shown + kCardsAhead; ++i)
        if (UIAchievement* card = MakeCard().GetComponent<UIAchievement>()) KeepCard(*card);
}

Transform* AchievenmentStack::GetCurrentStack() const {
    const AchievementManager* manager = AchievementManager::Instance();
    if (!manager) return nullptr;
    const int location = static_cast<int>(manager->StackLocation);
    if (location < 0 || location >= static_cast<int>(StackPanels.size())) return nullptr;
    return StackPanels[location].Get();
}

void AchievenmentStack::ScheduleAchievementDisplay(int Index) {
    AchievementManager* manager = AchievementManager::Instance();
    if (!manager || !AchievementTemplate || !manager->AchievementExists(Index)) return;
    GameObject& cardObject = TakeCard();
    UIAchievement* card = cardObject.GetComponent<UIAchievement>();
    if (!card) {
        Destroy(cardObject);
        return;
    }
    card->AS = this;
    card->Set(manager->AchievementList[Index], manager->States[Index]);
    Transform* panel = GetCurrentStack();
    // With NumberOnScreen 3 a fourth card finds childCount 3, fails the test and waits; so does a
    // card when there is no panel. The death timer starts only on the panel, so waiting takes
    // nothing from a card's time on screen.
    if (panel && panel->childCount() < manager->NumberOnScreen) {
        cardObject.transform().SetParent(panel, false);
        card->StartDeathTimer();
    } else {
        cardObject.SetActive(false);
        BackLog.emplace_back(*card);
    }
}

void AchievenmentStack::LateUpdate() {
    Transform* column = StackPanels[static_cast<int>(AchievementStackLocation::TopLeft)].Get();
    RectTransform* row = topLeftClearOf.Get();
    RectTransform* place = column ? RectTransform::Of(column->gameObject()) : nullptr;
    if (!place || !row) return;
    // Remembered once, before the first move; read later, it could be the lowered place and the
    // column would never return.
    if (!topLeftHome_) topLeftHome_ = place->anchoredPosition().y;
    bool rowShown = false;
    const Transform& icons = row->gameObject().transform();
    for (int i = 0; i < icons.childCount() && !rowShown; ++i) rowShown = icons.GetChild(i).gameObject().activeSelf();
    // The lower edge of the row less the gap; smaller y is lower. A row at -20, 60 high, with gap
    // 14 gives -94: a column at home at -40 moves to -94, one at -120 stays.
    const float below = row->anchoredPosition().y - row->sizeDelta().y - clearGap;
    const float y = rowShown ? std::min(*topLeftHome_, below) : *topLeftHome_;
    if (place->anchoredPosition().y != y) place->SetAnchoredPosition({place->anchoredPosition().x, y});
}

GameObject& AchievenmentStack::TakeCard() {
    std::vector<Ref<UIAchievement>>& waiting = PoolHolder::Get().achievementCards;
    // Dead references go first, so the loop below can dereference its entries without a test.
    std::erase_if(waiting, [](const Ref<UIAchievement>& c) { return !c || c->gameObject().isBeingDestroyed(); });
    // By the template's name, which its copies keep: the template is built again with each
    // scene, the same each time.
    for (auto it = waiting.begin(); it != waiting.end(); ++it) {
        if ((*it)->gameObject().name() != AchievementTemplate->name()) continue;
        UIAchievement& card = **it;
        waiting.erase(it);
        card.transform().SetParent(&transform(), false);
        card.gameObject().SetActive(true);  // its animator starts over, at full size
        return card.gameObject();
    }
    return MakeCard();
}

GameObject& AchievenmentStack::MakeCard() {
    GameObject& made = Instantiate(*AchievementTemplate, &transform());
    // The mark KeepCard looks for: without it the card is destroyed instead of pooled.
    if (UIAchievement* card = made.GetComponent<UIAchievement>()) card->kept = true;
    return made;
}

void AchievenmentStack::KeepCard(UIAchievement& card) {
    if (!card.kept) {  // not one a stack made: it goes as before
        Destroy(card.gameObject());
        return;
    }
    PoolHolder& holder = PoolHolder::Get();
    holder.Park(card.gameObject());
    holder.achievementCards.emplace_back(card);
}

// The cards shown or waiting wait for the next scene's stack instead of going with this one.
void AchievenmentStack::OnSceneUnloading() {
    for (const Ref<UIAchievement>& waiting : BackLog)
        if (UIAchievement* card = waiting.Get()) KeepCard(*card);
    BackLog.clear();
    // Children are visited from the last to the first, so a card that leaves its panel doesn't
    // shift those still to come.
    for (const Ref<Transform>& panel : StackPanels)
        if (Transform* p = panel.Get())
            for (int i = p->childCount() - 1; i >= 0; --i)
                if (UIAchievement* card = p->GetChild(i).gameObject().GetComponent<UIAchievement>()) KeepCard(*card);
}

// Dead entries are dropped until a live card turns up, and that one ends the call: one card out,
// one card in. Without a panel the queue is left untouched.
void AchievenmentStack::CheckBackLog() {
    Transform* panel = GetCurrentStack();
    if (!panel) return;
    while (!BackLog.empty()) {
        UIAchievement* card = BackLog.front().Get();
        BackLog.pop_front();
        if (!card) continue;  // went with its scene
        card->transform().SetParent(panel, false);
        card->gameObject().SetActive(true);
        card->StartDeathTimer();
        return;
    }
}

}  // namespace zorvik
