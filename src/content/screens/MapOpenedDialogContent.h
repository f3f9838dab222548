#pragma once
// The dialog of the "Main" scene that announces a newly opened map and its coins.

namespace zorvik {

class MapOpenedDialog;
class Transform;
class UIManager;

MapOpenedDialog& BuildMapOpenedDialog(Transform* root, UIManager& ui);

}  // namespace zorvik
