/*
 * Thin switches for the loading cover and its line of text.
 */
#include "ui/screens/LoadingScreen.h"

#include "platform/ui/Text.h"
#include "ui/screens/ScreenToggles.h"

namespace zorvik {

namespace {
constexpr const char* kLoadingText = "LOADING...";
}

void LoadingScreen::Show(bool show) { screens::Show(loadingUI, show); }

void LoadingScreen::Hide() {
    screens::Show(loadingUI, false);
    screens::Write(loadingTxt, kLoadingText);
}

void LoadingScreen::SetText(std::string_view text) { screens::Write(loadingTxt, text); }

// Checks the whole hierarchy: the cover also counts as hidden when a parent is inactive.
bool LoadingScreen::IsShown() const { return loadingUI && loadingUI->activeInHierarchy(); }

}  // namespace zorvik
