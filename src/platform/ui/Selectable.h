#pragma once
// Selectable: the base of widgets the pointer works (Button, Toggle, InputField,
// Dropdown, Scrollbar). It tints its target graphic by state: disabled when not
// interactable (itself or through a CanvasGroup), pressed while the pointer
// holds it, highlighted while the pointer is over it, normal otherwise.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Geometry.h"
#include "platform/ui/CopiedRef.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"

namespace zorvik {

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

    Selectable() = default;
    Selectable(const Selectable& other);
    ~Selectable() override;  // a world torn down without OnDisable must not leave it listed

    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; RefreshState(); }
    // Interactable itself and under no CanvasGroup that forbids it.
    bool IsInteractable() const;

    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g) { targetGraphic_ = g; }
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& c) { colors_ = c; }

    State currentState() const { return state_; }
    // Re-evaluates the state and tints the target graphic.
    void RefreshState();
    // Refreshes every live selectable (the event system does this each frame).
    static void RefreshAll();
    // The enabled selectables, in the order they were enabled.
    static const std::vector<Selectable*>& All() { return live_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnSelect() override {}
    void OnDeselect() override {}

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    bool interactable_ = true;
    CopiedRef<Graphic> targetGraphic_;
    ColorBlock colors_;
    State state_ = State::Normal;
    bool pointerDown_ = false;

private:
    static inline std::vector<Selectable*> live_;  // enabled selectables; removed in OnDisable
};

}  // namespace zorvik
