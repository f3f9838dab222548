#include "world/LevelManager.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "flow/GameManager.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/kit/CoinManager.h"
#include "platform/kit/ScoreManager.h"
#include "world/AppSettings.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/SnapScrollView.h"
#include "player/PlayerController.h"
#include "world/ItemManager.h"
#include "progression/SavedGameManager.h"
#include "world/MapCatalogue.h"
#include "world/MapController.h"
#include "world/PlaneController.h"
#include "world/SpawnerController.h"

namespace zorvik {

void LevelManager::OnEnable() {
    ScoreManager::ScoreUpdated.Add(this, &LevelManager::OnScoreUpdated);
    GameManager::GameStateChanged.Add(this, &LevelManager::OnGameStateChanged);
}
void LevelManager::OnDisable() {
    ScoreManager::ScoreUpdated.Remove(this, &LevelManager::OnScoreUpdated);
    GameManager::GameStateChanged.Remove(this, &LevelManager::OnGameStateChanged);
}

void LevelManager::Start() {
    mapController = FindObjectOfType<MapController>();
    if (mapController) mapController->UpdateInfo();
    pc = FindObjectOfType<PlayerController>();
}

const LevelInfo* LevelManager::GetCurrentLevelInfo() const { return LevelInfoAt(GetCurrentMap(), currentLevel); }

const LevelInfo* LevelManager::GetLevelInfoByIndex(int index) const {
    const MapInfo* map = GetCurrentMap();
    if (!map || map->Level_Infos.empty() || index < 0 || index >= static_cast<int>(map->Level_Infos.size()))
        return nullptr;
    return &map->Level_Infos[static_cast<std::size_t>(index)];
}

void LevelManager::OnScoreUpdated(int score) {
    const MapInfo* map = GetCurrentMap();
    if (!map) return;
    std::optional<int> n = LevelChangeForScore(map->Level_Infos, currentLevel, score);
    if (!n) return;
    const LevelInfo* info = LevelInfoAt(map, *n);
    if (!info) return;
    // Every active row and plane takes the new pace; visited in place rather than
    // gathered into a list, so a level change during play allocates nothing.
    World::Current().ForEachObject([&](const GameObject& go) {
        if (!go.activeInHierarchy()) return;
        if (go.CompareTag("Spawner")) {
            if (auto* sc = go.GetComponent<SpawnerController>()) {
                sc->planeSpeed = info->level.speed;
                sc->planeMinOffset = info->level.minOffset;
                sc->planeMaxOffset = info->level.maxOffset;
            }
        } else if (go.CompareTag("Plane")) {
            if (auto* plane = go.GetComponent<PlaneController>()) plane->speed = info->level.speed;
        }
    });
    currentLevel = *n;
    LevelChange.Invoke(*info);
}

void LevelManager::CallOpenEventUI() {
    if (mapOpenEvent.empty()) return;
    MapType type = mapOpenEvent.front();
    mapOpenEvent.pop_front();
    if (const MapInfo* info = GetMap(type)) OnOpenMap.Invoke(*info);
}

void LevelManager::StartLevelSelect() {
    AppSettings* app = AppSettings::Current();
    // The first scene of the process comes back to the map chosen before the game last closed.
    if (app && app->LastSelectMap == MapType::Max) app->LastSelectMap = StoredSelection();
    if (app && app->LastSelectMap != MapType::Max && app->LastSelectMap != MapType::Developer)
        app->StartMap = app->LastSelectMap;
    MapType start = app ? app->StartMap : MapType::Max;
    MapController* selector = mapController.Get();
    int card = selector ? selector->IndexOf(start) : -1;
    SelectedScroll = false;
    if (start != MapType::Max && start != currentMapType && card >= 0) {
        if (app->IsUnLock(start) && selector->rect) {
            // The card reports itself centred and the game controller applies its map.
            SelectedScroll = true;
            selector->rect->ScrollToIndex(card, false);
            return;
        }
        // A locked map reaches here only when named on the command line (the bot,
        // tests): its field is laid out all the same, behind its locked card.
        StartLevelSelect(start, true);
    } else {
        StartLevelSelect(currentMapType, true);
    }
    // The carousel shows the card of the field behind it, not whichever card came first.
    int shown = selector ? selector->IndexOf(currentMapType) : -1;
    if (shown >= 0 && selector->rect) selector->rect->ScrollToIndex(shown, false);
}

void LevelManager::StartLevelSelect(MapType type, bool immediatly) {
    currentMapType = type;
    if (AppSettings* app = AppSettings::Current()) {
        app->LastSelectMap = type;
        if (app->IsUnLock(type)) StoreSelection(type);
    }
    if (ScoreManager* score = ScoreManager::Instance()) score->SetCurrentMap(static_cast<int>(type));
    if (pc) pc->ChangeToFirstPlane(type);
    ApplyFog(type);
    const MapInfo* info = GetCurrentMap();
    if (!info) return;
    if (immediatly)
        ApplySky(*info, 1);
    else
        StartCoroutine(CRSkyBoxColorFade(info, 3), "CRSkyBoxColorFade");
    ApplyScenery(*info);
}

void LevelManager::ApplySky(const MapInfo& info, float t) {
    if (const Material* sky = MaterialLibrary::Find(info.skyboxMat)) RenderSettings::BlendSkyTowards(*sky, t);
}

void LevelManager::ApplyFog(MapType type) {
    const MapLook* look = MapLookCatalogue::Find(mapLooks, type);
    if (!look) return;
    // Rows fade into the map's haze: thicker haze starts the fade nearer.
    RenderSettings::SetFog(look->fogDensity > 0);
    RenderSettings::SetFogColor(look->fog);
    if (look->fogDensity > 0) RenderSettings::SetFogDistances(22.0f, 22.0f + 0.5f / look->fogDensity);
}

void LevelManager::ApplyScenery(const MapInfo& info) {
    if (info.environmentPrefabs.empty() || info.environmentFlipPrefabs.empty()) return;
    Camera* cam = Camera::main();
    bool flipped = false;
    if (cam) {
        for (Transform* t = cam->transform().parent(); t; t = t->parent())
            if (t->localScale().x <= -1) flipped = true;
    }
    const GameObject* tpl = World::Current().FindTemplate(flipped ? info.environmentFlipPrefabs : info.environmentPrefabs);
    if (!tpl) return;
    GameObject& scenery = Instantiate(*tpl, Vector3::zero(), Quaternion::identity());
    Transform* environment = cam ? cam->transform().Find("Environment") : nullptr;
    if (!environment) return;
    while (environment->childCount() > 0) DestroyImmediate(environment->GetChild(0).gameObject());
    scenery.transform().SetParent(environment, false);
    scenery.transform().SetLocalPosition(Vector3::zero());
    scenery.transform().SetLocalRotation(Quaternion::identity());
    scenery.transform().SetLocalScale(tpl->transform().localScale());
}

Routine LevelManager::CRSkyBoxColorFade(const MapInfo* info, float duration) {
    for (float elapsed = 0;;) {
        elapsed += Time::deltaTime();
        co_await NextFrame();
        float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        ApplySky(*info, t);
        if (t >= 1) co_return;
    }
}

void LevelManager::FirstLevelSelection() {
    MapController* selector = mapController.Get();
    if (!selector) return;
    selector->RefreshLocks();
    int card = selector->IndexOf(MapType::Glass);
    if (card >= 0 && selector->rect) selector->rect->ScrollToIndex(card);
}

// Developer is a card, never the start map; a locked map is never kept, so a map
// named once on the command line does not stay open to the next plain start.
void LevelManager::StoreSelection(MapType type) {
    if (!IsPlayableMap(type)) return;
    if (SavedGameManager* store = SavedGameManager::Instance())
        store->SavePlayerPrefsInt(kLastSelectMapKey, static_cast<int>(type), false);
}

MapType LevelManager::StoredSelection() const {
    SavedGameManager* store = SavedGameManager::Instance();
    AppSettings* app = AppSettings::Current();
    if (!store || !app || !store->HasPlayerPrefs(kLastSelectMapKey)) return MapType::Max;
    int value = store->LoadPlayerPrefsInt(kLastSelectMapKey, static_cast<int>(MapType::Max));
    for (MapType type : kAllMaps)
        if (static_cast<int>(type) == value && IsPlayableMap(type) && app->IsUnLock(type)) return type;
    return MapType::Max;
}

void LevelManager::OnGameStateChanged(GameState newState, GameState) {
    if (newState != GameState::GameOver) return;
    AppSettings* app = AppSettings::Current();
    ScoreManager* score = ScoreManager::Instance();
    RunUnlockFacts run;
    run.scoreOf = [score](MapType map) { return score ? score->GetScore(static_cast<int>(map)) : 0; };
    ItemManager* items = ItemManager::Instance();
    run.shieldUses = items ? items->UseItemCount_Sheild : 0;
    run.magnetUses = items ? items->UseItemCount_Magnet : 0;
    run.isUnlocked = [app](MapType map) { return app && app->IsUnLock(map); };
    // A map and its reward are given together, before the run's end is saved: paid later,
    // with the announcement, a game ended in between kept the map open and lost the coins.
    for (MapType opened : MapsToOpenAtGameOver(mapInfos, currentMapType, run)) {
        mapOpenEvent.push_back(opened);
        if (app) app->UnLock(opened);
        if (const MapInfo* info = GetMap(opened); info && CoinManager::Instance())
            CoinManager::Instance()->AddCoins(info->reward_quarn);
    }
}

std::string LevelManager::ExternalPath(const std::string& folder, bool isCreate) const {
    std::string path = Application::persistentDataPath();
    if (!folder.empty()) path += "/" + folder;
    if (isCreate) {
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
    }
    return path;
}

bool LevelManager::IsExistsFile(const std::string& filePath) { return std::filesystem::exists(filePath); }

void LevelManager::LevelSave() const {
    std::string folder = ExternalPath("Saves", true);
    std::ofstream out(folder + "/level.json", std::ios::binary | std::ios::trunc);
    out << MapCatalogue::ToText(mapInfos);
}

void LevelManager::LevelLoad() {
    // A file that does not read as a catalogue leaves the current one in place.
    CatalogueError error;
    if (auto loaded = MapCatalogue::Load(Application::persistentDataPath() + "/Saves/level.json", &error))
        mapInfos = std::move(*loaded);
    else
        Debug::LogError("level.json: " + error.message);
}

}  // namespace zorvik
