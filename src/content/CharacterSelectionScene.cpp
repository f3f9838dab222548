/*
 * Builds two scenes from code: one for choosing a character, with a 3D stage behind a UI canvas,
 * and one that lays out the whole catalogue as a grid. In the first, a single CharacterScroller
 * ties the parts together: the UI builders store the texts, markers and buttons they create in its
 * fields and route presses to its methods. The stage and the scroller therefore have to exist
 * before those builders run. The second scene adds no canvas or scroller and copies its models
 * straight from the catalogue.
 */
#include "content/CharacterSelectionScene.h"

#include <algorithm>

#include "content/GameContent.h"
#include "content/MainScene.h"
#include "content/ScreenBlocks.h"
#include "content/TemplateBlocks.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/SnapScrollView.h"
#include "platform/ui/UIFactory.h"
#include "progression/CategoryType.h"
#include "progression/CharacterCategory.h"
#include "ui/CharacterScroller.h"

namespace zorvik {
namespace {

using namespace palette;

const Color kStageTop = Color::Hex(0x3A4A78);
const Color kStageSide = Color::Hex(0x27335A);
const Color kBackdrop = Color::Hex(0x18213A);
const Color kTab = Color::Hex(0x2A3554);
const Color kLockedGrey = Color::Hex(0x8A93A6);

// The stage the models stand on: a round podium under the centre and a row of low
// plinths the neighbours pass over, in front of a dark backdrop.
Transform& BuildStage() {
    GameObject& cameraObj = GameObject::Create("Main Camera");
    cameraObj.SetTag("MainCamera");
    // Looking 12 degrees down from here, the centre of the view meets z = 0 at about 1.75 - 7.8 *
    // tan(12) = 0.09. That is a little under the stage's origin at 0.35, so the models stand above
    // the middle of the picture.
    cameraObj.transform().SetPosition({0, 1.75f, -7.8f});
    cameraObj.transform().SetEulerAngles({12, 0, 0});
    auto& camera = cameraObj.AddComponent<Camera>();
    camera.fieldOfView = 30;
    camera.farClipPlane = 60;
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = kBackdrop;

    SceneSun({40, -25, 0}, 1.1f);
    // Fog is set through a static call, not on an object of this scene, so it is switched off here
    // instead of relying on the value that stood before.
    RenderSettings::SetFog(false);

    GameObject& stage = GameObject::Create("Stage");
    stage.transform().SetPosition({0, 0.35f, 0});
    SceneBlock(stage.transform(), "Podium", {0, -0.08f, 0}, {1.25f, 0.08f, 1.25f}, kStageTop, PrimitiveType::Cylinder);
    // Wider than the podium (1.36 against 1.25) and set lower, so it shows as a gold edge around
    // it.
    SceneBlock(stage.transform(), "PodiumRim", {0, -0.2f, 0}, {1.36f, 0.06f, 1.36f}, kGold, PrimitiveType::Cylinder);
    SceneBlock(stage.transform(), "Floor", {0, -0.3f, 2.5f}, {14, 0.1f, 7}, kStageSide);
    // A child of the stage, so it shares the 0.35 lift: moving the stage moves podium and carousel
    // together.
    GameObject& carousel = GameObject::Create("Carousel", &stage.transform());
    return carousel.transform();
}

void BuildTopBar(Transform* root, CharacterScroller& scroller) {
    BacksOut(Action(root, "BackButton", "BACK", {0, 1}, {170, -95}, {260, 130}, kPlain,
                    scroller, &CharacterScroller::OnClickBack));
    Label(root, "Title", "CHARACTERS", 56, kTop, {-20, -95}, {460, 100}, kGold);
    CoinBadge(root, "CoinIcon", {1, 1}, {-230, -95}, 64);
    Text& wallet = Label(root, "WalletText", "0", 48, {1, 1}, {-20, -95}, {180, 80});
    // With the pivot on the right edge, the 180 wide box spans -200 to -20 from the screen's
    // right. Left-aligned digits thus start just beside the coin at -230 and grow away from it.
    RT(wallet).SetPivot({1, 0.5f});
    wallet.SetAlignment(TextAnchor::MiddleLeft);
    scroller.walletText = wallet;
}

// One tab template per category, copied into the carousel by the tab list.
void BuildTabs(Transform* root, CharacterScroller& scroller) {
    SnapScrollView& view = UIFactory::CreateCarousel(root, "CategoryTabs", {1080, 190});
    Place(RT(view), kTop, {0, -265}, {1080, 190});
    // Tabs are 300 wide, so a spacing of 330 leaves 30 units between neighbours before the side
    // scale shrinks them.
    view.SetSpacing(330);
    view.SetSideScale(0.8f);
    auto& list = view.gameObject().AddComponent<CharacterCategoryList>();
    list.rect = view;
    list.attachParent = view.content()->transform();
    list.scroller = scroller;
    Transform& templates = RowTemplates(root, "TabTemplates").transform();
    for (CategoryType type : kAllCategories) {
        Image& tab = UIFactory::CreateImage(&templates, "Tab_" + std::string(CategoryTypeName(type)), kTab, {300, 160});
        tab.SetCornerRadius(30);
        tab.gameObject().AddComponent<Button>().SetTargetGraphic(&tab);
        auto& category = tab.gameObject().AddComponent<CharacterCategory>();
        category.type = type;
        Label(&tab.transform(), "Name", CategoryTypeName(type), 44, kTop, {0, -52}, {290, 64});
        category.countText = Label(&tab.transform(), "Count", "0 / 0", 38, kBottom, {0, 45}, {290, 56}, kGold);
        // Templates enter the list in the order of kAllCategories, one for each category.
        list.CharacterCategory_List.emplace_back(tab.gameObject());
    }
}

void BuildBottom(Transform* root, CharacterScroller& scroller) {
    Button& left = Action(root, "PreviousButton", "<", {0, 0.5f}, {100, -80}, {150, 190}, kPlain, scroller,
                          &CharacterScroller::Previous);
    Button& right = Action(root, "NextButton", ">", {1, 0.5f}, {-100, -80}, {150, 190}, kPlain, scroller,
                           &CharacterScroller::Next);
    // A button without a child called "Text" keeps its font size, but a child of that name must
    // carry a Text component, as the result of GetComponent is not tested.
    for (Button* b : {&left, &right})
        if (Transform* t = b->transform().Find("Text")) t->gameObject().GetComponent<Text>()->SetFontSize(90);

    scroller.nameText = Label(root, "CharacterName", "", 64, kBottom, {0, 640}, {900, 90});

    // What the centred character needs: nothing, an achievement, or coins.
    Text& ready = Label(root, "ReadyLabel", "READY", 56, kBottom, {0, 540}, {600, 80}, kGo);
    scroller.readyLabel = ready.gameObject();
    GameObject& marker = UIFactory::CreateUIObject("AchievementMarker", root);
    Place(RT(marker), kBottom, {0, 540}, {900, 90});
    Image& medal = UIFactory::CreateImage(&marker.transform(), "Medal", kGold, {70, 70});
    Place(RT(medal), {0.5f, 0.5f}, {-330, 0}, {70, 70});
    // Half of the 70 unit side, which rounds the square into a disc.
    medal.SetCornerRadius(35);
    medal.SetRaycastTarget(false);
    Label(&medal.transform(), "Star", "*", 60, kCentre, {0, -8}, {70, 70}, kInk, false);
    Label(&marker.transform(), "Caption", "ACHIEVEMENT REWARD", 48, kCentre, {40, 0}, {640, 80}, kGold);
    scroller.achievementMarker = marker;
    GameObject& price = UIFactory::CreateUIObject("PriceObj", root);
    Place(RT(price), kBottom, {0, 540}, {600, 90});
    CoinBadge(&price.transform(), "CoinIcon", {0.5f, 0.5f}, {-110, 0}, 72);
    Text& amount = Label(&price.transform(), "PriceText", "0", 64, kCentre, {-60, 0}, {360, 90}, kGold);
    // The left edge is pinned at -60, so a longer price grows to the right and never shifts
    // towards the coin at -110. The box ends at -60 + 360 = 300, the right edge of its 600 wide
    // parent.
    RT(amount).SetPivot({0, 0.5f});
    amount.SetAlignment(TextAnchor::MiddleLeft);
    scroller.priceObj = price;
    scroller.priceText = amount;

    // One place and size for all three buttons: they are alternatives for the same slot, each with
    // its own handler on the scroller.
    Vector2 at{0, 330}, size{620, 190};
    scroller.selectButton =
        Action(root, "SelectButton", "SELECT", kBottom, at, size, kGo, scroller, &CharacterScroller::OnClickSelect).gameObject();
    scroller.unlockButton =
        Action(root, "UnlockButton", "UNLOCK", kBottom, at, size, kAction, scroller, &CharacterScroller::OnClickUnlock).gameObject();
    scroller.lockedButton = Action(root, "LockedButton", "LOCKED", kBottom, at, size, kLockedGrey, scroller,
                                   &CharacterScroller::OnClickLocked)
                                .gameObject();
    // Has to follow the three assignments above, since each reference is dereferenced without a
    // test.
    for (const Ref<GameObject>* b : {&scroller.selectButton, &scroller.unlockButton, &scroller.lockedButton})
        if (Transform* t = (*b)->transform().Find("Text")) t->gameObject().GetComponent<Text>()->SetFontSize(72);

    Text& message = Label(root, "MessageText", "", 54, kCentre, {0, -140}, {1000, 90});
    // Hidden from the start; the scroller holds the reference through which it can be filled and
    // shown.
    message.gameObject().SetActive(false);
    scroller.messageText = message;
}

void BuildCharacterSelection() {
    BuildAppObjects();
    Transform& carousel = BuildStage();
    GameObject& holder = GameObject::Create("CharacterScroller");
    auto& scroller = holder.AddComponent<CharacterScroller>();
    scroller.carousel = carousel;
    // Sorting order 10 is the one the death effect's canvas, at 5, is meant to stay under.
    Transform* root = &UIFactory::CreateCanvas("CharacterCanvas", 10).transform();
    BuildTopBar(root, scroller);
    BuildBottom(root, scroller);
    BuildTabs(root, scroller);
}

void BuildCharacterLineup() {
    BuildAppObjects();
    GameObject& cameraObj = GameObject::Create("Main Camera");
    cameraObj.SetTag("MainCamera");
    auto& camera = cameraObj.AddComponent<Camera>();
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = kBackdrop;
    camera.fieldOfView = 30;
    SceneSun({40, -25, 0}, 1.1f);
    RenderSettings::SetFog(false);
    // The templates themselves: the app objects wake only once the scene is built.
    const std::vector<CharacterData> catalogue = GameContent::Characters();
    float rows = static_cast<float>(catalogue.size()), columns = 0;
    for (std::size_t row = 0; row < catalogue.size(); ++row) {
        const auto& list = catalogue[row].characters;
        columns = std::max(columns, static_cast<float>(list.size()));
        for (std::size_t i = 0; i < list.size(); ++i) {
            // An empty entry leaves a gap: positions follow the index i, and the column count
            // above includes it.
            if (!list[i]) continue;
            GameObject& model = Instantiate(*list[i]);
            model.SetActive(true);
            // Turned a little, so fronts and sides both show.
            model.transform().SetPosition({1.3f * static_cast<float>(i), -1.25f * static_cast<float>(row), 0});
            model.transform().SetEulerAngles({0, 205, 0});
        }
    }
    // Rows are 1.25 apart, plus 0.5 of margin. A 30 degree view shows about 2 * tan(15) = 0.53
    // units of height per unit of distance, so four rows give a height of 5.5 and a camera about
    // 10.4 back. The columns only centre the view sideways; they do not change the distance.
    float height = 1.25f * rows + 0.5f;
    cameraObj.transform().SetPosition({0.65f * (columns - 1), -1.25f * (rows - 1) / 2 + 0.5f, -height / 0.53f});
}

}  // namespace

// Hands over the two builders as function pointers without calling them here.
void RegisterCharacterSelectionScene(World& world) {
    world.RegisterScene(kCharacterSelectionSceneName, &BuildCharacterSelection);
    world.RegisterScene(kCharacterLineupSceneName, &BuildCharacterLineup);
}

}  // namespace zorvik
