/*
 * Makes the shared widgets of the screens through UIFactory, then sets their place, colour, shape
 * and input flags. Larger blocks are put together from smaller ones: Dialog sets a panel with
 * OpenMotion on a Cover, and IconRow sets a Label beside a picture. The widget builders return
 * references to the objects they made, so a caller can go on adjusting them.
 */
#include "content/ScreenBlocks.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationHint.h"
#include "platform/ui/Outline.h"
#include "platform/ui/SimpleMotion.h"
#include "platform/ui/UIFactory.h"

namespace zorvik {

void Place(RectTransform& rt, Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivot) {
    // Both anchors are one point, so the rect does not stretch with its parent and the size delta
    // is its whole size.
    rt.SetAnchors(anchor, anchor);
    rt.SetPivot(pivot);
    rt.SetAnchoredPosition(position);
    rt.SetSizeDelta(size);
}

// The box height is raised where needed: size 50 needs 62.5, rounded up to 63, so a box 60 high
// becomes 63 and one 80 high stays.
Text& Label(Transform* parent, std::string name, std::string_view text, int size, Vector2 anchor, Vector2 position,
            Vector2 box, Color color, bool outlined) {
    // A box lower than a line loses the line: the font's line is about 1.2 sizes
    // high, and rounding to whole pixels on small screens adds a little more.
    box.y = std::max(box.y, std::ceil(static_cast<float>(size) * kLineHeight));
    Text& t = UIFactory::CreateText(parent, std::move(name), text, size, color);
    // The pivot is the centre here, so `position` is the middle of the box; callers that want it
    // to mean the left edge move the pivot afterwards.
    Place(RT(t), anchor, position, box);
    t.SetRaycastTarget(false);
    t.SetFontStyle(FontStyle::Bold);
    if (outlined) {
        auto& outline = t.gameObject().AddComponent<Outline>();
        outline.SetEffectColor({0, 0, 0, 0.85f});
        outline.SetEffectDistance({3, -3});
    }
    return t;
}

Button& ActionButton(Transform* parent, std::string name, std::string_view label, Vector2 anchor, Vector2 position,
                     Vector2 size, Color color) {
    Button& b = UIFactory::CreateButton(parent, std::move(name), label, size);
    Place(RT(b), anchor, position, size);
    b.GetComponent<Image>()->SetColor(color);
    b.GetComponent<Image>()->SetCornerRadius(28);
    // Relies on CreateButton naming its caption child "Text".
    Text& t = *b.transform().Find("Text")->gameObject().GetComponent<Text>();
    t.SetFontSize(56);
    t.SetFontStyle(FontStyle::Bold);
    t.SetColor(palette::kInk);
    return b;
}

Button& FirstFocus(Button& b) {
    NavigationHint::On(b.gameObject()).firstFocus = true;
    return b;
}

Button& BacksOut(Button& b) {
    NavigationHint::On(b.gameObject()).backsOut = true;
    return b;
}

Button& NeverFocused(Button& b) {
    NavigationHint::On(b.gameObject()).neverFocused = true;
    return b;
}

GameObject& Cover(Transform* parent, std::string name, Color color, bool blocks) {
    // The zero size is only a start: Stretch ties the image to its parent's edges.
    Image& img = UIFactory::CreateImage(parent, std::move(name), color, {0, 0});
    RT(img).Stretch();
    img.SetRaycastTarget(blocks);
    return img.gameObject();
}

GameObject& Dialog(Transform* parent, std::string name, Vector2 size, Transform*& panel) {
    GameObject& cover = Cover(parent, std::move(name), palette::kDim);
    Image& p = UIFactory::CreateImage(&cover.transform(), "Panel", palette::kPanel, size);
    p.SetCornerRadius(36);
    // The motion sits on the panel and not on the cover, so the dimming behind it does not scale.
    OpenMotion(p.gameObject());
    panel = &p.transform();
    return cover;
}

void OpenMotion(GameObject& object, float closedScale) {
    auto& motion = object.AddComponent<SimpleMotion>();
    motion.SetDuration(0.25f);
    motion.SetClosedScale(closedScale);
    // OutBack runs a little past full size before it settles.
    motion.SetEase(Ease::OutBack);
    motion.SetPlayOnEnable(true);
}

std::shared_ptr<const AnimatorController> PulseController(const std::string& state, float peak, float length) {
    auto idle = std::make_shared<AnimationClip>("Idle", 1.0f, true);
    idle->AddKey("", AnimProperty::LocalScale, 0.0f, {1, 1, 1});
    auto pulse = std::make_shared<AnimationClip>(state, length, false);
    // With peak 1.2 and length 0.4 the scale reaches 1.2 at 0.14 seconds and is back at 1 at 0.4.
    pulse->AddKey("", AnimProperty::LocalScale, 0.0f, {1, 1, 1})
        .AddKey("", AnimProperty::LocalScale, length * 0.35f, {peak, peak, 1})
        .AddKey("", AnimProperty::LocalScale, length, {1, 1, 1});
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Idle", idle);
    c->AddState(state, pulse);
    // Exit time 1.0 is the end of the clip, so the pulse plays through once and goes back to Idle
    // without a condition.
    c->AddTransition(state, "Idle").ExitTime(1.0f);
    return c;
}

GameObject& RowTemplates(Transform* root, std::string name) {
    GameObject& holder = UIFactory::CreateUIObject(std::move(name), root);
    // The inactive parent hides the whole branch, so the rows stay active themselves and a copy
    // shows once it is put under a visible parent.
    holder.SetActive(false);
    return holder;
}

Image& CoinBadge(Transform* parent, std::string name, Vector2 anchor, Vector2 position, float size) {
    Image& disc = UIFactory::CreateImage(parent, std::move(name), Color::Hex(0xFFC83D), {size, size});
    Place(RT(disc), anchor, position, {size, size});
    // A radius of half the side turns the square into a disc.
    disc.SetCornerRadius(size / 2);
    disc.SetRaycastTarget(false);
    Text& q = UIFactory::CreateText(&disc.transform(), "Mark", "Q", static_cast<int>(std::lround(size * 0.64f)),
                                    palette::kInk);
    RT(q).Stretch();
    q.SetFontStyle(FontStyle::Bold);
    q.SetRaycastTarget(false);
    return disc;
}

GameObject& IconRow(Transform* parent, std::string name, Vector2 size, int fontSize) {
    GameObject& row = UIFactory::CreateUIObject(std::move(name), parent);
    RT(row).SetSizeDelta(size);
    Image& image = UIFactory::CreateImage(&row.transform(), "Image", Color::white(), {size.y, size.y});
    Place(RT(image), {0, 0.5f}, {size.y / 2, 0}, {size.y, size.y});
    image.SetPreserveAspect(true);
    image.SetRaycastTarget(false);
    // A 400 x 60 row gives the picture 60 units, starts the line at 68 and leaves it 332.
    Text& text = Label(&row.transform(), "Text", "", fontSize, {0, 0.5f}, {size.y + 8, 0}, {size.x - size.y - 8, size.y});
    RT(text).SetPivot({0, 0.5f});
    text.SetAlignment(TextAnchor::MiddleLeft);
    return row;
}

GameObject& ScreenHolder(Component& switchboard, std::string name) {
    return GameObject::Create(std::move(name), &switchboard.transform());
}

}  // namespace zorvik
