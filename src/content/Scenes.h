#pragma once
// Every scene the executable can start, by name. Scenes that the game adds
// register here too; the executable starts "Main" when it exists.

#include <string>

namespace zorvik {

class World;

inline constexpr const char* kMainSceneName = "Main";

// When the content's templates are built: with the files, or by the caller (GameContent::
// BuildTemplates) before a game scene loads, e.g. on a worker while the window opens.
enum class ContentTemplates { WithTheFiles, ByTheCaller };

// Registers the engine's scenes and, when the content files load, the game's;
// false (with *contentError naming the file and the member) when they do not.
bool RegisterGameScenes(World& world, std::string* contentError = nullptr,
                        ContentTemplates templates = ContentTemplates::WithTheFiles);
// "Main" once the game registers it, else the demo scene.
std::string DefaultSceneName(const World& world);

}  // namespace zorvik
