#pragma once
// The online-services dialog opened from the settings panel.

namespace zorvik {

class ServicesPanel;
class Transform;
class UIManager;

ServicesPanel& BuildServicesPanel(Transform* root, UIManager& ui);

}  // namespace zorvik
