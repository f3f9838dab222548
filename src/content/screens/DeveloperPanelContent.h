#pragma once
// The Developer card's message panel: a few words from the team, a line and a
// picture a step, closed from the third step on.

namespace zorvik {

class DeveloperBeHappy;
class Transform;
class UIManager;

DeveloperBeHappy& BuildDeveloperPanel(Transform* root, UIManager& ui);

}  // namespace zorvik
