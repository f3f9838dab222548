#pragma once
// Every scene the executable can start, by name. Scenes that the game adds
// register here too; the executable starts "Main" when it exists.

#include <string>

namespace zorvik {

class World;

inline constexpr const char* kMainSceneName = "Main";

void RegisterGameScenes(World& world);
// "Main" once the game registers it, else the demo scene.
std::string DefaultSceneName(const World& world);

}  // namespace zorvik
