#pragma once
// The store panel of the "Main" scene with its shop-message line.

namespace zorvik {

class StorePanel;
class Transform;
class UIManager;

StorePanel& BuildStorePanel(Transform* root, UIManager& ui);

}  // namespace zorvik
