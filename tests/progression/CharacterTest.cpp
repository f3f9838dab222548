/*
 * Exercises characters and their catalogue inside an engine that the tests step by hand:
 * unlocking, buying, lookups, restoring, appearance steps and the 3D preview in the reward popup.
 * An unlock lives in PlayerPrefs as the integer 1 under the upper-cased character name, so many
 * checks go through the store rather than through the component. Components that read their fields
 * on waking are added to an inactive object, filled in and then activated; that order matters in
 * the helpers. Work that spreads over time shows its result only after enough calls to Frame.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kit/CoinManager.h"
#include "platform/kit/KitStorage.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/runtime/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Model3DImage.h"
#include "platform/ui/RawImage.h"
#include "ui/screens/AchieveCompleteUI.h"
#include "progression/Character.h"
#include "progression/CharacterManager.h"
#include "support/PrefsEngineTest.h"
#include "ui/AppInfo.h"

using namespace zorvik;

namespace {

class CharacterTest : public zorvik::test::PrefsEngineTest<> {
protected:
    // A fixed seed keeps the engine's random draws the same from run to run.
    CharacterTest() { config.seed = 1; }

    // A character template: the catalogue holds templates, never live objects.
    GameObject& Template(std::string name, int price = 0, bool isFree = false, bool onlyInAchievement = false) {
        // The object name must be built before name is moved into the component below, or it would
        // be read after the move. "Medal" gives "Character_Medal", the name the popup test later
        // looks the template up by.
        GameObject& t = World::Current().CreateTemplate("Character_" + name);
        auto& c = t.AddComponent<Character>();
        // Set on a template, the name stays as typed; only a woken instance shows it upper-cased.
        c.characterName = std::move(name);
        c.price = price;
        c.isFree = isFree;
        c.OnlyInAchievement = onlyInAchievement;
        return t;
    }
    CoinManager& Wallet(int coins) {
        // The balance goes into the store before the component exists, so the new wallet starts
        // from it and not from its own initial amount.
        PlayerPrefs::SetInt(CoinManager::kCoinsKey, coins);
        return GameObject::Create("Coins").AddComponent<CoinManager>();
    }
    // The catalogue: Cube {A, B}, People {MixedCase}, Car empty.
    CharacterManager& Manager() {
        GameObject& go = GameObject::Create("CharacterManager");
        // Adding the component to an active object would wake it with an empty catalogue. Waking
        // also restores the free characters, so chars has to be complete before SetActive(true).
        go.SetActive(false);
        auto& m = go.AddComponent<CharacterManager>();
        // CubeA is free and CubeB costs 300. People also holds the achievement-only Medal, so its
        // length is 2, while Car is present but empty, which is a different case from a category
        // that is not listed.
        m.chars = {{CategoryType::Cube, {Template("CubeA", 0, true), Template("CubeB", 300)}},
                   {CategoryType::People, {Template("MixedCase", 50), Template("Medal", 0, false, true)}},
                   {CategoryType::Car, {}}};
        go.SetActive(true);
        return m;
    }
    // At the default step of 0.02 s, five frames add up to about 0.1 s, the wait used by the
    // transition test.
    void Frame(float dt = 0.02f) { engine->Frame(dt); }
};

TEST_F(CharacterTest, NameIsUpperCasedAndOnlyAStoredOneUnlocks) {
    // Instantiate wakes the copy, and that is when its name becomes upper case.
    Character& c = *Instantiate(Template("ZoMbIe Joe")).GetComponent<Character>();
    EXPECT_EQ(c.characterName, "ZOMBIE JOE");
    EXPECT_FALSE(c.IsUnlocked()) << "an absent key reads as locked";
    PlayerPrefs::SetInt("ZOMBIE JOE", 2);
    EXPECT_FALSE(c.IsUnlocked()) << "only exactly 1 unlocks";
    EXPECT_TRUE(c.ForceUnlock());
    EXPECT_EQ(PlayerPrefs::GetInt("ZOMBIE JOE"), 1);
    EXPECT_TRUE(c.IsUnlocked());
    EXPECT_TRUE(Character::IsUnlocked("zombie joe")) << "the key ignores the case it is asked in";
    // The unlock was flushed: a reload of the stored values keeps it.
    PlayerPrefs::Load();
    EXPECT_EQ(PlayerPrefs::GetInt("ZOMBIE JOE"), 1);
}

TEST_F(CharacterTest, BuyingTakesThePriceOnceAndAShortageChangesNothing) {
    // 500 coins less the price of 300 leave 200. The second Unlock finds the stored unlock and
    // returns true before any payment.
    CoinManager& wallet = Wallet(500);
    Character& c = *Template("Taxi", 300).GetComponent<Character>();
    EXPECT_TRUE(c.Unlock());
    EXPECT_EQ(wallet.Coins(), 200);
    EXPECT_TRUE(c.Unlock()) << "already unlocked succeeds";
    EXPECT_EQ(wallet.Coins(), 200) << "without taking coins again";

    // A price of 201 against 200 coins is the smallest possible shortage. The failed purchase must
    // not even create the key, not merely leave it at 0.
    Character& dear = *Template("Tank", 201).GetComponent<Character>();
    EXPECT_FALSE(dear.Unlock());
    EXPECT_EQ(wallet.Coins(), 200);
    EXPECT_FALSE(dear.IsUnlocked());
    EXPECT_FALSE(PlayerPrefs::HasKey("TANK"));
}

TEST_F(CharacterTest, DeveloperFlagUnlocksAboveTheBalanceWithoutPaying) {
    CoinManager& wallet = Wallet(10);
    GameObject& app = GameObject::Create("AppInfo");
    // GameMaster is set while the object sleeps, so the flag is already there when AppInfo wakes.
    app.SetActive(false);
    app.AddComponent<AppInfo>().GameMaster = true;
    app.SetActive(true);
    ASSERT_TRUE(AppInfo::GameMasterOn());
    // The price of 10000 is far above the 10 coins held, so success can only come from the flag,
    // and the unchanged balance shows that the payment step is skipped.
    Character& c = *Template("Dragon", 10000).GetComponent<Character>();
    EXPECT_TRUE(c.Unlock());
    EXPECT_TRUE(c.IsUnlocked());
    EXPECT_EQ(wallet.Coins(), 10);
}

TEST_F(CharacterTest, LookupsFallBackAsTheCatalogueSays) {
    CharacterManager& m = Manager();
    // Maps a null result to a visible text, so a failed lookup shows up as a mismatch instead of a
    // crash.
    auto name = [](const GameObject* t) { return t ? CharacterOf(t)->characterName : std::string("<none>"); };
    EXPECT_EQ(name(m.GetCharacterPrefabByCharacterName("mixedcase")), "MixedCase");
    EXPECT_EQ(name(m.GetCharacterPrefabByCharacterName("nobody")), "CubeA") << "the first of the first category";
    EXPECT_EQ(name(m.GetCharacterPrefabByCharacterName("")), "CubeA");
    EXPECT_EQ(m.GetCharacterCategoryByCharacterName("MIXEDCASE"), CategoryType::People);
    EXPECT_EQ(m.GetCharacterCategoryByCharacterName("nobody"), CategoryType::Cube);
    EXPECT_EQ(m.GetCharacterCategoryLength(CategoryType::People), 2);
    EXPECT_EQ(m.GetCharacterCategoryLength(CategoryType::Car), 0);
    EXPECT_EQ(m.GetCharacterCategoryLength(CategoryType::Military), 0) << "a category the catalogue lacks";
    EXPECT_TRUE(m.GetCharacterCategorys(CategoryType::Military).empty());
    EXPECT_EQ(m.GetCharacterIndexByCategory(CategoryType::Cube, "cubeb"), 1);
    // Index 0 means both "first entry" and "not found", so a caller cannot tell a miss from the
    // first character by the index alone.
    EXPECT_EQ(m.GetCharacterIndexByCategory(CategoryType::Cube, "MixedCase"), 0) << "not in that category";
    EXPECT_EQ(name(m.GetCharacterPrefabByCategory(CategoryType::People, "nobody")), "MixedCase");
    // The fallback is the first entry of the category asked for. Car has none, so the result is
    // null and callers have to check for it.
    EXPECT_EQ(m.GetCharacterPrefabByCategory(CategoryType::Car, "nobody"), nullptr);
    EXPECT_EQ(m.GetCharacterDataByCategory(CategoryType::Cube, "CUBEB")->price, 300);
}

TEST_F(CharacterTest, RestoreUnlocksTheFreeOnesAndCountsPerCategory) {
    CharacterManager& m = Manager();
    EXPECT_EQ(PlayerPrefs::GetInt("CUBEA"), 1) << "the first instance restores when it wakes";
    EXPECT_FALSE(Character::IsUnlocked("CubeB"));
    // Waking has already unlocked CubeA. Wiping the store first means the unlock seen afterwards
    // can come only from the explicit Restore.
    PlayerPrefs::DeleteAll();  // as a wipe leaves it
    m.Restore();
    EXPECT_TRUE(Character::IsUnlocked("CubeA"));
    EXPECT_EQ(m.UnlockedCount(CategoryType::Cube, false), 1);
    // MixedCase is still locked, so Medal is the only unlocked one in People: the count is 0
    // without achievement characters and 1 with them.
    PlayerPrefs::SetInt("MEDAL", 1);
    EXPECT_EQ(m.UnlockedCount(CategoryType::People, false), 0) << "achievement-only ones left out";
    EXPECT_EQ(m.UnlockedCount(CategoryType::People, true), 1);
}

TEST_F(CharacterTest, OneManagerLivesAndTheCurrentNameIsStored) {
    CharacterManager& first = Manager();
    EXPECT_EQ(CharacterManager::Instance(), &first);
    GameObject::Create("Second").AddComponent<CharacterManager>();
    // The frame lets the duplicate's removal take effect. Its whole object goes, not just the
    // component, and the first manager stays the instance.
    Frame();
    EXPECT_EQ(CharacterManager::Instance(), &first);
    EXPECT_EQ(GameObject::Find("Second"), nullptr);

    EXPECT_EQ(CharacterManager::CurrentCharacterName(), "");
    CharacterManager::SetCurrentCharacterName("CUBEB");
    EXPECT_EQ(PlayerPrefs::GetString("VELTA_CURRENT_CHARACTER_NAME"), "CUBEB");
    PlayerPrefs::Load();
    EXPECT_EQ(CharacterManager::CurrentCharacterName(), "CUBEB") << "stored with a flush";
}

// Appearance steps drive the first animator below the character, one after the other.
TEST_F(CharacterTest, AdditionalTransitionsRunInOrderWithTheirWaits) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddParameter("Speed", AnimatorParameterType::Float);
    controller->AddParameter("Pose", AnimatorParameterType::Int);
    controller->AddParameter("Happy", AnimatorParameterType::Bool);
    controller->AddState("Idle", std::make_shared<AnimationClip>("Idle", 1.0f, true));
    GameObject& t = Template("Shower");
    GameObject& model = World::Current().CreateTemplate("Model");
    // The animator sits on a child, so the character has to search below itself. Parenting the
    // model to the template makes Instantiate copy both together.
    model.transform().SetParent(&t.transform(), false);
    model.AddComponent<Animator>().SetController(controller);
    auto& c = *t.GetComponent<Character>();
    // An entry holds a value type, a parameter, the value as text and the seconds to wait after
    // it. Speed is set at 0 s, Pose after 0.1 s, the unknown type 7 changes nothing at 0.2 s, and
    // Happy follows at 0.3 s.
    c.additional_transitions = {{TransitionValueType::Float, "Speed", "2.5", 0.1f},
                                {TransitionValueType::Int, "Pose", "3", 0.1f},
                                {static_cast<TransitionValueType>(7), "Ignored", "", 0.1f},
                                {TransitionValueType::Bool, "Happy", "true", 0}};
    GameObject& live = Instantiate(t);
    Animator& a = *live.GetComponentInChildren<Animator>();
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 2.5f) << "the first step runs at once";
    EXPECT_EQ(a.GetInteger("Pose"), 0);
    // Six frames are 0.12 s: past the first wait, but well short of the 0.3 s that Happy needs.
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_EQ(a.GetInteger("Pose"), 3);
    EXPECT_FALSE(a.GetBool("Happy")) << "the unknown step still waits its time";
    // Eighteen frames in all are 0.36 s, which leaves room for three waits of 0.1 s even if each
    // rounds up to six frames.
    for (int i = 0; i < 12; ++i) Frame();
    EXPECT_TRUE(a.GetBool("Happy"));
}

}  // namespace

namespace {

// The reward popup's sub-panel shows the character given in 3D, two frames after it opens,
// framed by the character's own preview values.
TEST_F(CharacterTest, RewardPopupShowsTheCharacterModelTwoFramesLater) {
    CharacterManager& m = Manager();
    // This is the template's own component, so the preview values set here are the ones the popup
    // finds when it looks the character up.
    Character& medal = *m.GetCharacterDataByCategory(CategoryType::People, "MEDAL");
    medal.rotation = {0, 200, 0};
    medal.cameraFOV = 42;
    medal.cameraDisatance = -4;
    World::Current().FindTemplate("Character_Medal")->AddComponent<MeshRenderer>();
    GameObject& panel = GameObject::Create("Panel");
    auto& sub = panel.AddComponent<AchieveSubCompleteUI>();
    GameObject& picture = GameObject::Create("Picture", &panel.transform());
    RawImage& raw = picture.AddComponent<RawImage>();
    // The 3D image shares its object with the RawImage, whose alpha hides the picture until the
    // model is ready.
    sub.characterImage = picture.AddComponent<Model3DImage>();
    sub.UpdateInfo("Death1000", 300, "MEDAL");
    EXPECT_FLOAT_EQ(raw.color().a, 0) << "hidden until the model is in";
    EXPECT_EQ(sub.characterImage->model(), nullptr);
    // One frame more than the two the popup waits, so the check does not hang on the exact frame.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_FLOAT_EQ(raw.color().a, 1);
    ASSERT_NE(sub.characterImage->model(), nullptr);
    EXPECT_FLOAT_EQ(sub.characterImage->stageCamera()->fieldOfView, 42);
    EXPECT_FLOAT_EQ(sub.characterImage->stageCamera()->transform().localPosition().z, -4);
    EXPECT_NEAR(sub.characterImage->model()->transform().localEulerAngles().y, 200, 0.01f);
}

}  // namespace
