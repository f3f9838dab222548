#pragma once
// The character catalogue as authored in content/characters.json: nine
// categories in display order, each with its characters. A character is a small
// voxel model (parts in a palette's colours, grouped into the limbs its idle
// motion moves), a price and flags, its jump and up-jump voices, and the values
// of its preview. The builders (CharacterModels.h) turn each into a template.
//
// {"categories": [{"category": "Cube", "characters": [{
//     "name": "Cubie", "price": 0, "isFree": true,          // "OnlyInAchievement" too
//     "idle": "bob",                                         // the idle motion, IdleMotionNames()
//     "jump": {"voice": "boing", "pitch": 1.0},              // "volume" too; VoiceNames()
//     "upjump": {"voice": "boing", "pitch": 1.5},
//     "preview": {"rotation": [0, 200, 0], "offset": [0, 0], "fov": 35, "distance": -3.5},
//     "palette": {"skin": "#F4D35E"},
//     "parts": [{"n": "Head", "at": [0, 0.8, 0], "size": [0.4, 0.4, 0.4], "c": "skin",
//                "shape": "box", "group": "Head", "mirror": false, "rot": [0, 0, 0], "glow": false}]}]}]}
//
// Positions are in model units: the feet stand at y = 0, +z faces the camera of
// the selection screen (and the way the player hops). A "mirror" part is repeated
// at -x (in the matching left/right group). Errors name the member at fault.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Geometry.h"
#include "platform/math/Vector.h"
#include "platform/render/MeshRenderer.h"
#include "progression/CategoryType.h"

namespace zorvik {

// The animated groups a part may belong to. Body is the pose root.
enum class PartGroup { Body, Head, ArmL, ArmR, LegL, LegR, Top };
inline constexpr int kPartGroupCount = 7;
std::string_view PartGroupName(PartGroup group);

struct CharacterPart {
    std::string name;
    PrimitiveType shape = PrimitiveType::Box;
    Vector3 position;
    Vector3 size{1, 1, 1};
    Vector3 rotation;  // euler degrees
    Color color = Color::white();
    PartGroup group = PartGroup::Body;
    bool mirror = false;
    bool glow = false;  // lit by its own colour (lamps, eyes, flames)
};

struct CharacterVoice {
    std::string voice;  // VoiceNames()
    float pitch = 1;
    float volume = 1;
};

struct CharacterSpec {
    std::string name;         // upper-cased when read
    std::string displayName;  // as shown: the authored name with its words apart ("IceCube" -> "ICE CUBE")
    int price = 0;
    bool isFree = false;
    bool OnlyInAchievement = false;
    std::string idle = "bob";
    CharacterVoice jump, upjump;
    Vector3 rotation{0, 180, 0};
    float targetOffsetX = 0, targetOffsetY = 0;
    float cameraFOV = 35, cameraDisatance = -3.5f;
    std::vector<CharacterPart> parts;
};

struct CharacterCategorySpec {
    CategoryType category = CategoryType::Cube;
    std::vector<CharacterSpec> characters;
};

struct CharacterCatalogueError {
    std::string message;
};

class CharacterCatalogue {
public:
    static constexpr std::size_t kMaxFileBytes = 4u << 20;

    // Refused, with the member named, when a category is unknown or listed twice,
    // a name is repeated anywhere, a price is negative, a voice or idle motion is
    // unknown, or a character has no parts.
    [[nodiscard]] static std::optional<std::vector<CharacterCategorySpec>> FromText(
        std::string_view text, CharacterCatalogueError* error = nullptr);
    [[nodiscard]] static std::optional<std::vector<CharacterCategorySpec>> Load(
        const std::string& path, CharacterCatalogueError* error = nullptr);
};

// The idle motions a character may name ("bob", "sway", ...).
const std::vector<std::string>& IdleMotionNames();
// The voices a character's sounds may name ("boing", "honk", ...).
const std::vector<std::string>& VoiceNames();

}  // namespace zorvik
