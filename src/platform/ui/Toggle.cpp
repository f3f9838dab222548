/*
 * Keeps a switch's state, its check graphic and its group in step, with clicks and setters going
 * through Set. A change is stored and drawn first, then the group turns the others off, and the
 * toggle's own listeners run last. Membership follows the enabled state: OnEnable registers and
 * OnDisable unregisters, so a disabled toggle keeps isOn_ but no longer counts in its group.
 */
#include "platform/ui/Toggle.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace zorvik {

Toggle::Toggle(const Toggle& other)
    : Selectable(other),
      IPointerClickHandler(other),
      isOn_(other.isOn_),
      graphic_(other.graphic_),
      group_(other.group_),
      onValueChanged_(other.onValueChanged_) {
    // The copy holds a reference to the group but is not in its toggles_ until OnEnable registers
    // it. Awake later rebinds both references to the copy's own object.
    graphic_.NoteCopiedFrom(other.gameObject());
    group_.NoteCopiedFrom(other.gameObject());
}

void Toggle::Awake() {
    Selectable::Awake();
    graphic_.Rebind(gameObject());
    group_.Rebind(gameObject());
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    ToggleGroup* g = group_.Get();
    // In a group that must keep one on, the toggle that is on cannot switch itself off.
    if (!on && g && !g->allowSwitchOff() && isActiveAndEnabled() && g->FirstActiveToggle() == this) {
        std::vector<Toggle*> active;
        g->ActiveToggles(active);
        if (active.size() == 1) return;
    }
    isOn_ = on;
    UpdateGraphic();
    if (on && g && isActiveAndEnabled()) g->NotifyToggleOn(*this, notify);
    if (notify) onValueChanged_.Invoke(isOn_);
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic_.Get()) g->SetEnabled(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
    // Has to come before group_ is overwritten, or the old group would keep listing this toggle.
    // While inactive only the reference changes, and OnEnable registers later.
    if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(*this);
    group_ = group;
    if (group && isActiveAndEnabled()) group->RegisterToggle(*this);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.Get()) g->RegisterToggle(*this);
    UpdateGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(*this);
    Selectable::OnDisable();
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    for (const Ref<Toggle>& t : toggles_)
        if (t.Get() == &toggle) return;
    toggles_.emplace_back(&toggle);
    // A toggle that joins while on turns the others off.
    if (toggle.isOn()) NotifyToggleOn(toggle, true);
    else EnsureValidState();
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                  [&](const Ref<Toggle>& t) { return !t || t.Get() == &toggle; }),
                   toggles_.end());
}

// Writes isOn_ directly, so the keep-one-on test in Set does not run. The loop goes by index
// because a listener may register a toggle and make toggles_ reallocate.
void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    for (std::size_t i = 0; i < toggles_.size(); ++i) {
        Toggle* t = toggles_[i].Get();
        if (!t || t == &toggle || !t->isOn()) continue;
        t->isOn_ = false;
        t->UpdateGraphic();
        if (sendCallback) t->onValueChanged_.Invoke(false);
    }
}

void ToggleGroup::ActiveToggles(std::vector<Toggle*>& out) const {
    out.clear();
    for (const Ref<Toggle>& t : toggles_)
        if (Toggle* p = t.Get(); p && p->isOn()) out.push_back(p);
}

Toggle* ToggleGroup::FirstActiveToggle() const {
    for (const Ref<Toggle>& t : toggles_)
        if (Toggle* p = t.Get(); p && p->isOn()) return p;
    return nullptr;
}

bool ToggleGroup::AnyTogglesOn() const { return FirstActiveToggle() != nullptr; }

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    for (std::size_t i = 0; i < toggles_.size(); ++i) {
        Toggle* t = toggles_[i].Get();
        if (!t || !t->isOn()) continue;
        t->isOn_ = false;
        t->UpdateGraphic();
        if (sendCallback) t->onValueChanged_.Invoke(false);
    }
}

void ToggleGroup::EnsureValidState() {
    // With switching off disallowed, the first toggle to join an empty group while off is turned
    // on here, and its listeners are told.
    if (allowSwitchOff_ || AnyTogglesOn() || toggles_.empty()) return;
    if (Toggle* first = toggles_.front().Get()) first->Set(true, true);
}

}  // namespace zorvik
