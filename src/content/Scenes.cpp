/*
 * Fills the world's scene registry in two stages: the gallery and demo scenes go in
 * unconditionally, the game's scenes only once the content files have loaded. DefaultSceneName
 * reads that same registry, so ask it after RegisterGameScenes has run.
 */
#include "content/Scenes.h"

#include "content/CharacterSelectionScene.h"
#include "content/DemoScene.h"
#include "content/GalleryScene.h"
#include "content/GameContent.h"
#include "content/ItemLineupScene.h"
#include "content/MainScene.h"
#include "platform/core/Application.h"
#include "platform/core/World.h"

namespace zorvik {

bool RegisterGameScenes(World& world, std::string* contentError, ContentTemplates templates) {
    world.RegisterScene(kGallerySceneName, BuildGalleryScene);
    world.RegisterScene(kWidgetGallerySceneName, BuildWidgetGalleryScene);
    world.RegisterScene(kDemoSceneName, BuildDemoScene);
    // The game needs its content files; without them only the other scenes exist.
    if (!GameContent::LoadFiles(Application::dataPath(), contentError)) return false;
    if (templates == ContentTemplates::WithTheFiles) GameContent::BuildTemplates();
    RegisterMainScene(world);
    RegisterCharacterSelectionScene(world);
    RegisterItemLineupScene(world);
    return true;
}

std::string DefaultSceneName(const World& world) {
    // A failed content load leaves "Main" unregistered, and the start then falls to the demo.
    return world.HasScene(kMainSceneName) ? kMainSceneName : kDemoSceneName;
}

}  // namespace zorvik
