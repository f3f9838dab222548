// LoadSceneByName: a button that loads a scene by its name.

#include <gtest/gtest.h>

#include <string>

#include "support/LogCapture.h"
#include "foundation/LoadSceneByName.h"
#include "platform/core/World.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIFactory.h"

using namespace zorvik;

namespace {

constexpr float kFrame = 1.0f / 64.0f;

// Title gets a Play button wired to the loader, while Main holds just a GameManager whose presence
// shows that the load happened. The target is a parameter so that a test can also name a scene
// that is not registered.
void RegisterScenes(World& world, const std::string& target) {
    // The builder runs when the scene loads, after this function has returned, so it holds its own
    // copy of the target.
    world.RegisterScene("Title", [target] {
        Canvas& canvas = UIFactory::CreateCanvas("Canvas");
        Button& button = UIFactory::CreateButton(&canvas.transform(), "Play", "Play");
        LoadSceneByName& loader = button.gameObject().AddComponent<LoadSceneByName>();
        loader.SceneName = target;
        button.onClick().AddListener(&loader, &LoadSceneByName::LoadLevel);
    });
    world.RegisterScene("Main", [] { GameObject::Create("GameManager"); });
}

// The click only requests the load. Title stays active until a frame has run, so the button's
// scene is not replaced while its click is still being handled.
TEST(LoadSceneByName, TheButtonLoadsTheNamedSceneAtTheEndOfTheFrame) {
    Engine engine;
    RegisterScenes(engine.world(), "Main");
    engine.world().LoadSceneImmediate("Title");
    GameObject::Find("Canvas/Play")->GetComponent<Button>()->onClick().Invoke();
    EXPECT_EQ(engine.world().activeScene().name(), "Title");
    engine.Frame(kFrame);
    EXPECT_EQ(engine.world().activeScene().name(), "Main");
    EXPECT_NE(GameObject::Find("GameManager"), nullptr);
    EXPECT_EQ(GameObject::Find("Canvas"), nullptr);
}

TEST(LoadSceneByName, AnUnknownNameIsLoggedAndTheSceneStays) {
    Engine engine;
    RegisterScenes(engine.world(), "CharacterSelection");
    engine.world().LoadSceneImmediate("Title");
    // Capturing starts after Title has loaded, so the single expected error can only come from
    // LoadLevel or the frame after it.
    test::LogCapture log;
    GameObject::Find("Canvas/Play")->GetComponent<LoadSceneByName>()->LoadLevel();
    engine.Frame(kFrame);
    EXPECT_EQ(engine.world().activeScene().name(), "Title");
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("CharacterSelection"), std::string::npos);
}

}  // namespace
