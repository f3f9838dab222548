#pragma once
// LoadingScreen: the cover over everything while the game scene prepares, with
// a line that says what it waits for.

#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace zorvik {

class GameObject;
class Text;

class LoadingScreen : public Behaviour {
    ZV_COMPONENT(LoadingScreen)
public:
    // ---- Set in the scene ----
    Ref<GameObject> loadingUI;
    Ref<Text> loadingTxt;

    void Show(bool show);
    // Hides the cover and puts its line back to the plain text.
    void Hide();
    void SetText(std::string_view text);
    bool IsShown() const;
};

}  // namespace zorvik
