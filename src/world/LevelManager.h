#pragma once
// LevelManager: owns the map catalogue and the current map and level. It moves
// the level with the score, opens maps at game over and announces them one per
// game-over sequence, applies a selected map (start platform look, sky,
// scenery), and exports or imports the catalogue file.

#include <deque>
#include <string>
#include <vector>

#include "flow/GameState.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "world/LevelProgression.h"
#include "world/MapInfo.h"
#include "world/MapLook.h"

namespace zorvik {

class MapController;
class PlayerController;

class LevelManager : public Behaviour {
    ZV_COMPONENT(LevelManager)
public:
    static inline Event<const LevelInfo&> LevelChange;
    static inline Event<const MapInfo&> OnOpenMap;

    int currentLevel = 1;
    MapType currentMapType = MapType::Max;
    std::vector<MapInfo> mapInfos;
    std::vector<MapLook> mapLooks;  // the fog (and palette) of each map, from the content
    std::deque<MapType> mapOpenEvent;
    Ref<MapController> mapController;  // found on the first frame
    bool SelectedScroll = false;
    Ref<PlayerController> pc;

    // Where the map last chosen on the selector is kept, so the next start of the
    // game comes back to it (the map's MapType value).
    static constexpr const char* kLastSelectMapKey = "LAST_SELECT_MAP";

    const MapInfo* GetMap(MapType type) const { return FindMap(mapInfos, type); }
    const MapInfo* GetCurrentMap() const { return GetMap(currentMapType); }
    const LevelInfo* GetCurrentLevelInfo() const;
    const LevelInfo* GetLevelInfoByIndex(int index) const;
    void GetUnlockList(MapType type, UnlockList& list) const { list = zorvik::GetUnlockList(mapInfos, type); }
    const UnlockCondition* GetUnlockCondition(MapType type) const {
        return zorvik::GetUnlockCondition(mapInfos, type);
    }

    void OnScoreUpdated(int score);
    void OnGameStateChanged(GameState newState, GameState oldState);
    void CallOpenEventUI();
    void StartLevelSelect();
    void StartLevelSelect(MapType type, bool immediatly);
    void FirstLevelSelection();

    std::string ExternalPath(const std::string& folder, bool isCreate) const;
    static bool IsExistsFile(const std::string& filePath);
    void LevelSave() const;
    void LevelLoad();

    Routine CRSkyBoxColorFade(const MapInfo* info, float duration);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void ApplySky(const MapInfo& info, float t);
    void ApplyScenery(const MapInfo& info);
    void ApplyFog(MapType type);
    void StoreSelection(MapType type);
    MapType StoredSelection() const;
};

}  // namespace zorvik
