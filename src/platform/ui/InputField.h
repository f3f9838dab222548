#pragma once
// InputField: a one-line text box. A press focuses it; while focused it takes
// the text typed each frame (Input::inputString) up to `characterLimit`
// characters, Backspace removes the last character, and Return (or a press
// elsewhere) ends the edit and tells onEndEdit. The label shows the text with a
// caret while focused; the placeholder shows while the text is empty.

#include <string>
#include <string_view>

#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UICallbacks.h"

namespace zorvik {

class InputField : public Selectable, public IPointerClickHandler, public IUpdateSelectedHandler {
    ZV_COMPONENT(InputField)
public:
    const std::string& text() const { return text_; }
    // Sets the text (cut to the limit) and tells onValueChanged when it changed.
    void SetText(std::string_view t);
    void SetTextWithoutNotify(std::string_view t);
    // Characters (not bytes) allowed; 0 for no limit.
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int n);

    Text* textComponent() const { return textComponent_.Get(); }
    void SetTextComponent(Text* t) { textComponent_ = t; UpdateLabel(); }
    Graphic* placeholder() const { return placeholder_.Get(); }
    void SetPlaceholder(Graphic* g) { placeholder_ = g; UpdateLabel(); }

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    UICallbacks<const std::string&>& onValueChanged() { return onValueChanged_; }
    UICallbacks<const std::string&>& onEndEdit() { return onEndEdit_; }
    UICallbacks<const std::string&>& onSubmit() { return onSubmit_; }

    void OnPointerClick(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnUpdateSelected() override;

    InputField() = default;
    InputField(const InputField& other);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Assign(std::string_view t, bool notify);
    void UpdateLabel();

    std::string text_;
    int characterLimit_ = 0;
    CopiedRef<Text> textComponent_;
    CopiedRef<Graphic> placeholder_;
    bool focused_ = false;
    UICallbacks<const std::string&> onValueChanged_;
    UICallbacks<const std::string&> onEndEdit_;
    UICallbacks<const std::string&> onSubmit_;
};

// Number of UTF-8 characters in `s`.
std::size_t Utf8Length(std::string_view s);
// Byte length of the first `chars` characters of `s`.
std::size_t Utf8Prefix(std::string_view s, std::size_t chars);

}  // namespace zorvik
