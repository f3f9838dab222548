/*
 * Runs the display around a run: score, coins, level title, key pad, buff icons and the progress
 * towards the next map. The ShowFor methods set which parts are visible, Update polls the
 * counters, and the handlers hooked up in OnEnable react to score, level, buff and item events.
 * Buff icons are recycled: TakeIcon brings one into the row, KeepIcon parks it with PoolHolder,
 * and iconSources_ remembers which template each came from. Because the parked icons outlive a
 * scene, the next HUD can take them over.
 */
#include "ui/screens/HudScreen.h"

#include <algorithm>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "flow/GameManager.h"
#include "foundation/GameUtils.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kit/CoinManager.h"
#include "platform/kit/ScoreManager.h"
#include "platform/ui/CountdownTimer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/Buff.h"
#include "player/BuffManager.h"
#include "player/KeyPadController.h"
#include "ui/AppInfo.h"
#include "ui/screens/ScreenToggles.h"
#include "world/ItemManager.h"
#include "world/LevelManager.h"
#include "world/PoolHolder.h"

namespace zorvik {
namespace {

using namespace screens;

// None, or a value outside the enum, leaves the switch and is named "None".
std::string_view BuffTypeName(BuffType type) {
    switch (type) {
        case BuffType::Shield: return "Shield";
        case BuffType::Magnet: return "Magnet";
        case BuffType::None: break;
    }
    return "None";
}

// The name of a buff kind's HUD icon. The engine keeps a template's name on its
// copies, so the HUD gives each icon the name it later looks for.
std::string IconName(BuffType type) { return fmt::format("{}(Clone)", BuffTypeName(type)); }

// Gives the first matching entry's count, and 0 for an item the condition does not ask for.
int NeededCount(const UnlockCondition& condition, ItemType type) {
    for (const Need_Item& need : condition.need_item)
        if (need.needType == type) return need.useCount;
    return 0;
}

// Whatever is not Shield reads the magnet count, so callers must sort out other item types first,
// as both do here.
int UsedCount(const ItemManager* items, ItemType type) {
    if (!items) return 0;
    return type == ItemType::Shield ? items->UseItemCount_Sheild : items->UseItemCount_Magnet;
}

}  // namespace

// Invoke and CancelInvoke in OnLevelChange find the method by this string, so the three must stay
// spelled alike.
HudScreen::HudScreen() { Expose("HideTitleChange", &HudScreen::HideTitleChange); }

void HudScreen::OnEnable() {
    ScoreManager::ScoreUpdated.Add(this, &HudScreen::OnScoreUpdated);
    LevelManager::LevelChange.Add(this, &HudScreen::OnLevelChange);
    BuffManager::OnSpawn.Add(this, &HudScreen::BuffSpawn);
    BuffManager::OnDeSpawn.Add(this, &HudScreen::BuffDeSpawn);
    ItemManager::OnItemUsed.Add(this, &HudScreen::OnItemUsed);
    World::Current().activeSceneUnloading.Add(this, &HudScreen::OnSceneUnloading);
}

// Mirrors OnEnable entry by entry; a handler added there must be removed here, or it stays
// registered while the HUD is disabled.
void HudScreen::OnDisable() {
    ScoreManager::ScoreUpdated.Remove(this, &HudScreen::OnScoreUpdated);
    LevelManager::LevelChange.Remove(this, &HudScreen::OnLevelChange);
    BuffManager::OnSpawn.Remove(this, &HudScreen::BuffSpawn);
    BuffManager::OnDeSpawn.Remove(this, &HudScreen::BuffDeSpawn);
    ItemManager::OnItemUsed.Remove(this, &HudScreen::OnItemUsed);
    World::Current().activeSceneUnloading.Remove(this, &HudScreen::OnSceneUnloading);
}

void HudScreen::Start() {
    iconSources_.reserve(4);
    KeepIconsAhead();
    // An animator set in the scene wins; otherwise the one on the score text is used.
    if (Text* t = score.Get(); t && !scoreAnimator) scoreAnimator = t->GetComponent<Animator>();
}

// ---- Screens ----------------------------------------------------------------------

void HudScreen::Reset() {
    Show(header, false);
    for (const Ref<Text>* t : {&title, &titleChange, &score}) ShowOf(*t, false);
    ShowKeyPad(false, false);
    ShowPauseButton(false);
}

void HudScreen::ShowForStart() {
    Show(header, true);
    ShowOf(title, true);
    // The best score and the next-map panel trade places: wherever one of the two is shown, the
    // other is hidden.
    Show(BestScoreObj, true);
    Show(NextLevelInfoObj, false);
}

void HudScreen::ShowForRun() {
    Show(header, true);
    ShowOf(score, true);
    ShowOf(title, false);
    // Decides between the best score and the next-map panel, so neither is set in this method.
    InitNextLevelInfo();
    ShowPauseButton(true);
    // The pad's up-jump is offered on levels that fire bullets, those with a bulletFrequency above
    // 0. Without a current level the pad is left as it is.
    if (gameManager)
        if (const LevelInfo* level = gameManager->GetCurrentLevelInfo()) ShowKeyPad(true, level->level.bulletFrequency > 0);
}

void HudScreen::ShowForGameOver() {
    Show(header, true);
    ShowOf(score, true);
    ShowOf(title, false);
    ShowOf(titleChange, false);
    Show(NextLevelInfoObj, false);
    ShowKeyPad(false, false);
    ShowPauseButton(false);
    Show(BestScoreObj, true);
}

void HudScreen::ShowPauseButton(bool show) { Show(pauseButton, show); }

void HudScreen::ShowScore(bool show) { ShowOf(score, show); }

// ---- Per frame ------------------------------------------------------------------

void HudScreen::Update() {
    if (Text* gm = gmText.Get()) gm->SetEnabled(AppInfo::GameMasterOn());
    if (ScoreManager* scores = ScoreManager::Instance()) {
        // The last written value is compared first, so the number is formatted and the text set
        // only on a change, not every frame. The high score and the coins below work the same way.
        if (scores->Score() != _UpdateScore) {
            _UpdateScore = scores->Score();
            Write(score, GameUtils::CommaText(_UpdateScore));
        }
        if (scores->HighScore() != _UpdateHighScore) {
            _UpdateHighScore = scores->HighScore();
            Write(bestScore, GameUtils::CommaText(_UpdateHighScore));
        }
    }
    if (CoinManager* wallet = CoinManager::Instance(); wallet && wallet->Coins() != _UpdateCoin) {
        _UpdateCoin = wallet->Coins();
        Write(coinText, GameUtils::CommaText(_UpdateCoin));
    }
}

// ---- Event handlers -------------------------------------------------------------

void HudScreen::OnScoreUpdated(int /*newScore*/) {
    // Plays just the animation; the number itself is written by the next Update that sees the new
    // score.
    if (Animator* a = scoreAnimator.Get(); a && a->gameObject().activeInHierarchy()) a->Play("NewScore");
    UpdateConditionScore();
}

void HudScreen::OnLevelChange(const LevelInfo& level) {
    ShowOf(titleChange, true);
    // A hide still pending from the last level change would cut this title short. With
    // titleChangeSeconds at 2 and changes at 0 s and 1.5 s, the title now goes at 3.5 s instead of
    // 2 s.
    CancelInvoke("HideTitleChange");
    Invoke("HideTitleChange", titleChangeSeconds);
    // A level change outside play must not bring the key pad up over another screen.
    if (gameManager && gameManager->gameState() == GameState::Playing)
        ShowKeyPad(true, level.level.bulletFrequency > 0);
}

void HudScreen::HideTitleChange() { ShowOf(titleChange, false); }

void HudScreen::OnItemUsed(ItemType /*type*/) { UpdateNextLevelInfo(); }

// ---- Key pad ------------------------------------------------------------------------

void HudScreen::ShowKeyPad(bool show, bool upJump) {
    KeyPadController* pad = keyPadControl.Get();
    if (!pad) return;
    if (!show) {
        pad->Hide();
        return;
    }
    // Without an ItemManager the pad still appears, with both counts at 0.
    ItemManager* items = ItemManager::Instance();
    pad->Show(items ? items->MagnetCount() : 0, items ? items->ShieldCount() : 0, upJump);
}

// ---- Buff icons -----------------------------------------------------------------------

void HudScreen::BuffSpawn(Buff& buff) {
    Transform* list = buffList.Get();
    if (!list || !buff.iconTemplate) return;
    GameObject& icon = TakeIcon(*buff.iconTemplate, *list);
    // BuffDeSpawn finds the icon by this name. A reused icon usually has it already, and the check
    // saves setting it again.
    if (std::string name = IconName(buff.type); icon.name() != name) icon.set_name(name);
    icon.transform().SetLocalScale(Vector3::one());
    if (auto* countdown = icon.GetComponentInChildren<CountdownTimer>(true)) countdown->SetInputTime(buff.Delay);
}

// Takes out one icon per call, the first in the row with the kind's name, so two buffs of one kind
// need two calls.
void HudScreen::BuffDeSpawn(Buff& buff) {
    Transform* list = buffList.Get();
    if (!list) return;
    std::string name = IconName(buff.type);
    for (Transform* child : list->children()) {
        GameObject& icon = child->gameObject();
        // An icon already on its way out may still be in the row; parking it would leave a dead
        // entry in the pool.
        if (icon.name() != name || icon.isBeingDestroyed()) continue;
        KeepIcon(icon);
        // The loop has to end here, since KeepIcon has just taken a child out of the list being
        // walked.
        return;
    }
}

// An icon that waits for the next buff of its template, or a new one; shown last in the row.
GameObject& HudScreen::TakeIcon(GameObject& iconTemplate, Transform& list) {
    auto& kept = PoolHolder::Get().buffIcons;
    // Entries whose icon is gone are dropped first, so the search below can dereference what it
    // finds.
    std::erase_if(kept, [](const auto& entry) { return !entry.second || entry.second->isBeingDestroyed(); });
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (it->first.Get() != &iconTemplate) continue;
        // The reference is to the icon itself, not to the pool entry, so it stays valid after the
        // erase. Erasing also keeps the same icon from being handed out twice.
        GameObject& icon = *it->second;
        kept.erase(it);
        icon.transform().SetParent(&list, false);
        icon.transform().SetAsLastSibling();
        icon.SetActive(true);
        // The icon may have been parked by an earlier scene's HUD, in which case this one has no
        // record of its template yet.
        Remember(icon, iconTemplate);
        return icon;
    }
    GameObject& made = Instantiate(iconTemplate, &list);
    Remember(made, iconTemplate);
    return made;
}

// Records an icon's template once, for KeepIcon to look up later. Entries of destroyed icons are
// cleared on the way, so the list does not grow with them.
void HudScreen::Remember(GameObject& icon, GameObject& iconTemplate) {
    std::erase_if(iconSources_, [](const auto& entry) { return !entry.first; });
    for (const auto& [shown, from] : iconSources_)
        if (shown.Get() == &icon) return;
    iconSources_.emplace_back(Ref<GameObject>(icon), Ref<GameObject>(iconTemplate));
}

// An icon of each buff kind waits from the launch on, so a kind's first buff makes none.
void HudScreen::KeepIconsAhead() {
    BuffManager* manager = BuffManager::Instance();
    Transform* list = buffList.Get();
    if (!manager || !list) return;
    // The row's room for an icon of each kind: showing one in a run allocates nothing.
    list->ReserveChildren(list->childCount() + static_cast<int>(manager->buffs.size()));
    for (const Ref<GameObject>& t : manager->buffs) {
        const Buff* buff = t ? t->GetComponent<Buff>() : nullptr;
        GameObject* iconTemplate = buff ? buff->iconTemplate.Get() : nullptr;
        if (!iconTemplate) continue;
        // An icon left in the pool by an earlier scene is enough, so reloading a scene does not
        // pile up spares.
        bool waiting = false;
        for (const auto& [from, icon] : PoolHolder::Get().buffIcons) waiting = waiting || (icon && from.Get() == iconTemplate);
        if (waiting) continue;
        GameObject& made = Instantiate(*iconTemplate, list);
        // Must come before KeepIcon, which destroys an icon it finds no template for.
        Remember(made, *iconTemplate);
        KeepIcon(made);
    }
}

// Out of the row at once, waiting hidden with the pool holder.
void HudScreen::KeepIcon(GameObject& icon) {
    Ref<GameObject> source;
    for (const auto& [shown, from] : iconSources_)
        if (shown.Get() == &icon) source = from;
    if (!source) {  // not one of ours: it goes as before
        icon.SetActive(false);
        Destroy(icon);
        return;
    }
    // The entry pairs the template with the parked icon, and TakeIcon searches by that template.
    PoolHolder& holder = PoolHolder::Get();
    holder.Park(icon);
    holder.buffIcons.emplace_back(source, Ref<GameObject>(icon));
}

// The icons still shown wait for the next scene's HUD instead of going with this one.
void HudScreen::OnSceneUnloading() {
    Transform* list = buffList.Get();
    if (!list) return;
    while (list->childCount() > 0) KeepIcon(list->GetChild(list->childCount() - 1).gameObject());
}

// ---- Next-map progress ------------------------------------------------------------------

void HudScreen::InitNextLevelInfo() {
    LevelManager* levels = gameManager ? gameManager->levelManager.Get() : nullptr;
    if (!levels) return;
    AppInfo* app = AppInfo::Instance();
    // Map types are taken to follow each other in enum order: on type 2 the question is whether
    // type 3 is open. Without an AppInfo it counts as locked.
    auto next = static_cast<MapType>(static_cast<int>(levels->currentMapType) + 1);
    if (app && app->IsUnLock(next)) {
        Show(BestScoreObj, true);
        Show(NextLevelInfoObj, false);
        return;
    }
    Show(BestScoreObj, false);
    Show(NextLevelInfoObj, true);
    const UnlockCondition* condition = levels->GetUnlockCondition(levels->currentMapType);
    // Works only once the panel is shown, because UpdateConditionScore returns early while it is
    // hidden.
    UpdateConditionScore();
    if (Transform* parent = ItemConditionParent.Get())
        for (Transform* child : parent->children()) {
            // Hidden as well as destroyed, so an old row cannot show beside the new ones in the
            // meantime.
            child->gameObject().SetActive(false);
            Destroy(child->gameObject());
        }
    // Cleared before the early return below, so that no entry is left for a row just destroyed.
    nextLevelInfos.clear();
    if (!condition || !conditionPrefab || !ItemConditionParent) return;
    ItemManager* items = ItemManager::Instance();
    for (const Need_Item& need : condition->need_item) {
        GameObject& row = Instantiate(*conditionPrefab, ItemConditionParent.Get());
        row.transform().SetLocalScale(Vector3::one());
        if (!row.activeSelf()) row.SetActive(true);
        Transform* textObj = row.transform().Find("Text");
        Transform* imageObj = row.transform().Find("Image");
        Text* text = textObj ? textObj->gameObject().GetComponent<Text>() : nullptr;
        Image* image = imageObj ? imageObj->gameObject().GetComponent<Image>() : nullptr;
        if (need.needType == ItemType::Shield || need.needType == ItemType::Magnet) {
            // Caps the figure for the first text: 7 uses of 5 needed read "5 / 5". The inner max
            // keeps the upper bound from falling below 0, since std::clamp is undefined when its
            // bounds are reversed.
            int used = std::clamp(UsedCount(items, need.needType), 0, std::max(need.useCount, 0));
            if (text) text->SetText(fmt::format("{} / {}", used, need.useCount));
            if (image && items)
                image->SetSprite(need.needType == ItemType::Shield ? items->sprite_Shield : items->sprite_Magnet);
        }
        // A row without a Text is still listed, with an empty reference that UpdateNextLevelInfo
        // skips.
        nextLevelInfos.emplace_back(need.needType, text ? Ref<Text>(*text) : Ref<Text>());
    }
}

// Runs on each score event, so it leaves at once when the panel is hidden.
void HudScreen::UpdateConditionScore() {
    if (!Shown(NextLevelInfoObj)) return;
    LevelManager* levels = gameManager ? gameManager->levelManager.Get() : nullptr;
    const UnlockCondition* condition = levels ? levels->GetUnlockCondition(levels->currentMapType) : nullptr;
    if (!condition) return;
    ScoreManager* scores = ScoreManager::Instance();
    // This is the score on the map the condition names, which need not be the one being played.
    int score = scores ? scores->GetScore(static_cast<int>(condition->need_map.needType)) : 0;
    // The map opens at the game over; until then the row tells the score is already there.
    bool met = score >= condition->need_map.score;
    // Reaching the figure exactly is enough: 50 points of 50 needed read "Score met :" and add the
    // check mark, while 49 keep "Need Score :".
    Write(Maptitle, met ? "Score met :" : "Need Score :");
    std::string figure = GameUtils::CommaText(condition->need_map.score);
    Write(ConditionScore, met ? figure + " \u2713" : figure);
}

// Refreshes each row after an item is used: 3 uses of 5 needed read "3 / 5". Without a condition
// the needed count is 0, so rows with uses keep their text.
void HudScreen::UpdateNextLevelInfo() {
    LevelManager* levels = gameManager ? gameManager->levelManager.Get() : nullptr;
    const UnlockCondition* condition = levels ? levels->GetUnlockCondition(levels->currentMapType) : nullptr;
    ItemManager* items = ItemManager::Instance();
    for (auto& [type, text] : nextLevelInfos) {
        if (type != ItemType::Shield && type != ItemType::Magnet) continue;
        int needed = condition ? NeededCount(*condition, type) : 0;
        int used = UsedCount(items, type);
        // More uses than needed leave the row at its last text: "5 / 5", not "7 / 5".
        if (needed >= used && text) text->SetText(fmt::format("{} / {}", used, needed));
    }
}

// Null has two meanings here: no row for that item, or a row whose Text is missing.
Text* HudScreen::NextLevelInfoText(ItemType type) const {
    for (const auto& [t, text] : nextLevelInfos)
        if (t == type) return text.Get();
    return nullptr;
}

}  // namespace zorvik
