#include "content/Scenes.h"

#include "content/DemoScene.h"
#include "content/GalleryScene.h"
#include "platform/core/World.h"

namespace zorvik {

void RegisterGameScenes(World& world) {
    world.RegisterScene(kGallerySceneName, BuildGalleryScene);
    world.RegisterScene(kDemoSceneName, BuildDemoScene);
}

std::string DefaultSceneName(const World& world) {
    return world.HasScene(kMainSceneName) ? kMainSceneName : kDemoSceneName;
}

}  // namespace zorvik
