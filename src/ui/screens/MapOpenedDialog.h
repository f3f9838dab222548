#pragma once
// MapOpenedDialog: the announcement of a newly opened map with the coins it
// paid (LevelManager pays them with the map, when the run ends).

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace zorvik {

class GameObject;
class Text;
struct MapInfo;

class MapOpenedDialog : public Behaviour {
    ZV_COMPONENT(MapOpenedDialog)
public:
    // ---- Set in the scene ----
    Ref<GameObject> openMapUI;
    Ref<Text> openMapText, rewardCntText;

    void OnOpenMap(const MapInfo& info);
    // The OK button.
    void HideOpenMapUI();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace zorvik
