#pragma once
// Dropdown: a caption showing the selected option; a click opens a list of the
// options over everything (with a screen-wide blocker that closes it), and a
// click on an option selects it, closes the list and tells onValueChanged.

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UICallbacks.h"

namespace zorvik {

class Dropdown : public Selectable, public IPointerClickHandler {
    ZV_COMPONENT(Dropdown)
public:
    struct OptionData {
        std::string text;
        Sprite image;
    };

    const std::vector<OptionData>& options() const { return options_; }
    void AddOptions(const std::vector<std::string>& texts);
    void AddOption(OptionData option);
    void ClearOptions();

    int value() const { return value_; }
    // Selects an option (clamped to the list) and tells the listeners when it changed.
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    // The text of the selected option ("" when there are none).
    const std::string& selectedText() const;
    void RefreshShownValue();

    Text* captionText() const { return captionText_.Get(); }
    void SetCaptionText(Text* t) { captionText_ = t; RefreshShownValue(); }
    UICallbacks<int>& onValueChanged() { return onValueChanged_; }

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    // The open list's option objects, in order (empty when closed).
    GameObject* listObject() const { return list_.Get(); }

    void OnPointerClick(PointerEventData& e) override;

    Dropdown() = default;
    Dropdown(const Dropdown& other);

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void Select(int v, bool notify);

    std::vector<OptionData> options_;
    int value_ = 0;
    CopiedRef<Text> captionText_;
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
    float itemHeight_ = 0;  // 0: the dropdown's own height
    UICallbacks<int> onValueChanged_;
};

}  // namespace zorvik
