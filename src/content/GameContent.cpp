#include "content/GameContent.h"

#include <map>
#include <set>

#include "platform/core/Log.h"
#include "platform/core/LogText.h"
#include "content/CharacterModels.h"
#include "content/AchievementIcons.h"
#include "content/AppContent.h"
#include "content/EconomyContent.h"
#include "content/MapPreviews.h"
#include "content/MoreGameContent.h"
#include "content/TemplateBlocks.h"
#include "foundation/Rotate.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "world/DecoController.h"
#include "world/MapCatalogue.h"
#include "world/PlaneController.h"
#include "world/SpawnerController.h"

namespace zorvik {
namespace {

struct PlaneShape {
    const char* suffix;
    float width;
    PlaneType type;
    int slots;
};
// Narrow planes are harder to land on and score more.
constexpr PlaneShape kShapes[] = {
    {"_Small", 2.0f, PlaneType::Three, 1},
    {"_Medium", 3.0f, PlaneType::Two, 2},
    {"_Large", 4.2f, PlaneType::One, 3},
};

const PlaneShape* ShapeOf(const std::string& name) {
    for (const PlaneShape& s : kShapes) {
        std::string_view n(name), suf(s.suffix);
        if (n.size() >= suf.size() && n.substr(n.size() - suf.size()) == suf) return &s;
    }
    return nullptr;
}

Color Darker(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// What a plane slot of each map may carry: the main decoration's kinds and the
// kinds that may stand on a ground patch, each with a weight (how many times the
// slot's list names it). Each map reads differently through them, and the share of
// hazards among them is part of the map's difficulty.
struct WeightedKind {
    DecoSubType kind;
    int weight = 1;
};
struct SlotKinds {
    MapType map;
    std::vector<WeightedKind> main;
    std::vector<WeightedKind> onGround;
};
const std::vector<SlotKinds>& KindsByMap() {
    using D = DecoSubType;
    static const std::vector<SlotKinds> kinds = {
        {MapType::Glass,
         {{D::Foliage}, {D::Ground_Green}, {D::Stone_Green}, {D::Flower}, {D::Mushroom}, {D::TreasureBox}},
         {{D::Flower}, {D::Mushroom}}},
        {MapType::GlassWet, {{D::Flower_OnWater}, {D::Ground_Blue}, {D::Stone_Blue}, {D::Crystal_Blue}}, {{D::Flower}}},
        {MapType::GlassWind, {{D::Foliage}, {D::Tree}, {D::Ground_Green}, {D::Crystal_Pink}, {D::Fancer}}, {{D::Flower}}},
        // The first map with hazards on the planes: they stand few among the rocks, since
        // every burning plane is a wait and waits add up.
        {MapType::Volcano,
         {{D::Fire}, {D::Crystal_Red}, {D::Crystal_Orange}, {D::Stone_Brown, 11}, {D::Ground_Split_Brown, 10},
          {D::Item_ForVolcano, 12}},
         {{D::Fire}}},
        {MapType::Desert, {{D::Item_Desert}, {D::Stone_Brown}, {D::Ground_Brown}, {D::TreasureBox}}, {{D::Stone_Brown}}},
        {MapType::Snow, {{D::Item_Snow}, {D::Crystal_Blue}, {D::Ground_Split_Blue}, {D::Tree}}, {{D::Crystal_Blue}}},
        {MapType::Stone,
         {{D::Stone_Blue}, {D::Stone_Brown}, {D::Stone_Green}, {D::Ground_Split_Green}, {D::Crystal_Green}},
         {{D::Foliage}}},
        {MapType::Wood, {{D::Item_ForWood}, {D::Tree}, {D::Fancer}, {D::Ground_Split_Green}, {D::Foliage}},
         {{D::Mushroom}}},
        {MapType::Developer, {{D::Item_ForLand}, {D::TreasureBox}, {D::Crystal_Pink}}, {{D::Flower}}},
    };
    return kinds;
}
std::vector<DecoSubType> Expanded(const std::vector<WeightedKind>& kinds) {
    std::vector<DecoSubType> list;
    for (const WeightedKind& k : kinds) list.insert(list.end(), static_cast<std::size_t>(k.weight), k.kind);
    return list;
}
const SlotKinds* KindsFor(MapType map) {
    for (const SlotKinds& k : KindsByMap())
        if (k.map == map) return &k;
    return nullptr;
}

// The pieces that give each map's planes a build of their own, beyond its colours:
// glass with a shine, puddles, a wind pennant, lava dripping from basalt, rippled
// sand, a snow cap with icicles, cobbles, boards. They lie flush with the top or
// hang below it, so nothing stands where the player lands. The plane's x scale is
// its width: sizes along x are fractions of it.
constexpr int kMaxPlaneDetails = 5;
void PlaneDetails(Transform& t, MapType map, const MapLook& look, Color top) {
    auto flush = [&](std::string name, float x, float z, Vector3 size, Color c, PrimitiveType mesh = PrimitiveType::Box) {
        return &TemplateBlock(t, std::move(name), {x, size.y / 2, z}, size, c, mesh);
    };
    auto glow = [](GameObject* go, Color c) { go->GetComponent<MeshRenderer>()->material().emissionColor = c; };
    const Color groove = Darker(top, 0.78f);
    switch (map) {
        case MapType::Glass:
            // A pane: a bright bevel along the front edge and a slanted shine.
            flush("Bevel", 0, -0.8f, {0.98f, 0.01f, 0.08f}, Color::Hex(0xE8F8FF));
            flush("Shine", -0.2f, 0.2f, {0.06f, 0.006f, 1.1f}, Color::Hex(0xDDF4FF))->transform().SetLocalEulerAngles({0, 30, 0});
            break;
        case MapType::GlassWet:
            // Rain pools on the glass.
            flush("Puddle0", -0.28f, 0.35f, {0.22f, 0.006f, 0.5f}, Color::Hex(0x7FD6E8), PrimitiveType::Cylinder);
            flush("Puddle1", 0.3f, -0.45f, {0.16f, 0.006f, 0.34f}, Color::Hex(0x7FD6E8), PrimitiveType::Cylinder);
            break;
        case MapType::GlassWind: {
            // A pennant at the back corner, streaming the way the wind blows.
            TemplateBlock(t, "Pole", {0.47f, 0.3f, 0.78f}, {0.015f, 0.6f, 0.03f}, look.planeSide);
            GameObject& flag = TemplateBlock(t, "Pennant", {0.42f, 0.52f, 0.78f}, {0.09f, 0.16f, 0.02f}, look.accent,
                                             PrimitiveType::Pyramid);
            flag.transform().SetLocalEulerAngles({0, 0, 90});
            break;
        }
        case MapType::Volcano:
            // Basalt: dark seams on top, and lava glowing as it drips from the underside.
            flush("Seam", 0.1f, 0.1f, {0.5f, 0.006f, 0.03f}, Darker(look.planeSide, 0.8f))->transform().SetLocalEulerAngles({0, 25, 0});
            for (int i = 0; i < 3; ++i) {
                GameObject& drip = TemplateBlock(t, "Drip" + std::to_string(i), {-0.3f + 0.3f * static_cast<float>(i), -0.72f, 0.2f * static_cast<float>(i - 1)},
                                                 {0.05f, 0.22f, 0.12f}, Color::Hex(0xFF5A1F), PrimitiveType::Cone);
                drip.transform().SetLocalEulerAngles({180, 0, 0});
                glow(&drip, Color(0.8f, 0.22f, 0.02f));
            }
            break;
        case MapType::Desert:
            // Wind-rippled sand across the top.
            for (int i = 0; i < 3; ++i)
                flush("Ripple" + std::to_string(i), 0, -0.5f + 0.5f * static_cast<float>(i), {0.9f, 0.008f, 0.05f},
                      Darker(top, 0.86f));
            break;
        case MapType::Snow:
            // Snow drifted along the front edge and spilling over it, icicles under it; the
            // rest of the top keeps the colour that tells the plane's width.
            flush("Drift", 0, -0.71f, {1.02f, 0.02f, 0.32f}, Color::Hex(0xF7FBFF));
            flush("Heap", 0.3f, 0.55f, {0.2f, 0.012f, 0.4f}, Color::Hex(0xF7FBFF), PrimitiveType::Cylinder);
            for (int i = 0; i < 3; ++i) {
                GameObject& icicle = TemplateBlock(t, "Icicle" + std::to_string(i), {-0.3f + 0.3f * static_cast<float>(i), -0.38f, -0.83f},
                                                   {0.04f, 0.28f, 0.08f}, Color::Hex(0xCDEBFF), PrimitiveType::Cone);
                icicle.transform().SetLocalEulerAngles({180, 0, 0});
            }
            break;
        case MapType::Stone:
            // Cobbles: grooves between the paving stones.
            flush("GrooveX", 0, 0, {0.98f, 0.006f, 0.03f}, groove);
            flush("GrooveZ0", -0.17f, 0, {0.012f, 0.006f, 1.68f}, groove);
            flush("GrooveZ1", 0.17f, 0, {0.012f, 0.006f, 1.68f}, groove);
            break;
        case MapType::Wood:
            // Boards laid along the row, their joints dark.
            for (int i = 0; i < 3; ++i)
                flush("Joint" + std::to_string(i), 0, -0.42f + 0.42f * static_cast<float>(i), {0.99f, 0.006f, 0.025f}, groove);
            break;
        default:
            // The developer's field: a plain grid line.
            flush("Grid", 0, 0, {0.99f, 0.006f, 0.02f}, look.accent);
            break;
    }
}

}  // namespace

std::string GameContent::PlaneTemplateName(MapType map, int width) {
    return "Plane_" + std::string(MapTypeName(map)) + kShapes[std::clamp(width, 0, 2)].suffix;
}

std::string GameContent::SkyMaterialName(MapType map) { return "Sky_" + std::string(MapTypeName(map)); }

bool GameContent::Load(const std::string& contentDir, std::string* error) {
    if (!LoadFiles(contentDir, error)) return false;
    BuildTemplates();
    return true;
}

bool GameContent::LoadFiles(const std::string& contentDir, std::string* error) {
    if (!loaded_) {
        // The first broken file stops the load: a game built from half its content
        // would start and then never play right.
        auto fail = [&](const std::string& file, const std::string& why) {
            std::string message = contentDir + "/" + file + ": " + why;
            Debug::LogError(message);
            if (error) *error = std::move(message);
            return false;
        };
        CatalogueError catalogueError;
        auto catalogue = MapCatalogue::Load(contentDir + "/level.json", &catalogueError);
        if (!catalogue) return fail("level.json", catalogueError.message);
        LookError lookError;
        auto looks = MapLookCatalogue::Load(contentDir + "/maps.json", &lookError);
        if (!looks) return fail("maps.json", lookError.message);
        CharacterCatalogueError charactersError;
        auto characters = CharacterCatalogue::Load(contentDir + "/characters.json", &charactersError);
        if (!characters) return fail("characters.json", charactersError.message);
        if (!EconomyContent::Load(contentDir, error)) return false;
        if (!AppContent::Load(contentDir, error)) return false;
        std::string achievementError;
        auto achievements = AchievementCatalogue::Load(contentDir + "/achievements.json", &achievementError);
        if (!achievements) return fail("achievements.json", achievementError);
        catalogue_ = std::move(*catalogue);
        looks_ = std::move(*looks);
        characters_ = std::move(*characters);
        achievements_ = std::move(*achievements);
        DrawAchievementIcons();
        BuildSkies();
        loaded_ = true;
    }
    return true;
}

void GameContent::BuildTemplates() {
    // The templates live in the world's library: a new world (a test's) builds its own.
    if (!World::Current().FindTemplate(kRowSpawner)) {
        BuildPlaneTemplates();
        BuildRowSpawner();
        BuildCharacterTemplates(characters_);
        BuildScenery();
        BuildItems();
        BuildDecorations();
        BuildBuffs();
        BuildHazards();
    }
}

void GameContent::PaintStartScreenPictures() {
    MapPreviews::Register(catalogue_, looks_);
    MoreGameContent::Entries();
}

std::vector<CharacterData> GameContent::Characters() { return BuildCharacterTemplates(characters_); }
void GameContent::DrawAchievementIcons() {
    // One texture per motif, shared by every achievement that shows it.
    const Sprite locked = AchievementIcons::Locked();
    std::map<std::string, Sprite, std::less<>> medals;
    for (AchievementInfromation& a : achievements_.items) {
        if (!AchievementIcons::IsMotif(a.Icon))
            Debug::LogWarning("content/achievements.json: " + LogText(a.Key) + " names no known icon \"" + LogText(a.Icon) +
                              "\"");
        auto it = medals.find(a.Icon);
        if (it == medals.end()) it = medals.emplace(a.Icon, AchievementIcons::Achieved(a.Icon)).first;
        a.AchievedIcon = it->second;
        a.LockedIcon = locked;
    }
}

void GameContent::BuildSkies() {
    for (const MapInfo& map : catalogue_) {
        const MapLook* look = MapLookCatalogue::Find(looks_, map.type);
        if (!look || map.skyboxMat.empty()) continue;
        MaterialLibrary::Add(map.skyboxMat, Material::CreateSky(look->skyTop, look->skyBottom, map.skyboxMat));
    }
}

void GameContent::BuildPlaneTemplates() {
    std::set<std::string> made;
    for (const MapInfo& map : catalogue_) {
        const MapLook* look = MapLookCatalogue::Find(looks_, map.type);
        if (!look) continue;
        for (const LevelInfo& level : map.Level_Infos)
            for (const std::string& name : level.planes) {
                if (!made.insert(name).second) continue;
                const PlaneShape* shape = ShapeOf(name);
                if (!shape) {
                    Debug::LogError("plane template '" + name + "' names no known width");
                    continue;
                }
                Color top = shape->type == PlaneType::Three ? look->planeSmall
                            : shape->type == PlaneType::Two ? look->planeMedium
                                                              : look->planeLarge;
                GameObject& root = World::Current().CreateTemplate(name);
                root.SetTag("Plane");
                // The local x scale is the plane's width along the row; children work in its units.
                root.transform().SetLocalScale({shape->width, 1, 1});
                root.AddComponent<PlaneController>().type = shape->type;
                auto& body = root.AddComponent<Rigidbody>();
                body.SetIsKinematic(true);
                body.SetUseGravity(false);
                auto& landing = root.AddComponent<BoxCollider>();
                landing.SetCenter({0, -0.2f, 0});
                landing.SetSize({1, 0.4f, 1.7f});
                Transform& t = root.transform();
                // The blocks, the map's details, the slots and the player standing on it.
                t.ReserveChildren(4 + kMaxPlaneDetails + shape->slots + 1);
                TemplateBlock(t, "Top", {0, -0.12f, 0}, {1, 0.24f, 1.7f}, top);
                TemplateBlock(t, "Side", {0, -0.42f, 0}, {0.94f, 0.4f, 1.6f}, look->planeSide);
                TemplateBlock(t, "Trim", {0, -0.005f, 0.82f}, {0.98f, 0.03f, 0.06f}, look->accent);
                PlaneDetails(t, map.type, *look, top);
                for (int i = 0; i < shape->slots; ++i) {
                    float x = shape->slots == 1 ? 0.0f : -0.3f + 0.6f * static_cast<float>(i) / (shape->slots - 1);
                    GameObject& slot = World::Current().CreateTemplate("Slot" + std::to_string(i));
                    slot.transform().SetParent(&t, false);
                    slot.transform().SetLocalPosition({x, 0, 0});
                    // "Up", a decoration with one on top, an item, and those waiting hidden.
                    slot.transform().ReserveChildren(12);
                    auto& deco = slot.AddComponent<DecoController>();
                    if (const SlotKinds* kinds = KindsFor(map.type)) {
                        deco.subtype = Expanded(kinds->main);
                        deco.childSubtypeOnGround = Expanded(kinds->onGround);
                    }
                    GameObject& up = World::Current().CreateTemplate("Up");
                    up.transform().SetParent(&slot.transform(), false);
                }
            }
    }
}

void GameContent::BuildRowSpawner() {
    GameObject& row = World::Current().CreateTemplate(kRowSpawner);
    // The widest rows of the fastest levels hold a dozen planes.
    row.transform().ReserveChildren(16);
    row.SetTag("Spawner");
    row.AddComponent<SpawnerController>();
}

namespace {

// What stands on each floating pillar beside the lane: a landmark of the map's own.
void SceneryLandmark(Transform& root, MapType map, const MapLook& look, int i, Vector3 at) {
    const std::string n = std::to_string(i);
    auto piece = [&](const char* name, Vector3 offset, Vector3 size, Color c, PrimitiveType mesh,
                     Vector3 euler = {}) -> GameObject& {
        GameObject& go = TemplateBlock(root, name + n, at + offset, size, c, mesh);
        if (euler.x != 0 || euler.y != 0 || euler.z != 0) go.transform().SetLocalEulerAngles(euler);
        return go;
    };
    const float turn = 37.0f * static_cast<float>(i);
    switch (map) {
        case MapType::Glass:
            // A floating glass prism.
            piece("Prism", {0, 1.3f, 0}, {1.3f, 2.2f, 1.3f}, Color::Hex(0xBFE6F7), PrimitiveType::Octahedron, {0, turn, 0});
            break;
        case MapType::GlassWet:
            // A pool on the pillar's top, a lily on it.
            piece("Pool", {0, 0.32f, 0}, {2.0f, 0.04f, 2.0f}, Color::Hex(0x4FB8D0), PrimitiveType::Cylinder);
            piece("Lily", {0.4f, 0.4f, 0.2f}, {0.6f, 0.03f, 0.6f}, Color::Hex(0x43A047), PrimitiveType::Cylinder);
            break;
        case MapType::GlassWind: {
            // A windmill whose sails turn in the wind.
            piece("Tower", {0, 0.9f, 0}, {0.5f, 1.8f, 0.5f}, Color::Hex(0xE2D4FF), PrimitiveType::Pyramid);
            GameObject& hub = piece("Hub", {0, 1.6f, -0.3f}, {0.2f, 0.2f, 0.2f}, look.accent, PrimitiveType::Box);
            auto& spin = hub.AddComponent<Rotate>();
            spin.direction = {0, 0, 1};
            spin.rotateSpeed = 40 + 10.0f * static_cast<float>(i % 3);
            for (int s = 0; s < 4; ++s) {
                GameObject& sail = World::Current().CreateTemplate("Sail" + std::to_string(s));
                sail.transform().SetParent(&hub.transform(), false);
                sail.transform().SetLocalEulerAngles({0, 0, 90.0f * static_cast<float>(s)});
                TemplateBlock(sail.transform(), "Blade", {0, 2.6f, 0}, {1.1f, 4.2f, 0.2f}, Color::Hex(0xF4F0FF));
            }
            break;
        }
        case MapType::Volcano: {
            // A small volcano with a glowing crater.
            piece("Cone", {0, 1.0f, 0}, {2.4f, 2.0f, 2.4f}, Color::Hex(0x3A2520), PrimitiveType::Cone);
            GameObject& lava = piece("Lava", {0, 1.75f, 0}, {0.7f, 0.5f, 0.7f}, Color::Hex(0xFF5A1F), PrimitiveType::Cone,
                                     {180, 0, 0});
            lava.GetComponent<MeshRenderer>()->material().emissionColor = Color(0.9f, 0.3f, 0.05f);
            break;
        }
        case MapType::Desert:
            // A pyramid.
            piece("Pyramid", {0, 1.0f, 0}, {2.2f, 1.7f, 2.2f}, Color::Hex(0xE2B77A), PrimitiveType::Pyramid, {0, turn, 0});
            break;
        case MapType::Snow:
            // A snowy peak.
            piece("Peak", {0, 1.2f, 0}, {2.2f, 2.2f, 2.2f}, Color::Hex(0x8FA3B8), PrimitiveType::Pyramid, {0, turn, 0});
            piece("Snowcap", {0, 1.95f, 0}, {0.72f, 0.72f, 0.72f}, Color::Hex(0xF7FBFF), PrimitiveType::Pyramid, {0, turn, 0});
            break;
        case MapType::Stone:
            // Standing stones under a lintel.
            piece("StoneL", {-0.6f, 1.1f, 0}, {0.45f, 1.8f, 0.45f}, Color::Hex(0x9AA0A6), PrimitiveType::Box);
            piece("StoneR", {0.6f, 1.1f, 0}, {0.45f, 1.8f, 0.45f}, Color::Hex(0x8D949B), PrimitiveType::Box);
            piece("Lintel", {0, 2.1f, 0}, {1.8f, 0.35f, 0.5f}, Color::Hex(0xA7ADB3), PrimitiveType::Box);
            break;
        case MapType::Wood:
            // A great tree.
            piece("Trunk", {0, 0.8f, 0}, {0.5f, 0.8f, 0.5f}, Color::Hex(0x6D4C33), PrimitiveType::Cylinder);
            piece("Crown", {0, 1.7f, 0}, {2.2f, 1.6f, 2.2f}, Color::Hex(0x3E8E41), PrimitiveType::Icosahedron, {0, turn, 0});
            piece("Crown2", {0.5f, 2.2f, 0.3f}, {1.1f, 0.8f, 1.1f}, Color::Hex(0x4CAF50), PrimitiveType::Icosahedron);
            break;
        default:
            piece("Cap", {0, 0.15f, 0}, {2.2f, 0.3f, 2.2f}, look.accent, PrimitiveType::Box);
            break;
    }
}

}  // namespace

void GameContent::BuildScenery() {
    // Floating pillars far to both sides of the lane, each carrying a landmark of the
    // map; the mirrored variant swaps the sides so the picture reads the same way round.
    for (const MapInfo& map : catalogue_) {
        const MapLook* look = MapLookCatalogue::Find(looks_, map.type);
        if (!look) continue;
        for (int flip = 0; flip < 2; ++flip) {
            const std::string& name = flip ? map.environmentFlipPrefabs : map.environmentPrefabs;
            if (name.empty() || World::Current().FindTemplate(name)) continue;
            GameObject& root = World::Current().CreateTemplate(name);
            float side = flip ? -1.0f : 1.0f;
            for (int i = 0; i < 6; ++i) {
                // In the camera's world-aligned frame, at field height: beside the lane, ahead.
                float x = side * (i % 2 == 0 ? 7.0f + static_cast<float>(i) : -(6.5f + static_cast<float>(i)));
                float z = 14.0f + 8.0f * static_cast<float>(i);
                float h = 3.0f + static_cast<float>((i * 37) % 5);
                // Deep enough that the tallest landmark stays under the field: in a wide
                // window they show between the rows and must never stand in them.
                float top = -3.5f - 0.8f * static_cast<float>(i % 3);
                TemplateBlock(root.transform(), "Pillar" + std::to_string(i), {x, top - h / 2, z}, {1.8f, h, 1.8f},
                              Darker(look->planeSide, 1.2f));
                SceneryLandmark(root.transform(), map.type, *look, i, {x, top, z});
            }
        }
    }
}

}  // namespace zorvik
