/*
 * Builds the widgets of the achievement list, the reward popup and the stack of corner cards, and
 * wires them to the behaviours that run them. Each public function puts its behaviour on a
 * ScreenHolder, creates the widgets, stores references to them in the behaviour's fields and hands
 * the behaviour to the UIManager. Rows and cards are built once, as templates under inactive
 * holders. The stack also reads ui.hud, so the HUD must be set by then for the top-left column to
 * know what to keep clear of.
 */
#include "content/screens/AchievementScreensContent.h"

#include "content/AchievementIcons.h"
#include "content/ScreenBlocks.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Model3DImage.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/UIFactory.h"
#include "ui/UIManager.h"
#include "ui/screens/AchieveCompleteUI.h"
#include "ui/screens/AchievenmentListIngame.h"
#include "ui/screens/AchievenmentStack.h"
#include "ui/screens/HudScreen.h"
#include "ui/screens/UIAchievement.h"

namespace zorvik {
namespace {

using namespace palette;

const Color kRow{0.12f, 0.16f, 0.26f, 0.96f};
const Color kTrack{0.05f, 0.07f, 0.12f, 1};
const Color kFill = Color::Hex(0x5FD36E);
// Nearly opaque, so the title and icon of a hidden achievement do not show through.
const Color kSecret{0.08f, 0.09f, 0.14f, 0.97f};

// A card leaves by shrinking away; the trigger "ScaleDown" starts it.
std::shared_ptr<const AnimatorController> CardAnimator() {
    auto idle = std::make_shared<AnimationClip>("Idle", 1.0f, true);
    // One key at rest scale: the looping clip holds the card at its full size.
    idle->AddKey("", AnimProperty::LocalScale, 0.0f, {1, 1, 1});
    auto leave = std::make_shared<AnimationClip>("ScaleDown", 0.1f, false);
    leave->AddKey("", AnimProperty::LocalScale, 0.0f, {1, 1, 1}).AddKey("", AnimProperty::LocalScale, 0.1f, {0.05f, 0.05f, 1});
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("ScaleDown", AnimatorParameterType::Trigger);
    c->AddState("Idle", idle);
    c->AddState("ScaleDown", leave);
    // The trigger works from any state. Nothing leads back to Idle, so a card that has shrunk
    // stays in "ScaleDown" as far as this controller goes.
    c->AddAnyStateTransition("ScaleDown").If("ScaleDown");
    return c;
}

// A picture starts without a sprite, and its white tint leaves the colours of a sprite set later
// as they are. The aspect is kept, so a sprite that is not square fits inside the box instead of
// being stretched.
Image& Picture(Transform* parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size) {
    Image& img = UIFactory::CreateImage(parent, std::move(name), Color::white(), size);
    Place(RT(img), anchor, position, size);
    img.SetPreserveAspect(true);
    img.SetRaycastTarget(false);
    return img;
}

// A dark track with a green fill that grows from the left.
Image& ProgressBar(Transform* parent, Vector2 position, Vector2 size) {
    Image& track = UIFactory::CreateImage(parent, "ProgressTrack", kTrack, size);
    // Anchor and pivot are both the bottom-left corner, so `position` is where the track's own
    // corner lies in its parent.
    Place(RT(track), {0, 0}, position, size, {0, 0});
    track.SetCornerRadius(size.y / 2);
    track.SetRaycastTarget(false);
    Image& fill = UIFactory::CreateImage(&track.transform(), "ProgressBar", kFill, size);
    RT(fill).Stretch();
    // A filled image draws only the share given by its fill amount, so the fill can cover the
    // whole track and still show progress: 0.5 draws half of it.
    fill.SetType(Image::Type::Filled);
    fill.SetFillMethod(Image::FillMethod::Horizontal);
    fill.SetFillAmount(0);
    fill.SetCornerRadius(size.y / 2);
    fill.SetRaycastTarget(false);
    // The caller gets the fill and not the track, since the fill amount is what changes with
    // progress.
    return fill;
}

Text& LeftLabel(Transform* parent, std::string name, int size, Vector2 position, Vector2 box, Color color = Color::white()) {
    Text& t = Label(parent, std::move(name), "", size, {0, 0}, position, box, color, false);
    // Label places the box by its centre; moving the pivot to the corner makes `position` the
    // box's bottom-left corner.
    RT(t).SetPivot({0, 0});
    t.SetAlignment(TextAnchor::MiddleLeft);
    return t;
}

// Long lines shrink to their box instead of running out of it.
void FitToBox(Text& text, int minSize, int maxSize) {
    text.SetResizeTextForBestFit(true);
    text.SetResizeTextMinSize(minSize);
    text.SetResizeTextMaxSize(maxSize);
}

// One achievement: icon (with the lock drawn over it where the content asks),
// title, description, progress and the coins it pays; a cover hides a spoiler.
GameObject& BuildRowTemplate(Transform* templates) {
    GameObject& row = UIFactory::CreateUIObject("AchievementRow", templates);
    RT(row).SetSizeDelta({840, 190});
    Image& bg = UIFactory::CreateImage(&row.transform(), "Background", kRow, {840, 190});
    RT(bg).Stretch();
    bg.SetCornerRadius(26);
    // None of the row's graphics take taps, so a drag that starts on a row is left to what lies
    // behind it.
    bg.SetRaycastTarget(false);
    UIAchievement& view = row.AddComponent<UIAchievement>();
    Transform* r = &row.transform();
    view.Icon = Picture(r, "Icon", {0, 0.5f}, {95, 0}, {140, 140});
    // Same place and size as the icon, but created after it, so it is drawn on top.
    view.OverlayIcon = Picture(r, "OverlayIcon", {0, 0.5f}, {95, 0}, {140, 140});
    // The title ends at 185 + 420 = 605, just short of the price plate, whose left edge is at 840
    // - 18 - 210 = 612.
    view.Title = LeftLabel(r, "Title", 40, {185, 124}, {420, 54}, kGold);
    view.Description = LeftLabel(r, "Description", 28, {185, 74}, {630, 50});
    view.Description->SetFontStyle(FontStyle::Normal);
    FitToBox(*view.Description.Get(), 20, 28);
    view.ProgressBar = ProgressBar(r, {185, 28}, {280, 24});
    // The bar ends at 185 + 280 = 465, so this text starts 15 units to its right.
    view.Percent = LeftLabel(r, "Percent", 28, {480, 16}, {345, 46});
    FitToBox(*view.Percent.Get(), 18, 28);

    Image& price = UIFactory::CreateImage(r, "Price", Color{0, 0, 0, 0.35f}, {210, 64});
    Place(RT(price), {1, 1}, {-18, -18}, {210, 64}, {1, 1});
    price.SetCornerRadius(32);
    price.SetRaycastTarget(false);
    // The coin is the same on every row, so its sprite is set on the template; the two icons above
    // are left without one.
    Picture(&price.transform(), "Coin", {0, 0.5f}, {34, 0}, {50, 50}).SetSprite(AchievementIcons::Achieved("coin"));
    Text& reward = Label(&price.transform(), "Reward", "", 32, {0, 0.5f}, {64, 0}, {142, 56}, kGold, false);
    RT(reward).SetPivot({0, 0.5f});
    reward.SetAlignment(TextAnchor::MiddleLeft);
    view.Price = price.gameObject();
    view.Reward = reward;

    // Created last, so it is drawn over the icon, the texts and the price. It starts hidden, and a
    // row shows its contents until the cover is switched on.
    Image& secret = UIFactory::CreateImage(r, "SpoilerOverlay", kSecret, {840, 190});
    RT(secret).Stretch();
    secret.SetCornerRadius(26);
    secret.SetRaycastTarget(false);
    Picture(&secret.transform(), "Lock", {0, 0.5f}, {95, 0}, {140, 140}).SetSprite(AchievementIcons::Locked());
    view.SpoilerText = Label(&secret.transform(), "SpoilerText", "Hidden", 44, {0.5f, 0.5f}, {60, 0}, {600, 70},
                             Color{0.7f, 0.74f, 0.82f, 1}, false);
    secret.gameObject().SetActive(false);
    return row;
}

// The small card of the stack: icon, title and progress.
GameObject& BuildCardTemplate(Transform* templates) {
    GameObject& card = UIFactory::CreateUIObject("AchievementCard", templates);
    RT(card).SetSizeDelta({560, 132});
    card.AddComponent<Animator>().SetController(CardAnimator());
    // The card has no description and no price, so those fields of the view stay unset.
    UIAchievement& view = card.AddComponent<UIAchievement>();
    Image& body = UIFactory::CreateImage(&card.transform(), "Body", Color{0.09f, 0.12f, 0.2f, 0.94f}, {560, 132});
    RT(body).Stretch();
    body.SetCornerRadius(30);
    body.SetRaycastTarget(false);
    // The opening motion scales the body while the animator scales the card around it. On one
    // object the two would both write the same scale.
    OpenMotion(body.gameObject(), 0.6f);
    Transform* b = &body.transform();
    view.Icon = Picture(b, "Icon", {0, 0.5f}, {68, 0}, {104, 104});
    view.OverlayIcon = Picture(b, "OverlayIcon", {0, 0.5f}, {68, 0}, {104, 104});
    view.Title = LeftLabel(b, "Title", 34, {132, 70}, {410, 48}, kGold);
    view.Percent = LeftLabel(b, "Percent", 26, {132, 34}, {410, 36});
    FitToBox(*view.Percent.Get(), 18, 26);
    view.ProgressBar = ProgressBar(b, {132, 16}, {400, 14});
    Image& secret = UIFactory::CreateImage(b, "SpoilerOverlay", kSecret, {560, 132});
    RT(secret).Stretch();
    secret.SetCornerRadius(30);
    secret.SetRaycastTarget(false);
    view.SpoilerText = Label(&secret.transform(), "SpoilerText", "Hidden", 36, kCentre, {0, 0}, {500, 60});
    secret.gameObject().SetActive(false);
    return card;
}

// The coins and the character of the reward popup's sub-panels.
void CoinLine(Transform* parent, AchieveSubCompleteUI& sub, float y) {
    GameObject& line = UIFactory::CreateUIObject("RewardCoin", parent);
    Place(RT(line), kCentre, {0, y}, {600, 110});
    Picture(&line.transform(), "Coin", kCentre, {-120, 0}, {100, 100}).SetSprite(AchievementIcons::Achieved("coin"));
    Text& coins = Label(&line.transform(), "RewardCoinText", "", 72, kCentre, {-50, 0}, {360, 100}, kGold);
    RT(coins).SetPivot({0, 0.5f});
    coins.SetAlignment(TextAnchor::MiddleLeft);
    // rewardCoinObj is the whole line, picture and number; reward_coin is the number alone.
    sub.rewardCoinObj = line;
    sub.reward_coin = coins;
}

void CharacterPlate(Transform* parent, AchieveSubCompleteUI& sub, float y) {
    Image& plate = UIFactory::CreateImage(parent, "CharacterPlate", Color{1, 1, 1, 0.08f}, {520, 260});
    Place(RT(plate), kCentre, {0, y}, {520, 260});
    plate.SetCornerRadius(40);
    plate.SetRaycastTarget(false);
    // The character's model turns slowly in the plate, its name under it.
    GameObject& figure = UIFactory::CreateUIObject("CharacterImage", &plate.transform());
    Place(RT(figure), kCentre, {0, 30}, {220, 220});
    figure.AddComponent<RawImage>().SetRaycastTarget(false);
    Model3DImage& model = figure.AddComponent<Model3DImage>();
    // The texture is square like the 220-unit box that shows it, so the figure is not stretched.
    model.textureWidth = model.textureHeight = 256;
    model.turnSpeed = 40;
    model.fill = 0.85f;  // the plate is small: the figure stands tall in it, whatever its size
    sub.characterImage = model;
    sub.character_name = Label(&plate.transform(), "CharacterName", "", 44, kBottom, {0, 28}, {500, 60});
}

AchieveSubCompleteUI& SubPanel(Transform* parent, UIManager&, AchieveRewardSubType kind, const char* name) {
    GameObject& panel = UIFactory::CreateUIObject(name, parent);
    RT(panel).Stretch();
    AchieveSubCompleteUI& sub = panel.AddComponent<AchieveSubCompleteUI>();
    // The sub-panels fill the same area of the popup, so each is built hidden and carries its kind
    // to be told apart by.
    sub.subtype = kind;
    Transform* p = &panel.transform();
    sub.achieve_name = Label(p, "AchieveName", "", 50, kTop, {0, -190}, {760, 80});
    sub.achieve_name->SetSupportRichText(true);
    if (kind == AchieveRewardSubType::CharacterAndCoin) {
        // With both rewards the plate moves up to make room: it spans -70 to 190 around the centre
        // and the coin line -205 to -95, which leaves 25 units between them.
        CharacterPlate(p, sub, 60);
        CoinLine(p, sub, -150);
    } else if (kind == AchieveRewardSubType::Character) {
        CharacterPlate(p, sub, 0);
    } else {
        CoinLine(p, sub, 10);
    }
    panel.SetActive(false);
    return sub;
}

// Each corner's column of cards, growing away from its corner.
Transform& Corner(Transform* canvas, const char* name, Vector2 anchor, Vector2 position, bool top) {
    GameObject& panel = UIFactory::CreateUIObject(name, canvas);
    // The height holds three cards of 132 with two gaps of 14, 424 in all. The anchor doubles as
    // the pivot, so the panel's own corner is what `position` moves: {-24, -340} at the top right
    // puts that corner 24 units in and 340 down.
    Place(RT(panel), anchor, position, {560, 3 * 132 + 2 * 14}, anchor);
    auto& column = panel.AddComponent<VerticalLayoutGroup>();
    column.SetSpacing(14);
    const bool left = anchor.x < 0.5f;
    // Cards gather at the end nearest the screen's corner: from the top down in the upper columns,
    // against the bottom in the lower ones.
    column.SetChildAlignment(top ? (left ? TextAnchor::UpperLeft : TextAnchor::UpperRight)
                                 : (left ? TextAnchor::LowerLeft : TextAnchor::LowerRight));
    return panel.transform();
}

}  // namespace

AchievenmentListIngame& BuildAchievementList(Transform* root, UIManager& ui) {
    AchievenmentListIngame& list = ScreenHolder(ui, "AchievementList").AddComponent<AchievenmentListIngame>();
    Transform* p = nullptr;
    GameObject& window = Dialog(root, "AchievementListUI", {920, 1560}, p);
    Label(p, "Caption", "ACHIEVEMENTS", 66, kTop, {0, -70}, {860, 90}, kGold);
    list.CountText = Label(p, "CountText", "", 44, kTop, {-250, -160}, {360, 64});
    list.CompleteText = Label(p, "CompleteText", "", 36, kTop, {-250, -215}, {400, 54}, Color{0.75f, 0.8f, 0.9f, 1});
    Dropdown& filter = UIFactory::CreateDropdown(p, "Filter", {"ALL", "Achieved", "Unachieved"}, {360, 100});
    Place(RT(filter), kTop, {220, -190}, {360, 100});
    // The listener keeps a Ref and tests it before the call, so a filter that outlives the list
    // does nothing. The new index is ignored here.
    filter.onValueChanged().AddListener([l = Ref<AchievenmentListIngame>(list)](int) {
        if (l) l->ChangeFilter();
    });
    list.Filter = filter;

    ScrollRect& scroll = UIFactory::CreateScrollView(p, "Scroll View", {880, 1080});
    // Hung by its top edge, the view runs from 270 to 1350 below the panel's top. That leaves 210
    // units under it, and the close button takes those from 30 to 170.
    Place(RT(scroll), kTop, {0, -270}, {880, 1080}, {0.5f, 1});
    scroll.GetComponent<Image>()->SetColor(Color{0, 0, 0, 0.25f});
    RectTransform* content = scroll.content();
    auto& column = content->gameObject().AddComponent<VerticalLayoutGroup>();
    column.SetSpacing(16);
    column.SetPadding({8, 8, 12, 12});
    column.SetChildAlignment(TextAnchor::UpperCenter);
    // The fitter sizes the content by its column of rows, so the scroll range follows the number
    // of rows.
    content->gameObject().AddComponent<ContentSizeFitter>();
    list.scrollContent = content->transform();
    list.Scrollbar = scroll.verticalScrollbar();

    BacksOut(Action(p, "CloseButton", "CLOSE", kBottom, {0, 100}, {480, 140}, kPlain,
                    ui, &UIManager::OnHideAcheivementUI));
    // The template lives under the root and not in the scroll content, where the column would lay
    // it out as a row.
    list.rowTemplate = BuildRowTemplate(&RowTemplates(root, "AchievementRowTemplates").transform());
    window.SetActive(false);
    list.Menu = window;
    ui.achievementUI = list;
    return list;
}

AchieveCompleteUI& BuildAchievementReward(Transform* root, UIManager& ui) {
    AchieveCompleteUI& popup = ScreenHolder(ui, "AchievementReward").AddComponent<AchieveCompleteUI>();
    Transform* p = nullptr;
    GameObject& cover = Dialog(root, "AchieveCompleteUI", {860, 900}, p);
    FitToBox(Label(p, "Caption", "ACHIEVEMENT COMPLETE!", 54, kTop, {0, -80}, {820, 90}, kGold), 36, 54);
    // The order here is the order of subUI; each entry also carries its kind in `subtype`.
    for (auto [kind, name] : {std::pair{AchieveRewardSubType::CharacterAndCoin, "CharacterAndCoin"},
                              std::pair{AchieveRewardSubType::Coin, "Coin"},
                              std::pair{AchieveRewardSubType::Character, "Character"}})
        popup.subUI.emplace_back(SubPanel(p, ui, kind, name));
    // OK is the popup's only button, so it takes both roles: Enter and Escape both end in OnOk.
    BacksOut(FirstFocus(Action(p, "OkButton", "OK", kBottom, {0, 90}, {480, 140}, kGo,
                               popup, &AchieveCompleteUI::OnOk)));
    cover.SetActive(false);
    popup.main = cover;
    ui.achievementReward = popup;
    return popup;
}

AchievenmentStack& BuildAchievementStack(UIManager& ui) {
    AchievenmentStack& stack = ScreenHolder(ui, "AchievementStack").AddComponent<AchievenmentStack>();
    // The cards get a canvas of their own instead of the screens' root, with a sorting order that
    // sets where they lie among the other canvases.
    Transform* canvas = &UIFactory::CreateCanvas("AchievementCanvas", kAchievementCardSortingOrder).transform();
    // Clear of the coins, the score and the next map's target at the top, and of the
    // item buttons at the bottom; the top-left column moves below the buff icons under
    // the pause button while they show.
    stack.StackPanels[0] = Corner(canvas, "TopLeft", {0, 1}, {24, -340}, true);
    stack.StackPanels[1] = Corner(canvas, "TopRight", {1, 1}, {-24, -340}, true);
    stack.StackPanels[2] = Corner(canvas, "BottomLeft", {0, 0}, {24, 380}, false);
    stack.StackPanels[3] = Corner(canvas, "BottomRight", {1, 0}, {-24, 380}, false);
    // Any link of this chain may be missing; topLeftClearOf then stays unset and the stack is
    // still built.
    if (HudScreen* hud = ui.hud.Get())
        if (Transform* buffs = hud->buffList.Get())
            if (RectTransform* row = RectTransform::Of(buffs->gameObject())) stack.topLeftClearOf = *row;
    // The holder hangs on the canvas itself, outside the four columns, so the template takes no
    // place in their layout.
    stack.AchievementTemplate = BuildCardTemplate(&RowTemplates(canvas, "AchievementCardTemplates").transform());
    ui.achievementStack = stack;
    return stack;
}

}  // namespace zorvik
