#pragma once
// MessageBox: the dialog with one line of text and an OK button that tells the
// result of a cloud load or save. A notice the player must read (a damaged cloud
// save set aside) is never replaced by a later message: the later one waits for
// its OK.

#include <string>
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
    // Shows `text` until the player presses OK, whatever is shown meanwhile.
    void ShowUntilRead(std::string_view text);
    // The OK button.
    void OnHideSavedGameResultMsbbox();
    // The text when the box is shown, else empty.
    std::string_view messageShown() const;

private:
    bool holding_ = false;  // a notice is up until OK
    std::string waiting_;   // the latest message shown meanwhile, for after the notice
};

}  // namespace zorvik
