#pragma once
// AppSettings: the app-wide settings the game's lower folders read or keep: the
// developer flag, the map switches, the start map and the per-map unlock flags.
// AppInfo (src/ui/) is the one object behind it and holds the rest (the app's
// identity, links, the reward timer and the version check); the world, the
// player and the flow include only this, so their arrows do not reach up to
// the screens' folder.

#include <vector>

#include "platform/core/Object.h"
#include "world/MapType.h"
#include "world/MoreGameData.h"

namespace zorvik {

class AppSettings {
public:
    // ---- Set in the scene ----
    bool GameMaster = false;             // the developer flag: free runs and items, no damage
    bool FlipScene = false;              // always mirror the view
    bool ShowDecoHeadUpDisplay = false;  // decorations show their warning and bonus markers
    bool ShowAllMapOpen = false;         // every map opens at start
    bool ShowMoreGame = false;           // the map selector may show cards of the maker's other games
    MapType StartMap = MapType::Max;
    MapType LastSelectMap = MapType::Max;
    std::vector<MoreGameData> moreGameInfos;  // the cards of the maker's other games

    static constexpr const char* NEED_UPDATE_LOAD_SAVED_GAME_KEY = "NEED_UPDATE_LOAD_SAVED_GAME_KEY";

    // The per-map unlock flags, kept by the saved-game store under the map's name.
    virtual void UnLock(MapType type) = 0;
    virtual bool IsUnLock(MapType type) = 0;

    // The live settings object, or null while there is none.
    static AppSettings* Current() { return Object::Resolve(owner_) ? current_ : nullptr; }
    // The developer flag of the live settings object (off when there is none).
    static bool GameMasterOn() {
        AppSettings* s = Current();
        return s && s->GameMaster;
    }

protected:
    AppSettings() = default;
    AppSettings(const AppSettings&) = default;
    AppSettings& operator=(const AppSettings&) = default;
    ~AppSettings() = default;

    // `owner` is the scene object that carries `settings`; the pair answers only while it lives.
    static void SetCurrent(const Object& owner, AppSettings& settings) {
        owner_ = owner.Handle();
        current_ = &settings;
    }

private:
    // A generation-checked handle guards the pointer: a destroyed owner answers null.
    static inline ObjectHandle owner_{};
    static inline AppSettings* current_ = nullptr;
};

}  // namespace zorvik
