#pragma once

namespace zorvik {

class World;

inline constexpr const char* kCharacterSelectionSceneName = "CharacterSelection";
// Every character of the catalogue at once, unlocked, a category a row: for
// whoever authors them (`--scene CharacterLineup`).
inline constexpr const char* kCharacterLineupSceneName = "CharacterLineup";

// Registers the scene "CharacterSelection": the category tabs, the carousel of
// models on a lit stage, the wallet, and the buttons to select, buy or go back.
// GameContent must be loaded first.
void RegisterCharacterSelectionScene(World& world);

}  // namespace zorvik
