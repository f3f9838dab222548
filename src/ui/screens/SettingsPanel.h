#pragma once
// SettingsPanel: the music and effect switches, the sign-in button with the
// signed-in player's id, and the cloud Load and Save buttons (locked while a
// load would find nothing). It keeps them current every frame while shown.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace zorvik {

class Button;
class GameObject;
class Image;
class Text;

class SettingsPanel : public Behaviour {
    ZV_COMPONENT(SettingsPanel)
public:
    // ---- Set in the scene (any may be missing) ----
    Ref<GameObject> settingsUI, soundOnBtn, soundOffBtn, soundEffectOnBtn, soundEffectOffBtn;
    Ref<GameObject> googlePlayLoginObj;
    Ref<Text> login_googleid;
    Ref<Button> SaveBtn, LoadBtn;
    Ref<Image> LockSaveImg, LockLoadImg;
    Ref<Text> servicesText;  // the online button's caption: where the game services are

    // Saves the stored values on the device first, so the panel's cloud save has them.
    void Show();
    void Hide();
    bool IsShown() const;

    // ---- Buttons ----
    void ToggleMusic();
    void ToggleEffect();

protected:
    void Update() override;
};

}  // namespace zorvik
