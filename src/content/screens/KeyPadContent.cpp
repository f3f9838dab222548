#include "content/screens/KeyPadContent.h"

#include <memory>
#include <string>
#include <tuple>

#include "content/GameContent.h"
#include "content/ItemIcons.h"
#include "content/ScreenBlocks.h"
#include "content/screens/HouseAdContent.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/CountdownTimer.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "player/Buff.h"
#include "player/InRunButton.h"
#include "player/KeyPadController.h"
#include "ui/screens/HudScreen.h"
#include "world/ItemManager.h"

namespace zorvik {
namespace {

using namespace palette;

// Units of the 1080x1920 reference canvas. The pad's buttons are 240 units
// square, well above the 130-unit smallest touch target.
constexpr float kButton = 240;
constexpr float kGap = 40;  // between the stacked buttons
const Color kPadFace{0.07f, 0.09f, 0.15f, 0.72f};
// Where the jump-up button waits, out of sight to the left, while levels have no bullets.
const Vector3 kJumpAway{-460, 0, 0};



Image& Picture(Transform* parent, std::string name, const Sprite& sprite, Vector2 anchor, Vector2 position,
               Vector2 size) {
    Image& img = UIFactory::CreateImage(parent, std::move(name), Color::white(), size);
    Place(RT(img), anchor, position, size);
    img.SetSprite(sprite);
    img.SetPreserveAspect(true);
    img.SetRaycastTarget(false);
    return img;
}

// The jump-up button slides in from the left on levels with bullets and out again.
std::shared_ptr<const AnimatorController> PadAnimator() {
    const std::string jump = "JumpUpSlot/JumpUpButton";
    auto away = std::make_shared<AnimationClip>("KeyPadAway", 0.0f, false);
    away->AddKey(jump, AnimProperty::LocalPosition, 0.0f, kJumpAway).AddKey(jump, AnimProperty::Active, 0.0f, false);
    auto in = std::make_shared<AnimationClip>("KeyPadForward", 0.25f, false);
    in->AddKey(jump, AnimProperty::Active, 0.0f, true)
        .AddKey(jump, AnimProperty::LocalPosition, 0.0f, kJumpAway)
        .AddKey(jump, AnimProperty::LocalPosition, 0.25f, Vector3::zero());
    auto out = std::make_shared<AnimationClip>("KeyPadReverse", 0.2f, false);
    out->AddKey(jump, AnimProperty::LocalPosition, 0.0f, Vector3::zero())
        .AddKey(jump, AnimProperty::LocalPosition, 0.2f, kJumpAway)
        .AddKey(jump, AnimProperty::Active, 0.0f, true)
        .AddKey(jump, AnimProperty::Active, 0.2f, false);
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("Foward", AnimatorParameterType::Trigger);
    c->AddParameter("Reverse", AnimatorParameterType::Trigger);
    c->AddState("Away", away);  // the default: a pad shown anew has no jump-up button
    c->AddState("Forward", in);
    c->AddState("Reverse", out);
    c->AddAnyStateTransition("Forward").If("Foward");
    c->AddAnyStateTransition("Reverse").If("Reverse");
    return c;
}

// An item button: the icon, the item's name in words, and the count badge.
// `position`: its centre from the pad's bottom right corner.
Button& ItemButton(Transform* pad, std::string name, std::string_view caption, const Sprite& icon, Vector2 position,
                   KeyPadController& keys, void (KeyPadController::*handler)(), Ref<Image>& iconOut,
                   Ref<Text>& countOut) {
    Button& b = UIFactory::CreateButton(pad, std::move(name), "", {kButton, kButton});
    Place(RT(b), {1, 0}, position, {kButton, kButton});
    b.GetComponent<Image>()->SetColor(kPadFace);
    b.GetComponent<Image>()->SetCornerRadius(40);
    if (Transform* t = b.transform().Find("Text")) t->gameObject().SetActive(false);
    Transform* bt = &b.transform();
    iconOut = Picture(bt, "Icon", icon, {0.5f, 0.5f}, {0, 22}, {140, 140});
    Label(bt, "Label", caption, 36, {0.5f, 0}, {0, 32}, {kButton, 50});
    Image& badge = UIFactory::CreateImage(bt, "Badge", kGold, {86, 86});
    Place(RT(badge), {1, 1}, {-10, -10}, {86, 86}, {1, 1});
    badge.SetCornerRadius(43);
    badge.SetRaycastTarget(false);
    Text& count = UIFactory::CreateText(&badge.transform(), "Count", "0", 46, kInk);
    RT(count).Stretch();
    count.SetFontStyle(FontStyle::Bold);
    count.SetRaycastTarget(false);
    countOut = count;
    b.gameObject().AddComponent<InRunButton>();
    NeverFocused(b);
    b.onClick().AddListener(&keys, &KeyPadController::ButtonClickSound);
    b.onClick().AddListener(&keys, handler);
    return b;
}

void BuildPad(Transform* root, HudScreen& hud, const Sprite& shield, const Sprite& magnet) {
    GameObject& pad = UIFactory::CreateUIObject("KeyPad", root);
    RectTransform& rt = RT(pad);
    rt.SetAnchors({0, 0}, {1, 0});
    rt.SetPivot({0.5f, 0});
    rt.SetAnchoredPosition({0, kBannerHeight + 30});  // clear of the banner strip
    // Two rows: the jump-up button and the shield along the bottom, the magnet
    // over the shield. The middle of the bottom stays free, for the character
    // and the planes it lands on stand there.
    rt.SetSizeDelta({0, 2 * kButton + kGap + 40});
    auto& keys = pad.AddComponent<KeyPadController>();
    Transform* p = &pad.transform();

    // The slot holds the button's home; the animator moves the button within it.
    GameObject& slot = UIFactory::CreateUIObject("JumpUpSlot", p);
    Place(RT(slot), {0, 0}, {50 + kButton / 2, 20 + kButton / 2}, {kButton, kButton});
    Button& jump = UIFactory::CreateButton(&slot.transform(), "JumpUpButton", "", {kButton, kButton});
    Place(RT(jump), {0.5f, 0.5f}, {0, 0}, {kButton, kButton});
    jump.GetComponent<Image>()->SetColor(kAction);
    jump.GetComponent<Image>()->SetCornerRadius(kButton / 2);
    if (Transform* t = jump.transform().Find("Text")) t->gameObject().SetActive(false);
    Label(&jump.transform(), "Arrow", "\u25B2", 96, {0.5f, 0.5f}, {0, 24}, {200, 130}, kInk, false);
    Label(&jump.transform(), "Label", "JUMP", 44, {0.5f, 0.5f}, {0, -62}, {220, 60}, kInk, false);
    jump.gameObject().AddComponent<InRunButton>();
    NeverFocused(jump);
    jump.onClick().AddListener(&keys, &KeyPadController::ButtonClickSound);
    jump.onClick().AddListener(&keys, &KeyPadController::OnUpJump);

    const float column = -50 - kButton / 2;
    keys.shieldBtn = ItemButton(p, "ShieldButton", "SHIELD", shield, {column, 20 + kButton / 2}, keys,
                                &KeyPadController::OnUseItem_Shield, keys.shieldImg, keys.shiledText);
    keys.magnetBtn = ItemButton(p, "MagnetButton", "MAGNET", magnet, {column, 20 + kButton * 1.5f + kGap}, keys,
                                &KeyPadController::OnUseItem_Magnet, keys.magnetImg, keys.magnetText);

    auto& anim = pad.AddComponent<Animator>();
    anim.SetController(PadAnimator());
    keys.anim = anim;
    pad.SetActive(false);
    hud.keyPadControl = keys;
}

// The HUD icon of a buff kind, kept in the template library beside the buff it
// belongs to: the item's picture on a dark tile, the seconds left under it and a
// bar that empties with them.
GameObject& BuffIcon(const char* name, const Sprite& sprite) {
    GameObject& root = World::Current().CreateTemplate(name);
    root.AddComponent<RectTransform>().SetSizeDelta({150, 214});
    Image& tile = UIFactory::CreateImage(&root.transform(), "Tile", kPadFace, {150, 150});
    Place(RT(tile), {0.5f, 1}, {0, 0}, {150, 150}, {0.5f, 1});
    tile.SetCornerRadius(30);
    tile.SetRaycastTarget(false);
    Picture(&tile.transform(), "Icon", sprite, {0.5f, 0.5f}, {0, 0}, {110, 110});
    Text& seconds = Label(&root.transform(), "Countdown", "0", 40, {0.5f, 0}, {0, 26}, {150, 52});
    seconds.gameObject().AddComponent<CountdownTimer>();
    Image& fill = UIFactory::CreateImage(&seconds.transform(), "Fill", kGold, {130, 8});
    Place(RT(fill), {0.5f, 1}, {0, 10}, {130, 8});
    fill.SetType(Image::Type::Filled);
    fill.SetFillMethod(Image::FillMethod::Horizontal);
    fill.SetRaycastTarget(false);
    return root;
}

void BuildBuffIcons(Transform* root, HudScreen& hud, const Sprite& shield, const Sprite& magnet) {
    GameObject& list = UIFactory::CreateUIObject("BuffList", root);
    Place(RT(list), {0, 1}, {30, -350}, {700, 214}, {0, 1});
    auto& row = list.AddComponent<HorizontalLayoutGroup>();
    row.SetSpacing(24);
    row.SetChildAlignment(TextAnchor::UpperLeft);
    hud.buffList = list.transform();
    // Once per world, like the buffs they belong to.
    for (auto [buffName, iconName, sprite] : {std::tuple{GameContent::kBuffShield, "BuffIcon_Shield", &shield},
                                              std::tuple{GameContent::kBuffMagnet, "BuffIcon_Magnet", &magnet}}) {
        GameObject* buffTemplate = World::Current().FindTemplate(buffName);
        Buff* buff = buffTemplate ? buffTemplate->GetComponent<Buff>() : nullptr;
        if (!buff || buff->iconTemplate) continue;
        GameObject* icon = World::Current().FindTemplate(iconName);
        buff->iconTemplate = icon ? *icon : BuffIcon(iconName, *sprite);
    }
}

// In the header, in the place of the best score while the next map is closed:
// "Need Score : 1,000" and one row per item use the current map still asks for.
void BuildNextLevelInfo(HudScreen& hud, Transform& templates) {
    if (!hud.header) return;
    GameObject& info = UIFactory::CreateUIObject("NextLevelInfoObj", &hud.header->transform());
    Place(RT(info), {0.5f, 1}, {0, -280}, {1020, 72});
    Transform* i = &info.transform();
    Text& title = Label(i, "Maptitle", "Need Score :", 40, {0, 0.5f}, {20, 0}, {300, 64}, kGold);
    RT(title).SetPivot({0, 0.5f});
    title.SetAlignment(TextAnchor::MiddleLeft);
    Text& score = Label(i, "ConditionScore", "", 44, {0, 0.5f}, {330, 0}, {200, 64});
    RT(score).SetPivot({0, 0.5f});
    score.SetAlignment(TextAnchor::MiddleLeft);
    GameObject& items = UIFactory::CreateUIObject("ItemConditionParent", i);
    Place(RT(items), {1, 0.5f}, {-20, 0}, {470, 64}, {1, 0.5f});
    auto& row = items.AddComponent<HorizontalLayoutGroup>();
    row.SetSpacing(16);
    row.SetChildAlignment(TextAnchor::MiddleRight);
    info.SetActive(false);
    hud.NextLevelInfoObj = info;
    hud.Maptitle = title;
    hud.ConditionScore = score;
    hud.ItemConditionParent = items.transform();
    hud.conditionPrefab = IconRow(&templates, "NextLevelRow", {220, 60}, 40);
}

}  // namespace

void BuildKeyPadScreen(Transform* root, HudScreen& hud) {
    Sprite shield = ItemIcons::Shield();
    Sprite magnet = ItemIcons::Magnet();
    // The stock's icons belong to the item manager, which outlives the scene.
    // On the first load the item manager is not awake yet while the scene is built.
    ItemManager* items = ItemManager::Instance();
    if (!items) items = FindObjectOfType<ItemManager>(true);
    if (items) {
        if (!items->sprite_Shield) items->sprite_Shield = shield;
        if (!items->sprite_Magnet) items->sprite_Magnet = magnet;
        // The decorations put their 2D warning markers on the HUD's layer.
        items->decoHeadUpDisplayParent = hud.decoHeadUpDisplayParent;
    }
    GameObject& templates = RowTemplates(root, "HudRowTemplates");
    BuildPad(root, hud, shield, magnet);
    BuildBuffIcons(root, hud, shield, magnet);
    BuildNextLevelInfo(hud, templates.transform());
}

}  // namespace zorvik
