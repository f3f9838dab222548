// The rows, planes and start platform in the real scene.

#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "MainSceneFixture.h"
#include "platform/services/OpenUrl.h"
#include "ui/AppInfo.h"
#include "ui/UIManager.h"
#include "world/FirstPlaneController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "world/MapLook.h"
#include "world/MapData.h"

using namespace zorvik;
using namespace zorvik::test;

namespace {

// The flag is set in the constructor because gtest calls SetUp only after construction, so the
// base fixture already finds it there. The test can then change the level data before it runs the
// first frame itself.
class ConstantGaps : public MainScene {
protected:
    ConstantGaps() { holdFirstFrame = true; }
};

}  // namespace

TEST_F(ConstantGaps, ARowStartsSpreadWithEqualGapsWhenMinEqualsMax) {
    // The gaps are levelled in every map and level, so the result does not depend on which one the
    // scene starts with. This has to happen before Frame(), because the rows are laid out with
    // whatever the level data holds then.
    for (MapInfo& map : levels().mapInfos)
        for (LevelInfo& level : map.Level_Infos) level.level.minOffset = level.level.maxOffset = 1.25f;
    Frame();
    SpawnerController& first = row(0);
    std::vector<PlaneController*> planes = Planes(first);
    ASSERT_EQ(planes.size(), 7u);
    // Laid out from the spawner in the direction of travel, edge to edge 1.25 apart
    // (all of them have moved on by the same first frame).
    float edgeOfPrevious = 0;
    // Speed is in units per second and a frame lasts 1/60 s, so this is how far each plane has
    // travelled since it was laid out.
    float moved = first.planeSpeed / 60.0f;
    for (std::size_t i = 0; i < planes.size(); ++i) {
        Transform& t = planes[i]->transform();
        float half = t.lossyScale().x / 2;
        // Multiplying by the direction's x turns the offset into a distance along the travel, so
        // the same arithmetic serves rows moving left and rows moving right.
        float along = (t.position().x - first.transform().position().x) * first.planeMoveDirection.x;
        // The first plane has no neighbour to measure from. It is centred on the spawner, so its
        // whole offset is the one frame of movement.
        if (i == 0) {
            EXPECT_NEAR(along, moved, 1e-3);
        } else {
            // The shared movement cancels out here. For example, a plane 3 wide centred at 0 ends
            // at 1.5; a plane 2 wide after a gap of 1.25 is centred at 3.75, and 3.75 - 1 - 1.5
            // gives 1.25 again.
            EXPECT_NEAR(along - half - edgeOfPrevious, 1.25f, 1e-3) << "plane " << i;
        }
        edgeOfPrevious = along + half;
    }
}

TEST_F(MainScene, FreezeHoldsPlanesAndSpawnersAndReleasesThem) {
    Seconds(0.5f);
    game().freezeAllMovement = true;
    SpawnerController& r = row(0);
    std::vector<PlaneController*> planes = Planes(r);
    std::vector<float> xs;
    for (PlaneController* p : planes) xs.push_back(p->transform().position().x);
    Seconds(3);
    std::vector<PlaneController*> after = Planes(r);
    ASSERT_EQ(after.size(), planes.size());  // the spawner's clock stood still too
    // The planes are read through the pointers taken before the wait. With the count unchanged as
    // well, neither movement nor spawning went on during the three seconds.
    for (std::size_t i = 0; i < planes.size(); ++i) EXPECT_FLOAT_EQ(planes[i]->transform().position().x, xs[i]);
    game().freezeAllMovement = false;
    Seconds(0.5f);
    EXPECT_NE(planes[0]->transform().position().x, xs[0]);
}

TEST_F(MainScene, TheLandingDipRunsOnceAndComesBack) {
    PlaneController& plane = *Planes(row(0)).front();
    // The freeze stops the sideways movement but not the dip, so the height is the only thing that
    // changes while the frames run.
    game().freezeAllMovement = true;
    float top = plane.transform().position().y;
    plane.Bounce();
    plane.Bounce();  // a second request while dipping ends at once
    float lowest = top;
    for (int i = 0; i < 20; ++i) {
        Frame();
        // The height is sampled once a frame, so the deepest moment can fall between two samples.
        // That is why the depth is compared with a tolerance of 0.03.
        lowest = std::min(lowest, plane.transform().position().y);
    }
    EXPECT_NEAR(lowest, top - plane.bounceLength, 0.03f);
    // The plane must return to the very height it left. Any remainder would add up over repeated
    // landings and let the plane drift.
    EXPECT_FLOAT_EQ(plane.transform().position().y, top);
    EXPECT_FALSE(plane.isBounce);
}

TEST_F(MainScene, WithoutPoolingRetiredPlanesAreDestroyedAndNewOnesMade) {
    // The scene pools; switch it off the way a scene setting would.
    GameManager::maxFreePlanes = 0;
    PlaneController& plane = *Planes(row(0)).front();
    // The handle turns false once the object is destroyed, so its end can be observed without
    // touching the plane through a dangling reference.
    Ref<GameObject> ref(plane.gameObject());
    plane.BecomeFreePlane();
    EXPECT_FALSE(plane.gameObject().activeSelf());
    EXPECT_TRUE(GameManager::freePlanes.empty());
    // Retiring hides the plane at once but destroys it with a delay: it still exists after 0.1 s
    // and is gone by 0.3 s.
    Seconds(0.1f);
    EXPECT_TRUE(ref);
    Seconds(0.2f);
    EXPECT_FALSE(ref);
    // The count is taken only now, so the later increase comes from the four seconds that follow,
    // in which the rows need new planes and the pool has none to give.
    std::uint64_t made = World::Current().instantiateCount();
    Seconds(4);
    EXPECT_GT(World::Current().instantiateCount(), made);
    // The limit is static and outlives this scene, so it is set back to let later tests run with
    // pooling.
    GameManager::maxFreePlanes = 20;
}

TEST_F(MainScene, PooledPlanesComeBackBeforeNewOnesAreMade) {
    // Once the field has held its largest number of planes, every later plane comes
    // from the pool.
    // Planes are counted by their controllers, hidden pooled ones included: the
    // decorations and bursts they carry are copies of their own.
    Seconds(180);
    std::vector<PlaneController*> made = FindObjectsOfType<PlaneController>(true);
    // The binary search below needs the pointers in sorted order.
    std::sort(made.begin(), made.end());
    Seconds(120);
    for (PlaneController* pc : FindObjectsOfType<PlaneController>(true))
        EXPECT_TRUE(std::binary_search(made.begin(), made.end(), pc)) << "a plane made after the field was full";
}

TEST_F(MainScene, StartPlatformShowsOnlyTheSelectedMapsLook) {
    FirstPlaneController& platform = *game().firstPlane->GetComponent<FirstPlaneController>();
    platform.ChangeToFirstPlane(MapType::Volcano);
    int shown = 0;
    for (const FirstPlanType& look : platform.mapTypeForFirstPlan) {
        EXPECT_EQ(look.go->activeSelf(), look.type == MapType::Volcano);
        shown += look.go->activeSelf() ? 1 : 0;
    }
    // The count catches a platform without any Volcano look, for which the loop above would pass
    // with everything hidden.
    EXPECT_EQ(shown, 1);
    // No look has the type Max, so choosing it hides them all.
    platform.ChangeToFirstPlane(MapType::Max);
    for (const FirstPlanType& look : platform.mapTypeForFirstPlan) EXPECT_FALSE(look.go->activeSelf());
}

TEST_F(MainScene, EachMapsStartPlatformIsBuiltOfItsShapeUnderTheLandingTop) {
    FirstPlaneController& platform = *game().firstPlane->GetComponent<FirstPlaneController>();
    const Bounds landing = platform.GetComponent<BoxCollider>()->bounds();
    using Pieces = std::multiset<std::pair<std::string, int>>;
    // Pieces are kept as a multiset of name and mesh: the order of the children does not matter,
    // but how often a piece occurs does. The map holds one such set per shape name.
    std::map<std::string, Pieces> byShape;
    for (const FirstPlanType& built : platform.mapTypeForFirstPlan) {
        const auto& looks = GameContent::looks();
        const auto look = std::find_if(looks.begin(), looks.end(), [&](const MapLook& l) { return l.type == built.type; });
        ASSERT_NE(look, looks.end());
        std::vector<MeshRenderer*> renderers;
        // Inactive children are included, since the looks of the maps that are not selected are
        // hidden.
        built.go->GetComponentsInChildren<MeshRenderer>(renderers, true);
        Pieces pieces;
        for (const MeshRenderer* r : renderers) {
            pieces.insert({r->gameObject().name(), static_cast<int>(r->mesh)});
            // The look is what a player sees of the box the character lands on: nothing stands above it.
            EXPECT_LE(r->bounds().max().y, landing.max().y + 1e-3f) << MapTypeName(built.type) << " " << r->gameObject().name();
        }
        ASSERT_FALSE(pieces.empty()) << MapTypeName(built.type);
        // emplace leaves an existing entry alone, so the first map of a shape supplies the
        // reference and each later map naming that shape is compared with it.
        const auto at = byShape.emplace(look->startPlatform.shape, pieces).first;
        EXPECT_EQ(at->second, pieces) << "two " << look->startPlatform.shape << " platforms differ";
    }
    EXPECT_GE(byShape.size(), 5u) << "the maps' start platforms come in the shapes their looks name";
    // The inner loop starts after the outer one, so each pair of shapes is compared once; five
    // shapes give ten comparisons.
    for (auto a = byShape.begin(); a != byShape.end(); ++a)
        for (auto b = std::next(a); b != byShape.end(); ++b)
            EXPECT_NE(a->second, b->second) << a->first << " and " << b->first << " are built alike";
}

TEST_F(MainScene, ScoreMovesTheLevelAndTheRowsSpeedOnce) {
    int changes = 0;
    // The event takes a plain function, which a lambda can only become if it captures nothing. The
    // handler therefore reaches the local counter through a static pointer.
    static int* counter = nullptr;
    counter = &changes;
    LevelManager::LevelChange.Add(+[](const LevelInfo&) { ++*counter; });
    const MapInfo& map = *levels().GetCurrentMap();
    ASSERT_GE(map.Level_Infos.size(), 2u);
    // Index 1 is the second level. One point below its score must change nothing, and reaching the
    // score exactly must be enough.
    int threshold = map.Level_Infos[1].score;
    levels().OnScoreUpdated(threshold - 1);
    EXPECT_EQ(changes, 0);
    levels().OnScoreUpdated(threshold);
    levels().OnScoreUpdated(threshold);  // the same level again raises nothing
    EXPECT_EQ(changes, 1);
    // Levels are numbered from 1, so the entry at index 1 is level 2.
    EXPECT_EQ(levels().currentLevel, 2);
    EXPECT_FLOAT_EQ(row(0).planeSpeed, map.Level_Infos[1].level.speed);
    // The new speed must also reach planes already on the field, not just the row that spawns
    // later ones.
    EXPECT_FLOAT_EQ(Planes(row(0)).front()->speed, map.Level_Infos[1].level.speed);
    // The event is static, while the handler writes to a local of this test. Left registered, it
    // would write to a dead variable at the next level change.
    LevelManager::LevelChange.Clear();
}

TEST_F(MainScene, MapsOpenedTogetherAreAnnouncedOneGameOverAtATime) {
    // Two maps that both ask only for a score on Glass.
    std::vector<MapInfo>& maps = levels().mapInfos;
    // Both maps get the same condition, so one score of 5 on Glass opens them together and leaves
    // two announcements waiting.
    for (MapType t : {MapType::GlassWet, MapType::GlassWind})
        for (MapInfo& m : maps)
            if (m.type == t) m.unlock = UnlockCondition{Need_Map{MapType::Glass, 5}, {}};
    std::vector<std::string> announced;
    static std::vector<std::string>* sink = nullptr;
    sink = &announced;
    LevelManager::OnOpenMap.Add(+[](const MapInfo& m) { sink->push_back(m.title); });
    ScoreManager::Instance()->AddScore(5);
    levels().OnGameStateChanged(GameState::GameOver, GameState::Playing);
    EXPECT_TRUE(AppInfo::Instance()->IsUnLock(MapType::GlassWet));
    EXPECT_TRUE(AppInfo::Instance()->IsUnLock(MapType::GlassWind));
    // Each call announces one waiting map: the first brings the count to 1, the second to 2, and
    // the third finds nothing left.
    levels().CallOpenEventUI();
    ASSERT_EQ(announced.size(), 1u);
    levels().CallOpenEventUI();
    EXPECT_EQ(announced.size(), 2u);
    levels().CallOpenEventUI();
    EXPECT_EQ(announced.size(), 2u);
    LevelManager::OnOpenMap.Clear();
}

TEST_F(MainScene, TheCatalogueFileRoundTrips) {
    std::vector<MapInfo> before = levels().mapInfos;
    levels().LevelSave();
    EXPECT_TRUE(LevelManager::IsExistsFile(dataDir.string() + "/Saves/level.json"));
    // The catalogue is emptied first, so the equality below can only come from what the file held.
    levels().mapInfos.clear();
    levels().LevelLoad();
    EXPECT_EQ(levels().mapInfos, before);
}

TEST_F(MainScene, ABrokenCatalogueFileLeavesTheCatalogueAlone) {
    std::vector<MapInfo> before = levels().mapInfos;
    // An output stream creates the file but not its directory, so the directory has to exist
    // first.
    std::filesystem::create_directories(dataDir / "Saves");
    // The text breaks off inside its first item. The stream is a temporary, so the file is flushed
    // and closed at the end of this statement, before LevelLoad reads it.
    std::ofstream(dataDir / "Saves" / "level.json") << "{\"items\": [ {\"type\": 0";
    // The log sink is swapped for a silent one during the load and put back straight afterwards,
    // since the sink is global.
    auto previous = Debug::SetSink([](LogLevel, std::string_view, const Object*) {});
    levels().LevelLoad();
    Debug::SetSink(previous);
    EXPECT_EQ(levels().mapInfos, before);
}

TEST_F(MainScene, CentringAnotherUnlockedMapRebuildsTheRowsAndTheSameMapDoesNot) {
    GameObject& card = GameObject::Create("card");
    MapData& data = card.AddComponent<MapData>();
    data.type = MapDataType::Map;
    data.mapGameData.type = MapType::Glass;
    // A rebuild destroys the old rows, so this handle tells whether one took place: it stays true
    // through the first two calls and turns false after the third.
    Ref<GameObject> firstRow = game().SpawnerLists.front();
    game().OnMapChange(card);  // the current map: nothing is rebuilt
    EXPECT_TRUE(firstRow);
    data.mapGameData.type = MapType::Volcano;
    game().OnMapChange(card);  // locked: nothing either
    EXPECT_TRUE(firstRow);
    EXPECT_EQ(levels().currentMapType, MapType::Glass);
    AppInfo::Instance()->UnLock(MapType::Volcano);
    game().OnMapChange(card);
    EXPECT_FALSE(firstRow);
    EXPECT_EQ(levels().currentMapType, MapType::Volcano);
    ASSERT_EQ(game().SpawnerLists.size(), 6u);
    EXPECT_FLOAT_EQ(game().SpawnerLists.front()->transform().position().z, 3);
    // The new row's planes are read only after a frame has run.
    Frame();
    EXPECT_NE(Planes(row(0)).front()->gameObject().name().find("Volcano"), std::string::npos);
}

TEST_F(MainScene, ClickingAnotherGamesCardOpensItsStorePage) {
    Application::SetHeadless(true);
    // The record of opened addresses is static, so entries from earlier tests are dropped before
    // the count is checked.
    OpenUrl::ClearRecord();
    GameObject& card = GameObject::Create("card");
    MapData& data = card.AddComponent<MapData>();
    data.type = MapDataType::MoreGame;
    data.moreGamedata.bundleid = "com.example.other";
    game().OnMapClick(card);
    ASSERT_EQ(OpenUrl::opened().size(), 1u);
    EXPECT_EQ(OpenUrl::opened().front(), "market://details?id=com.example.other");
}

TEST_F(MainScene, TheUpdateButtonOpensThisAppsStorePageWithItsIdOnce) {
    Application::SetHeadless(true);
    OpenUrl::ClearRecord();
    AppInfo& app = *AppInfo::Instance();
    // The button's handler is called directly. The expected address is built from the app's own
    // id, so the test keeps holding if that id changes.
    GameObject::Find("UIManager")->GetComponent<UIManager>()->GotoUpgradeGooglePlayStore();
    ASSERT_EQ(OpenUrl::opened().size(), 1u);
    EXPECT_EQ(OpenUrl::opened().front(), "market://details?id=" + app.BUNDLE_ID);
}
