/*
 * Show writes at once unless a notice is being held, in which case the text goes to waiting_ and
 * the OK handler shows it later. Only the latest waiting text is kept.
 */
#include "ui/screens/MessageBox.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "ui/screens/ScreenToggles.h"

namespace zorvik {

void MessageBox::Show(std::string_view text) {
    if (holding_ && !messageShown().empty()) {
        waiting_ = text;
        return;
    }
    holding_ = false;
    screens::Write(saved_text, text);
    screens::Show(msgUI, true);
}

void MessageBox::ShowUntilRead(std::string_view text) {
    // What the notice covers comes back after it.
    if (!holding_ && !messageShown().empty()) waiting_ = messageShown();
    // Cleared first, or Show would queue this text instead of writing it while another notice is
    // up.
    holding_ = false;
    Show(text);
    holding_ = true;
}

void MessageBox::OnHideSavedGameResultMsbbox() {
    if (holding_ && !waiting_.empty()) {
        // Must be false before Show, which would otherwise put the text back in waiting_.
        holding_ = false;
        std::string next = std::move(waiting_);
        waiting_.clear();
        Show(next);
        return;
    }
    holding_ = false;
    waiting_.clear();
    screens::Show(msgUI, false);
}

std::string_view MessageBox::messageShown() const {
    if (!msgUI || !msgUI->activeSelf() || !saved_text) return {};
    return saved_text->text();
}

}  // namespace zorvik
