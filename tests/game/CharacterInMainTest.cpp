#include "game/MainSceneFixture.h"

#include "platform/anim/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "progression/AchievementManager.h"
#include "progression/Character.h"
#include "progression/CharacterManager.h"
#include "platform/audio/SoundLibrary.h"

namespace zorvik::test {
namespace {

using CharacterInMain = MainScene;

// The model under the player, by the parts it is made of.
std::size_t PartsOf(const GameObject& model) {
    std::vector<MeshRenderer*> renderers;
    model.GetComponentsInChildren(renderers, true);
    return renderers.size();
}

TEST_F(CharacterInMain, NoChoiceShowsTheFirstCharacterOfTheFirstCategory) {
    CharacterManager* catalogue = CharacterManager::Instance();
    ASSERT_NE(catalogue, nullptr);
    EXPECT_EQ(CharacterManager::CurrentCharacterName(), "");
    GameObject* model = player().childPlayer.Get();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->name(), "PlayerMesh");
    EXPECT_EQ(model->GetComponent<Character>(), nullptr) << "the record is taken off the instance";
    const GameObject* first = catalogue->GetCharacterCategorys(catalogue->chars.front().category).front().Get();
    EXPECT_EQ(PartsOf(*model), PartsOf(*first));
    ASSERT_EQ(player().jump_sound.size(), 1u);
    // The voice is made when the model is put on, before the first jump.
    ASSERT_TRUE(player().jump_sound[0].clip);
    EXPECT_TRUE(player().upjump_sound.at(0).clip);
    EXPECT_EQ(player().jump_sound[0].clip, SoundLibrary::Get(CharacterOf(first)->jump_sound[0].name));
    ASSERT_TRUE(player().playerSubAnimator);
    EXPECT_TRUE(player().playerSubAnimator->IsInState("Idle"));
}

TEST_F(CharacterInMain, TheChosenCharacterIsBuiltAfterTheSceneLoads) {
    CharacterManager* catalogue = CharacterManager::Instance();
    ASSERT_NE(catalogue, nullptr);
    GameObject* dragon = catalogue->GetCharacterPrefabByCharacterName("dragon");
    ASSERT_EQ(CharacterOf(dragon)->characterName, "DRAGON");
    CharacterManager::SetCurrentCharacterName("DRAGON");
    engine.world().LoadSceneImmediate("Main");
    Frame();
    GameObject* model = player().childPlayer.Get();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(PartsOf(*model), PartsOf(*dragon));
    EXPECT_EQ(player().jump_sound.at(0).clip, SoundLibrary::Get(CharacterOf(dragon)->jump_sound[0].name));

    // A rebuild appends the sounds again, as a cloud read that changes nothing does.
    player().UpdateCharacter();
    EXPECT_EQ(player().jump_sound.size(), 2u);
    EXPECT_EQ(player().upjump_sound.size(), 2u);
}

TEST_F(CharacterInMain, TheChosenModelJumpsWithThePlayer) {
    CharacterManager::SetCurrentCharacterName("TAXI");
    player().UpdateCharacter();
    StartRun();
    Tap();
    Frame();
    ASSERT_TRUE(player().playerSubAnimator);
    EXPECT_TRUE(player().playerSubAnimator->GetBool("Running_Jump"));
    Seconds(0.6f);
    EXPECT_FALSE(player().playerSubAnimator->GetBool("Running_Jump")) << "cleared when the flight ends";
}

}  // namespace
}  // namespace zorvik::test

namespace zorvik::test {
namespace {

float CategoryProgress(std::string_view category) {
    AchievementManager* a = AchievementManager::Instance();
    int i = a ? a->FindAchievementIndex(category) : -1;
    return i >= 0 ? a->States[static_cast<std::size_t>(i)].Progress : -1;
}

// Each category's achievement counts its unlocked characters, the achievement-only
// ones left out, when the stores are read again (as after a cloud read or a wipe).
TEST_F(CharacterInMain, RestoreSetsEachCategoryAchievementToItsUnlockedCount) {
    EXPECT_FLOAT_EQ(CategoryProgress("Cube"), 1) << "the free cube";
    EXPECT_FLOAT_EQ(CategoryProgress("People"), 1) << "the free person";
    EXPECT_FLOAT_EQ(CategoryProgress("Car"), 0);
    PlayerPrefs::SetInt("TAXI", 1);
    PlayerPrefs::SetInt("POLICECAR", 1);
    PlayerPrefs::SetInt("ROCKETCAR", 1);  // an achievement's, not counted here
    CharacterManager::Instance()->Restore();
    AchievementManager::Instance()->Restore();
    EXPECT_FLOAT_EQ(CategoryProgress("Car"), 2);
}

}  // namespace
}  // namespace zorvik::test
