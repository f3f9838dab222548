#pragma once
// Builds the character templates from the authored catalogue. Each template is
//
//   Character_<NAME>      Character (name, price, flags, sounds, preview values)
//                         and an Animator with the character's idle motion
//     Body                the player's jump arc moves this
//       Pose              the idle motion bobs, sways or spins this
//         Head, ArmL...   limbs the idle motion turns, placed at their pivots
//     Shadow              stays on the ground, showing how high the model is
//
// The idle animator has the states "Idle" (looping, the default), "Jump" (while
// "Running_Jump" or "Jump_b" is set) and "Cheer" (the show when a character is
// presented; it returns to "Idle").

#include <string>
#include <vector>

#include "content/CharacterCatalogue.h"
#include "platform/core/GameObject.h"
#include "progression/CharacterData.h"

namespace zorvik {

inline constexpr const char* kCharacterIdleState = "Idle";
inline constexpr const char* kCharacterCheerState = "Cheer";

// "Character_" + the name.
std::string CharacterTemplateName(const std::string& name);
// Builds one template into the current world's library (its sounds into the
// sound library) and answers it.
GameObject& BuildCharacterTemplate(const CharacterSpec& model);
// Builds every template the world lacks and answers the catalogue in display order.
std::vector<CharacterData> BuildCharacterTemplates(const std::vector<CharacterCategorySpec>& catalogue);

}  // namespace zorvik
