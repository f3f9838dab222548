#include "content/MainScene.h"

#include "content/AppContent.h"
#include "content/DeathEffectContent.h"
#include "content/DecoMarkers.h"
#include "content/EconomyContent.h"
#include "content/GameContent.h"
#include "content/HazardContent.h"
#include "content/MainScreens.h"
#include "content/MoreGameContent.h"
#include "content/TemplateBlocks.h"
#include "content/StartPlatforms.h"
#include "ui/UIManager.h"
#include "flow/CameraController.h"
#include "flow/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/World.h"
#include "platform/kit/CoinManager.h"
#include "platform/kit/DailyRewardTimer.h"
#include "platform/kit/InAppPurchaser.h"
#include "platform/kit/PremiumFeatures.h"
#include "platform/kit/ScoreManager.h"
#include "platform/kit/ScoreReporter.h"
#include "platform/kit/SoundManager.h"
#include "progression/CharacterManager.h"
#include "platform/audio/AudioSource.h"
#include "progression/AchievementManager.h"
#include "progression/AchievementRewardPayer.h"
#include "progression/AchievementTracker.h"
#include "progression/CouponManager.h"
#include "progression/GameRewardController.h"
#include "progression/SavedGameManager.h"
#include "progression/UserProfileManager.h"
#include "ui/AdDisplayer.h"
#include "ui/AppInfo.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "player/BuffManager.h"
#include "player/PlaneDetect.h"
#include "player/PlayerController.h"
#include "world/FirstPlaneController.h"
#include "world/ItemManager.h"
#include "world/LevelManager.h"

namespace zorvik {
namespace {

// The jump: the body rises and lands again over the flight; the landing check
// runs from the event at the clip's end.
std::shared_ptr<const AnimatorController> PlayerAnimator() {
    static std::shared_ptr<const AnimatorController> controller = [] {
        auto idle = std::make_shared<AnimationClip>("Idle", 1.0f, true);
        idle->AddKey("PlayerMesh/Body", AnimProperty::LocalPosition, 0.0f, {0, 0, 0});
        auto jump = std::make_shared<AnimationClip>("PlayerJump", 0.36f, false);
        jump->AddKey("PlayerMesh/Body", AnimProperty::LocalPosition, 0.0f, {0, 0, 0})
            .AddKey("PlayerMesh/Body", AnimProperty::LocalPosition, 0.12f, {0, 0.95f, 0})
            .AddKey("PlayerMesh/Body", AnimProperty::LocalPosition, 0.24f, {0, 0.95f, 0})
            .AddKey("PlayerMesh/Body", AnimProperty::LocalPosition, 0.36f, {0, 0, 0})
            .AddKey("PlayerMesh/Body", AnimProperty::LocalScale, 0.0f, {1.1f, 0.85f, 1.1f})
            .AddKey("PlayerMesh/Body", AnimProperty::LocalScale, 0.08f, {0.92f, 1.1f, 0.92f})
            .AddKey("PlayerMesh/Body", AnimProperty::LocalScale, 0.3f, {1, 1, 1})
            .AddKey("PlayerMesh/Body", AnimProperty::LocalScale, 0.36f, {1.08f, 0.9f, 1.08f})
            .AddEvent(0.36f, "OnAnimationEnd");
        auto c = std::make_shared<AnimatorController>();
        c->AddParameter("PlayerJump", AnimatorParameterType::Trigger);
        c->AddState("Idle", idle);
        c->AddState("PlayerJump", jump);
        c->AddAnyStateTransition("PlayerJump").If("PlayerJump");
        c->AddTransition("PlayerJump", "Idle").ExitTime(1.0f);
        return c;
    }();
    return controller;
}

// An object whose components take their fields before they wake, as a scene's values
// would be: `configure` adds and fills them on the object while it is inactive.
template <class Configure>
void CreateConfigured(const char* name, Configure configure) {
    GameObject& object = GameObject::Create(name);
    object.SetActive(false);
    configure(object);
    object.SetActive(true);
}

// The timed rewards, coupons, ads and purchases, configured from content/.
void BuildEconomyObjects() {
    GameObject::Create("PremiumFeatures").AddComponent<PremiumFeatures>();
    GameObject::Create("GameRewardController").AddComponent<GameRewardController>();
    GameObject::Create("DailyRewardTimer").AddComponent<DailyRewardTimer>();
    GameObject::Create("CouponManager").AddComponent<CouponManager>().coupons = EconomyContent::coupons();

    CreateConfigured("AdDisplayer", [](GameObject& object) {
        const AdSchedule& schedule = EconomyContent::ads();
        auto& ads = object.AddComponent<AdDisplayer>();
        ads.adSettings = schedule.settings;
        ads.interstitialMediations = schedule.interstitialMediations;
        ads.rewardMediations = schedule.rewardMediations;
        ads.ForceInterstitialType = schedule.forceInterstitial;
        ads.ForceRewarededType = schedule.forceRewarded;
    });
    CreateConfigured("InAppPurchaser", [](GameObject& object) {
        const StoreProducts& products = EconomyContent::store();
        auto& purchaser = object.AddComponent<InAppPurchaser>();
        purchaser.coinPacks = products.coinPacks;
        purchaser.removeAdsProductName = products.removeAdsProductName;
        purchaser.removeAdsPriceString = products.removeAdsPriceString;
    });
}

}  // namespace

void BuildAppObjects() {
    GameObject::Create("SavedGameManager").AddComponent<SavedGameManager>();
    // The map selector now and then shows the maker's other games.
    auto& app = GameObject::Create("AppInfo").AddComponent<AppInfo>();
    app.ShowMoreGame = true;
    app.moreGameInfos = MoreGameContent::Entries();
    // The deployment's identity and version page, before the first frame reads them.
    AppContent::ApplyTo(AppContent::settings(), app);
    GameObject::Create("ScoreManager").AddComponent<ScoreManager>();
    GameObject& wallet = GameObject::Create("CoinManager");
    wallet.AddComponent<CoinManager>();
    wallet.AddComponent<AchievementRewardPayer>();
    GameObject::Create("SoundManager").AddComponent<SoundManager>();
    GameObject::Create("ScoreReporter").AddComponent<ScoreReporter>();
    GameObject::Create("UserProfileManager").AddComponent<UserProfileManager>();
    // The characters wake before the achievements, which count their unlocks.
    CreateConfigured("CharacterManager", [](GameObject& object) {
        object.AddComponent<CharacterManager>().chars = GameContent::Characters();
    });
    // The achievement manager wakes with its definitions: it reads their states then.
    CreateConfigured("AchievementManager", [](GameObject& object) {
        object.AddComponent<AudioSource>();
        auto& achievements = object.AddComponent<AchievementManager>();
        achievements.ApplySettings(GameContent::achievements().settings);
        achievements.AchievementList = GameContent::achievements().items;
        object.AddComponent<AchievementTracker>();
    });
    BuildEconomyObjects();
    // The item manager wakes with its templates: it sorts the decorations by kind then.
    CreateConfigured("ItemManager", [](GameObject& object) {
        auto& items = object.AddComponent<ItemManager>();
        for (const std::string& name : GameContent::ItemTemplateNames())
            if (GameObject* t = World::Current().FindTemplate(name)) items.items.emplace_back(*t);
        for (const std::string& name : GameContent::DecoTemplateNames())
            if (GameObject* t = World::Current().FindTemplate(name)) items.decos.emplace_back(*t);
        BuildDecoMarkers(items);
    });
}

namespace {

void BuildMain() {
    BuildAppObjects();
    // Camera: the pivot's x scale mirrors the whole picture.
    GameObject& pivot = GameObject::Create("CameraPivot");
    GameObject& cameraObj = GameObject::Create("Main Camera", &pivot.transform());
    cameraObj.SetTag("MainCamera");
    // High behind the player, looking down the lane. The camera trails a running
    // player by a few rows, so at rest the player stands at seven tenths of the
    // height (above the in-run buttons, which take the bottom third) and in play
    // a little below the middle, with seven rows ahead in view fading into the
    // haze. The lane is as wide on screen where the player stands as it was with
    // the camera steeper and closer, so drifting out of view comes no sooner.
    cameraObj.transform().SetLocalPosition({0, 12.7f, -6.3f});
    cameraObj.transform().SetLocalEulerAngles({52, 0, 0});
    auto& camera = cameraObj.AddComponent<Camera>();
    camera.fieldOfView = 54.5f;
    camera.farClipPlane = 120;
    GameObject& environment = GameObject::Create("Environment", &cameraObj.transform());
    environment.transform().SetRotation(Quaternion::identity());
    environment.transform().SetPosition({0, 0, cameraObj.transform().position().z});

    SceneSun({55, -30, 0}, 1.05f);
    RenderSettings::SetFog(true);

    // The start platform, with one look per map.
    GameObject& first = GameObject::Create("FirstPlane");
    first.SetTag("Plane");
    auto& firstCollider = first.AddComponent<BoxCollider>();
    firstCollider.SetCenter({0, -0.25f, 0});
    firstCollider.SetSize({2.4f, 0.5f, 2.0f});
    auto& firstPlane = first.AddComponent<FirstPlaneController>();
    for (const MapLook& look : GameContent::looks()) {
        GameObject& l = BuildStartPlatform(look.startPlatform, first.transform());
        l.SetActive(false);
        firstPlane.mapTypeForFirstPlan.push_back({look.type, l});
    }

    // The player. Its children are rebuilt with the character, so the magnet boxes
    // sit on the player object itself and the warp detection box on its own object.
    GameObject& playerObj = GameObject::Create("Player");
    playerObj.SetTag("Player");
    auto& body = playerObj.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    auto& character = playerObj.AddComponent<BoxCollider>();
    character.SetCenter({0, 0.45f, 0});
    character.SetSize({0.5f, 0.9f, 0.5f});
    auto& firstMagnet = playerObj.AddComponent<BoxCollider>();
    firstMagnet.SetIsTrigger(true);
    firstMagnet.SetEnabled(false);
    firstMagnet.SetSize({1.6f, 2.0f, 2.0f});
    auto& magnet = playerObj.AddComponent<BoxCollider>();
    magnet.SetIsTrigger(true);
    magnet.SetEnabled(false);
    magnet.SetSize({3.5f, 2.0f, 2.0f});
    playerObj.AddComponent<Animator>().SetController(PlayerAnimator());
    GameObject& detect = GameObject::Create("DetectPlane");
    auto& detectBox = detect.AddComponent<BoxCollider>();
    detectBox.SetIsTrigger(true);
    detectBox.SetEnabled(false);
    auto& player = playerObj.AddComponent<PlayerController>();
    player.CharacterCollider = character;
    player.FirstMagnetCollider = firstMagnet;
    player.MagnetCollider = magnet;
    player.DetectPlaneObj = detect;
    // The planes carry kinematic bodies, so the box needs none to hear them.
    auto& detectPlane = detect.AddComponent<PlaneDetect>();
    detectPlane.playerController = player;
    player.DetectPlane = detectPlane;
    player.FirstPlane = firstPlane;
    firstPlane.playerController = player;
    AddDeathEffect(player);

    auto& buffs = GameObject::Create("BuffManager").AddComponent<BuffManager>();
    for (const char* name : {GameContent::kBuffShield, GameContent::kBuffMagnet})
        if (GameObject* t = World::Current().FindTemplate(name)) buffs.buffs.emplace_back(*t);

    GameObject& levelObj = GameObject::Create("LevelManager");
    auto& levels = levelObj.AddComponent<LevelManager>();
    levels.mapInfos = GameContent::catalogue();
    levels.mapLooks = GameContent::looks();
    levels.currentMapType = MapType::Glass;

    GameObject& controller = GameObject::Create("GameManager");
    controller.SetTag("GameManager");
    auto& game = controller.AddComponent<GameManager>();
    game.playerController = player;
    game.rowSpawnerTemplate = World::Current().FindTemplate(GameContent::kRowSpawner);
    game.levelManager = levels;
    game.firstPlane = first;
    game.CameraPivot = pivot;
    game.reuseObjects = true;
    // The widest rows of the fastest levels hold a dozen planes each and a dozen
    // rows are live; a pool of 20 ran dry there and planes were made mid-run. The
    // pool also takes back the whole field when a retry reloads the scene, so it
    // must never be the reason a kept plane (and the decorations on it) is destroyed.
    GameManager::maxFreePlanes = 160;
    player.gameManager = game;
    game.uiManager = BuildMainScreens(game);
    AddBulletManager(game);

    auto& follow = cameraObj.AddComponent<CameraController>();
    follow.parentPlayer = playerObj.transform();
    follow.gameManager = game;
}

}  // namespace

void RegisterMainScene(World& world) { world.RegisterScene("Main", &BuildMain); }

}  // namespace zorvik
