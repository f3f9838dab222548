#include "ui/screens/MessageBox.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "ui/screens/ScreenToggles.h"

namespace zorvik {

void MessageBox::Show(std::string_view text) {
    screens::Write(saved_text, text);
    screens::Show(msgUI, true);
}

void MessageBox::OnHideSavedGameResultMsbbox() { screens::Show(msgUI, false); }

std::string_view MessageBox::messageShown() const {
    if (!msgUI || !msgUI->activeSelf() || !saved_text) return {};
    return saved_text->text();
}

}  // namespace zorvik
