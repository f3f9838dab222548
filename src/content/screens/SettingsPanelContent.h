#pragma once
// The settings panel of the "Main" scene: the music and effect switches, sign-in,
// the cloud Load and Save buttons and the close button.

namespace zorvik {

class SettingsPanel;
class Transform;
class UIManager;

SettingsPanel& BuildSettingsPanel(Transform* root, UIManager& ui);

}  // namespace zorvik
