/*
 * Switches the store's object on and off and reports whether it is shown, through the shared
 * screen helpers.
 */
#include "ui/screens/StorePanel.h"

#include "platform/core/GameObject.h"
#include "ui/screens/ScreenToggles.h"

namespace zorvik {

void StorePanel::Show() { screens::Show(storeUI, true); }
void StorePanel::Hide() { screens::Show(storeUI, false); }
bool StorePanel::IsShown() const { return screens::Shown(storeUI); }

}  // namespace zorvik
