/*
 * Edits a line of UTF-8 text from each frame's keyboard input. Clicks and selection both lead to
 * ActivateInputField; while focused_ is set, OnUpdateSelected builds the next text and passes it
 * to Assign, which cuts it to the limit, stores it, refreshes the label and notifies.
 * DeactivateInputField ends the edit and reports the final text.
 */
#include "platform/ui/InputField.h"

#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

namespace zorvik {

namespace {
// Bytes after a character's first have the top bits 10: in C3 A9, only A9 matches.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

std::size_t Utf8Length(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += IsContinuation(c) ? 0 : 1;
    return n;
}

std::size_t Utf8Prefix(std::string_view s, std::size_t chars) {
    std::size_t i = 0, seen = 0;
    while (i < s.size()) {
        if (!IsContinuation(static_cast<unsigned char>(s[i]))) {
            // Stops at the first byte past the wanted characters: for "aéb" and 2 it returns 3, as
            // é takes two bytes.
            if (seen == chars) return i;
            ++seen;
        }
        ++i;
    }
    return s.size();
}

// focused_ is not copied, so a copy starts unfocused.
InputField::InputField(const InputField& other)
    : Selectable(other),
      IPointerClickHandler(other),
      IUpdateSelectedHandler(other),
      text_(other.text_),
      characterLimit_(other.characterLimit_),
      textComponent_(other.textComponent_),
      placeholder_(other.placeholder_),
      onValueChanged_(other.onValueChanged_),
      onEndEdit_(other.onEndEdit_),
      onSubmit_(other.onSubmit_) {
    textComponent_.NoteCopiedFrom(other.gameObject());
    placeholder_.NoteCopiedFrom(other.gameObject());
}

void InputField::Awake() {
    Selectable::Awake();
    textComponent_.Rebind(gameObject());
    placeholder_.Rebind(gameObject());
}

void InputField::SetText(std::string_view t) { Assign(t, true); }
void InputField::SetTextWithoutNotify(std::string_view t) { Assign(t, false); }

void InputField::SetCharacterLimit(int n) {
    characterLimit_ = n < 0 ? 0 : n;
    // Trims the present text to the new limit; text that already fits triggers no callback.
    Assign(text_, true);
}

void InputField::Assign(std::string_view t, bool notify) {
    if (characterLimit_ > 0) t = t.substr(0, Utf8Prefix(t, static_cast<std::size_t>(characterLimit_)));
    if (t == text_) return;
    text_.assign(t);
    UpdateLabel();
    if (notify) onValueChanged_.Invoke(text_);
}

void InputField::UpdateLabel() {
    if (Text* label = textComponent_.Get()) {
        if (focused_) {
            std::string shown = text_;
            shown += '|';
            label->SetText(shown);
        } else {
            label->SetText(text_);
        }
        // Typed text is shown as typed, never as markup.
        label->SetSupportRichText(false);
    }
    if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty() && !focused_);
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || focused_) return;
    // Set before selecting, so an OnSelect that follows returns at the guard.
    focused_ = true;
    UpdateLabel();
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(&gameObject());
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the callback, so a listener that deactivates again does not report twice.
    focused_ = false;
    UpdateLabel();
    onEndEdit_.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }
void InputField::OnSelect() { ActivateInputField(); }
void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnUpdateSelected() {
    if (!focused_) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    std::string_view typed = Input::inputString();
    const bool back = Input::GetKeyDown(KeyCode::Backspace), enter = Input::GetKeyDown(KeyCode::Return);
    if (typed.empty() && !back && !enter) return;
    std::string next = text_;
    bool changed = false;
    for (std::size_t i = 0; i < typed.size();) {
        // One whole UTF-8 character at a time, so the limit never splits one.
        std::size_t len = 1;
        while (i + len < typed.size() && IsContinuation(static_cast<unsigned char>(typed[i + len]))) ++len;
        unsigned char lead = static_cast<unsigned char>(typed[i]);
        // Control characters are dropped. The limit is checked against next as it grows: with
        // limit 5 and four characters present, typing "ab" adds only a.
        if (lead >= 0x20 && lead != 0x7F &&
            (characterLimit_ == 0 || Utf8Length(next) < static_cast<std::size_t>(characterLimit_))) {
            next.append(typed.substr(i, len));
            changed = true;
        }
        i += len;
    }
    // Runs after the typed text, so Backspace in the same frame removes the newest character.
    if (back && !next.empty()) {
        std::size_t cut = next.size() - 1;
        while (cut > 0 && IsContinuation(static_cast<unsigned char>(next[cut]))) --cut;
        next.resize(cut);
        changed = true;
    }
    // Stored before Return is handled, so onSubmit sees this frame's typing; onEndEdit follows it.
    if (changed) Assign(next, true);
    if (enter) {
        onSubmit_.Invoke(text_);
        DeactivateInputField();
    }
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    // Disabling a focused field still ends its edit and tells onEndEdit.
    DeactivateInputField();
    Selectable::OnDisable();
}

}  // namespace zorvik
