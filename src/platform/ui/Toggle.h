#pragma once
// Toggle: an on/off switch with a check graphic shown while on. In a
// ToggleGroup at most one toggle is on; unless the group allows switching off,
// clicking the toggle that is on keeps it on.

#include <vector>

#include "platform/ui/Selectable.h"
#include "platform/ui/UICallbacks.h"

namespace zorvik {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
    ZV_COMPONENT(Toggle)
public:
    bool isOn() const { return isOn_; }
    // Changes the state and tells the listeners (and the group) when it changed.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    Graphic* graphic() const { return graphic_.Get(); }
    void SetGraphic(Graphic* g) { graphic_ = g; UpdateGraphic(); }
    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    UICallbacks<bool>& onValueChanged() { return onValueChanged_; }

    void OnPointerClick(PointerEventData& e) override;

    Toggle() = default;
    Toggle(const Toggle& other);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void UpdateGraphic();

    bool isOn_ = false;
    CopiedRef<Graphic> graphic_;
    CopiedRef<ToggleGroup> group_;
    UICallbacks<bool> onValueChanged_;
};

class ToggleGroup : public Behaviour {
    ZV_COMPONENT(ToggleGroup)
public:
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool v) { allowSwitchOff_ = v; }

    // Toggles that are on, in the order they joined the group.
    void ActiveToggles(std::vector<Toggle*>& out) const;
    Toggle* FirstActiveToggle() const;
    bool AnyTogglesOn() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // Turns every other toggle off because `toggle` came on.
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);

    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);

private:
    void EnsureValidState();

    bool allowSwitchOff_ = false;
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace zorvik
