#pragma once
// MessageBox: the dialog with one line of text and an OK button that tells the
// result of a cloud load or save.

#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace zorvik {

class GameObject;
class Text;

class MessageBox : public Behaviour {
    ZV_COMPONENT(MessageBox)
public:
    // ---- Set in the scene ----
    Ref<GameObject> msgUI;
    Ref<Text> saved_text;

    void Show(std::string_view text);
    // The OK button.
    void OnHideSavedGameResultMsbbox();
    // The text when the box is shown, else empty.
    std::string_view messageShown() const;
};

}  // namespace zorvik
