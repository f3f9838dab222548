#pragma once
// The version line of the start screen and the update popup of the "Main" scene.

namespace zorvik {

class Transform;
class UIManager;
class VersionPopup;

VersionPopup& BuildVersionPopup(Transform* root, UIManager& ui);

}  // namespace zorvik
