/*
 * Drives a row of character models from two numbers: target_, the index being centred, and
 * scroll_, the fractional position that follows it. ShowCategory fills templates_ and models_ as
 * parallel lists; swipes and arrows change target_ through ScrollTo; Update eases scroll_ towards
 * it and Layout derives each model's place, size and turn from the distance between them.
 * RefreshCentred compares wallet, index and unlock state with the last shown values and sets the
 * labels and buttons. After an unlock the model is rebuilt, because the locked look is painted
 * onto the instance.
 */
#include "ui/CharacterScroller.h"

#include <algorithm>
#include <cmath>

#include "foundation/GameUtils.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/kit/CoinManager.h"
#include "platform/kit/SoundManager.h"
#include "platform/math/Mathf.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "progression/AchievementManager.h"
#include "progression/AchievementRewardPayer.h"
#include "progression/Character.h"
#include "progression/CharacterCategory.h"
#include "progression/CharacterManager.h"
#include "ui/AppInfo.h"

namespace zorvik {

namespace {

// Accepts an unset reference, since scene objects may be missing, and skips SetActive when the
// state already matches.
void Show(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.Get(); g && g->activeSelf() != on) g->SetActive(on);
}

// Locked: every part in the lock colour, nothing glowing, so only the outline reads.
void DrawLocked(GameObject& model, Color lockColor) {
    std::vector<MeshRenderer*> renderers;
    model.GetComponentsInChildren(renderers, true);
    for (MeshRenderer* r : renderers) {
        if (r->gameObject().name() == "Shadow") continue;
        // Only the colour channels are replaced; keeping each part's own alpha leaves transparent
        // parts transparent.
        r->color = Color(lockColor.r, lockColor.g, lockColor.b, r->color.a);
        // The emission is read through effectiveMaterial first, so material() is asked for only on
        // parts that really glow.
        if (r->effectiveMaterial().emissionColor != Color::black()) r->material().emissionColor = Color::black();
    }
}

}  // namespace

void CharacterScroller::OnEnable() { AchievementRewardPayer::CharacterUnlocked.Add(this, &CharacterScroller::OnCharacterUnlocked); }
void CharacterScroller::OnDisable() {
    // Pairs with OnEnable, so a disabled screen gets no unlock events and enabling it again does
    // not subscribe it twice.
    AchievementRewardPayer::CharacterUnlocked.Remove(this, &CharacterScroller::OnCharacterUnlocked);
}

// ---- Showing a category -----------------------------------------------------------

void CharacterScroller::Clear() {
    for (const Ref<GameObject>& m : models_)
        if (m) Destroy(*m);
    models_.clear();
    templates_.clear();
    tab_ = Ref<CharacterCategory>();
    target_ = 0;
    scroll_ = 0;
    // -1 matches no valid index, so the next RefreshCentred cannot mistake the new category's
    // character for the one already shown.
    shownIndex_ = -1;
    for (const Ref<GameObject>* o : {&readyLabel, &achievementMarker, &priceObj, &selectButton, &unlockButton, &lockedButton})
        Show(*o, false);
    if (Text* t = nameText.Get()) t->SetText("");
}

void CharacterScroller::ShowCategory(CategoryType type, CharacterCategory* tab) {
    Clear();
    CharacterManager* catalogue = CharacterManager::Instance();
    if (!catalogue) return;
    category_ = type;
    if (tab) tab_ = *tab;
    templates_ = catalogue->GetCharacterCategorys(type);
    // Sized before the loop because Rebuild writes by index. A template that is gone leaves an
    // empty slot, which keeps both lists aligned.
    models_.resize(templates_.size());
    for (std::size_t i = 0; i < templates_.size(); ++i) Rebuild(static_cast<int>(i));
    target_ = catalogue->GetCharacterIndexByCategory(type, CharacterManager::CurrentCharacterName());
    // Setting scroll_ straight to the target opens the category already centred, with no slide
    // from the first character.
    scroll_ = static_cast<float>(target_);
    velocity_ = 0;
    turn_ = 0;
    RefreshCount();
    Layout();
    RefreshCentred(true);
}

void CharacterScroller::Rebuild(int index) {
    // A negative index turns into a huge unsigned value, so the single comparison rejects both
    // ends of the range. CentredCharacter and ModelAt rely on the same conversion.
    auto i = static_cast<std::size_t>(index);
    if (i >= templates_.size() || !carousel) return;
    // The old model goes at once, so it is not left under the carousel beside its replacement.
    if (models_[i]) DestroyImmediate(*models_[i]);
    GameObject* t = templates_[i].Get();
    if (!t) return;
    GameObject& model = Instantiate(*t, carousel.Get());
    model.SetActive(true);
    const Character* c = CharacterOf(t);
    // Locked paint is applied only here, to the new instance and never to the template; an
    // unlocked character therefore gets its own colours back by being rebuilt.
    if (c && !c->IsUnlocked()) DrawLocked(model, lockColor);
    models_[i] = model;
}

void CharacterScroller::RefreshCount() {
    CharacterCategory* tab = tab_.Get();
    CharacterManager* catalogue = CharacterManager::Instance();
    if (tab && catalogue) tab->SetCount(catalogue->UnlockedCount(category_, true), catalogue->GetCharacterCategoryLength(category_));
}

Character* CharacterScroller::CentredCharacter() const {
    auto i = static_cast<std::size_t>(target_);
    return i < templates_.size() ? CharacterOf(templates_[i].Get()) : nullptr;
}

GameObject* CharacterScroller::ModelAt(int index) const {
    auto i = static_cast<std::size_t>(index);
    return i < models_.size() ? models_[i].Get() : nullptr;
}

// ---- Moving ----------------------------------------------------------------------

void CharacterScroller::ScrollTo(int index, bool animate) {
    if (models_.empty()) return;
    target_ = std::clamp(index, 0, static_cast<int>(models_.size()) - 1);
    // An animated move changes only target_ and leaves the easing to Update. The immediate one
    // also clears the velocity, or the old motion would carry the row past its place.
    if (!animate) {
        scroll_ = static_cast<float>(target_);
        velocity_ = 0;
        Layout();
    }
    RefreshCentred(false);
}

void CharacterScroller::Next() { ScrollTo(target_ + 1); }
void CharacterScroller::Previous() { ScrollTo(target_ - 1); }

void CharacterScroller::HandleSwipe() {
    const float x = Input::mousePosition().x;
    if (Input::GetMouseButtonDown(0)) {
        // A press on a button or tab is the widget's.
        EventSystem* events = EventSystem::current();
        dragging_ = !(events && events->IsPointerOverGameObject());
        dragStartX_ = x;
        dragStartScroll_ = scroll_;
    }
    if (!dragging_) return;
    // Pixels to characters: a swipe across half the screen moves about two.
    float perCharacter = std::max(120.0f, static_cast<float>(Screen::width()) * 0.25f);
    // Dragging left makes this negative, which raises scroll_ and brings in the characters on the
    // right.
    float moved = x - dragStartX_;
    if (Input::GetMouseButton(0)) {
        float maxScroll = static_cast<float>(std::max<std::size_t>(models_.size(), 1) - 1);
        // The row may be pulled 0.4 of a character past either end. That is under half, so
        // rounding on release still gives a valid index.
        scroll_ = std::clamp(dragStartScroll_ - moved / perCharacter, -0.4f, maxScroll + 0.4f);
        velocity_ = 0;
    }
    if (Input::GetMouseButtonUp(0)) {
        dragging_ = false;
        if (std::abs(moved) >= swipePixels) {
            // With target 3 and 270 pixels to a character, a 50-pixel drag left puts scroll_ near
            // 3.19, which rounds back to 3; the flick rule makes it 4. ScrollTo clamps the result
            // at the ends. Drags shorter than swipePixels leave target_ alone, and Update eases
            // the row back.
            int nearest = static_cast<int>(std::lround(scroll_));
            // A short flick still moves one character on.
            if (nearest == target_) nearest += moved < 0 ? 1 : -1;
            ScrollTo(nearest);
        }
    }
}

void CharacterScroller::Layout() {
    for (std::size_t i = 0; i < models_.size(); ++i) {
        GameObject* m = models_[i].Get();
        if (!m) continue;
        // d is the signed distance from the centre in characters. With the default settings a
        // model at d = 1 sits 0.85 to the side and 0.35 back at size 0.55; halfway, at d = 0.5,
        // near is 0.5 and the size 0.775.
        float d = static_cast<float>(i) - scroll_;
        float near = 1 - std::min(1.0f, std::abs(d));
        float s = Mathf::Lerp(sideScale, 1.0f, near);
        Transform& t = m->transform();
        t.SetLocalPosition({d * spacing, 0, std::abs(d) * 0.35f});
        t.SetLocalScale({s, s, s});
        // The centred one turns on its own; the others face the camera, turned a little inwards.
        float rest = 180 + std::clamp(d, -1.0f, 1.0f) * (restTurn - 180);
        // With restTurn 160, rest is 160 degrees on the right and 200 on the left, mirrored about
        // 180. Blending by near lets the target swing into its own turn gradually as it arrives.
        float yaw = static_cast<int>(i) == target_ ? Mathf::Lerp(rest, 180 + turn_, near) : rest;
        t.SetLocalEulerAngles({0, yaw, 0});
    }
}

// ---- Per frame -------------------------------------------------------------------

void CharacterScroller::Update() {
    float dt = Time::unscaledDeltaTime();
    if (!models_.empty()) {
        HandleSwipe();
        // Easing pauses during a drag, which sets scroll_ itself; otherwise the two would pull
        // against each other.
        if (!dragging_) scroll_ = Mathf::SmoothDamp(scroll_, static_cast<float>(target_), velocity_, snapTime, dt);
        // The turn builds up only within 0.3 of the target and is zeroed beyond it, so each newly
        // centred character starts from facing the camera. fmod keeps the angle below 360.
        if (std::abs(scroll_ - static_cast<float>(target_)) < 0.3f)
            turn_ = std::fmod(turn_ + turnSpeed * dt, 360.0f);
        else
            turn_ = 0;
        Layout();
    }
    RefreshCentred(false);
    // Zero means no message is pending. Unscaled time lets the message expire even while game time
    // is stopped.
    if (messageUntil_ > 0 && Time::unscaledTime() >= messageUntil_) {
        messageUntil_ = 0;
        if (Text* t = messageText.Get()) t->gameObject().SetActive(false);
    }
}

// Labels and buttons are set again only when what they show has changed.
void CharacterScroller::RefreshCentred(bool force) {
    CoinManager* wallet = CoinManager::Instance();
    int coins = wallet ? wallet->Coins() : 0;
    if (coins != shownCoins_ || force) {
        if (Text* t = walletText.Get()) t->SetText(GameUtils::CommaText(coins));
    }
    Character* c = CentredCharacter();
    bool unlocked = c && c->IsUnlocked();
    // The unlock state is part of the test because it can change while index and coins stay the
    // same.
    if (!force && target_ == shownIndex_ && coins == shownCoins_ && unlocked == shownUnlocked_) return;
    shownCoins_ = coins;
    shownIndex_ = target_;
    shownUnlocked_ = unlocked;
    if (!c) {
        for (const Ref<GameObject>* o : {&readyLabel, &achievementMarker, &priceObj, &selectButton, &unlockButton, &lockedButton})
            Show(*o, false);
        return;
    }
    if (Text* t = nameText.Get()) t->SetText(c->shownName());
    // A free character that is not yet unlocked shows the ready label and no price, yet its button
    // is still unlock or locked, since those follow the unlock state.
    bool free = unlocked || c->isFree;
    Show(readyLabel, free);
    Show(achievementMarker, !free && c->OnlyInAchievement);
    Show(priceObj, !free && !c->OnlyInAchievement);
    if (!free && !c->OnlyInAchievement)
        if (Text* t = priceText.Get()) t->SetText(GameUtils::CommaText(c->price));
    bool affordable = AppInfo::GameMasterOn() || coins >= c->price;
    // Exactly one of the three buttons shows: select when unlocked, otherwise unlock if it is
    // affordable and not tied to an achievement, and locked in the remaining cases.
    Show(selectButton, unlocked);
    Show(unlockButton, !unlocked && affordable && !c->OnlyInAchievement);
    Show(lockedButton, !unlocked && !(affordable && !c->OnlyInAchievement));
}

// ---- Buttons ---------------------------------------------------------------------

void CharacterScroller::OnClickUnlock() {
    Character* c = CentredCharacter();
    if (!c || c->OnlyInAchievement) return;
    if (!c->Unlock()) {
        ShowMessage(kShortageMessage);
        return;
    }
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->rewarded, true, 0.5f);
    // The order matters: Unlock has already succeeded, so Rebuild skips the locked paint, and
    // Layout must follow because a rebuilt model has not been placed in the row yet.
    Rebuild(target_);
    Layout();
    RefreshCount();
    if (AchievementManager* achievements = AchievementManager::Instance())
        if (CharacterManager* catalogue = CharacterManager::Instance())
            achievements->SetAchievementProgress(CategoryTypeName(category_),
                                                 static_cast<float>(catalogue->UnlockedCount(category_, true)), true, true);
    RefreshCentred(true);
}

void CharacterScroller::OnClickSelect() {
    Character* c = CentredCharacter();
    if (!c || !c->IsUnlocked()) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->button, false);
    // The choice is stored before the scene load is requested, so the next scene can find it.
    CharacterManager::SetCurrentCharacterName(c->characterName);
    World::Current().LoadScene("Main");
}

void CharacterScroller::OnClickLocked() {
    Character* c = CentredCharacter();
    if (!c) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->nothing, true, 1);
    ShowMessage(c->OnlyInAchievement ? "Unlocked by an achievement" : kShortageMessage);
}

void CharacterScroller::OnClickBack() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->button, false);
    World::Current().LoadScene("Main");
}

void CharacterScroller::OnCharacterUnlocked(const std::string& name) {
    // Searches the shown category only; a name from another category matches nothing and changes
    // nothing here.
    for (std::size_t i = 0; i < templates_.size(); ++i) {
        const Character* c = CharacterOf(templates_[i].Get());
        if (!c || !SameCharacterName(c->characterName, name)) continue;
        Rebuild(static_cast<int>(i));
        Layout();
        RefreshCount();
        RefreshCentred(true);
    }
}

void CharacterScroller::ShowMessage(const std::string& text) {
    Text* t = messageText.Get();
    if (!t) return;
    t->SetText(text);
    t->gameObject().SetActive(true);
    // A new message replaces the text and restarts the full display time, even if an earlier one
    // was still showing.
    messageUntil_ = static_cast<float>(Time::unscaledTime()) + messageSeconds;
}

}  // namespace zorvik
