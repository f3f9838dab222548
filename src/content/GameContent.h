#pragma once
// The game's authored content: the map catalogue and looks read from content/,
// and the templates built from them (planes, the row spawner, the characters,
// scenery) plus the sky materials. Every scene load reuses them.

#include <string>
#include <vector>

#include "content/CharacterCatalogue.h"
#include "progression/CharacterData.h"
#include "progression/AchievementCatalogue.h"
#include "world/MapInfo.h"
#include "world/MapLook.h"

namespace zorvik {

class GameContent {
public:
    // Loads content/ (once per process) and builds the templates into the current
    // world's library (once per world); false, with a logged error (also put in
    // *error: the file's path and the member at fault), when a data file is
    // missing or broken: the game cannot run without them.
    static bool Load(const std::string& contentDir, std::string* error = nullptr);
    // Load's two halves, for a start that builds the templates on a worker while the window
    // opens: the files read and checked (once per process; false as Load), then the
    // templates built into the current world (once per world), which needs the files.
    static bool LoadFiles(const std::string& contentDir, std::string* error = nullptr);
    static void BuildTemplates();
    // Paints the pictures the start screen shows (the map cards' previews, the other games'
    // cards) ahead of the Main scene, which otherwise paints them as it is built; once per
    // process, after LoadFiles.
    static void PaintStartScreenPictures();
    static bool loaded() { return loaded_; }

    static const std::vector<MapInfo>& catalogue() { return catalogue_; }
    static const std::vector<MapLook>& looks() { return looks_; }
    static const std::vector<CharacterCategorySpec>& characterSpecs() { return characters_; }
    // The character catalogue of the current world, one entry per category in display order.
    static std::vector<CharacterData> Characters();
    // The achievements of content/achievements.json, their icons drawn.
    static const AchievementCatalogue& achievements() { return achievements_; }

    // Names of the templates and materials the builders make.
    static std::string PlaneTemplateName(MapType map, int width);  // width 0, 1, 2: small, medium, large
    static std::string SkyMaterialName(MapType map);
    static constexpr const char* kRowSpawner = "RowSpawner";
    static constexpr const char* kItemCoin = "Item_Coin";
    static constexpr const char* kItemBigCoin = "Item_BigCoin";
    // The stock's buttons look the shield and magnet templates up by these names.
    static constexpr const char* kItemShield = "Shield";
    static constexpr const char* kItemMagnet = "Magnet";
    static constexpr const char* kItemTrap = "Item_Trap";
    static constexpr const char* kItemWarp = "Item_Warp";
    // The item templates, and one decoration template per sub-kind ("Deco_" + its name).
    static const std::vector<std::string>& ItemTemplateNames();
    static const std::vector<std::string>& DecoTemplateNames();
    // The buff templates, one per kind.
    static constexpr const char* kBuffShield = "Buff_Shield";
    static constexpr const char* kBuffMagnet = "Buff_Magnet";
    // The bullet and its hit effect.
    static constexpr const char* kBullet = "Bullet";
    static constexpr const char* kBulletHit = "Burst_BulletHit";

private:
    static void BuildPlaneTemplates();
    static void BuildRowSpawner();
    static void BuildSkies();
    static void BuildScenery();
    static void BuildItems();
    static void BuildWarpItem();
    static void BuildDecorations();
    static void BuildBuffs();
    static void BuildHazards();
    static void DrawAchievementIcons();

    static inline bool loaded_ = false;
    static inline std::vector<MapInfo> catalogue_;
    static inline std::vector<MapLook> looks_;
    static inline std::vector<CharacterCategorySpec> characters_;
    static inline AchievementCatalogue achievements_;
};

}  // namespace zorvik
