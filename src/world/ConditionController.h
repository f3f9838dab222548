#pragma once
// ConditionController: the start screen's panel that lists what opens a locked
// map: a score on another map, and how often shields and magnets must have been
// used in a run (each with the item's icon). ItemConditionController is the
// block inside it that holds the item rows.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "world/MapType.h"

namespace zorvik {

class LevelManager;

class ConditionController : public Behaviour {
    ZV_COMPONENT(ConditionController)
public:
    // ---- Set in the scene ----
    Ref<GameObject> mapConditionPrefab;   // the map-score row: children "MapTitle" and "Score" with texts
    Ref<GameObject> itemConditionPrefab;  // the item block: carries an ItemConditionController

    // Rebuilds the rows for `type`; true when the map is already open (no rows).
    bool InItControl(LevelManager& levelManager, MapType type);
};

class ItemConditionController : public Behaviour {
    ZV_COMPONENT(ItemConditionController)
public:
    Ref<GameObject> ConditionPrefab;  // one item row: children "Image" and "Text"
};

}  // namespace zorvik
