/*
 * Builds ready-wired widgets as small trees of UI objects. Each builder starts from
 * CreateUIObject, directly or through CreateImage, so the RectTransform exists before anything is
 * sized; then come the child graphics, and the behaviour that refers to them is added last. The
 * returned reference is to that main component, through which callers reach the object and adjust
 * it. Sizes passed in become size deltas, so they are plain widths and heights only while the
 * anchors coincide.
 */
#include "platform/ui/UIFactory.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/SnapScrollView.h"
#include "platform/ui/Toggle.h"

namespace zorvik::UIFactory {

namespace {
// Dereferences without a check, so the object must already have a RectTransform, as those from
// CreateUIObject do.
RectTransform& RT(GameObject& go) { return *go.GetComponent<RectTransform>(); }
RectTransform& RT(Component& c) { return *c.GetComponent<RectTransform>(); }
constexpr Color kControl{0.93f, 0.93f, 0.95f, 1};
constexpr Color kAccent{0.16f, 0.55f, 0.95f, 1};
}  // namespace

GameObject& CreateUIObject(std::string name, Transform* parent) {
    GameObject& go = GameObject::Create(std::move(name), parent);
    go.AddComponent<RectTransform>();
    return go;
}

Canvas& CreateCanvas(std::string name, int sortingOrder) {
    GameObject& go = CreateUIObject(std::move(name), nullptr);
    Canvas& c = go.AddComponent<Canvas>();
    c.SetSortingOrder(sortingOrder);
    c.SetScreenMatchMode(ScreenMatchMode::Expand);
    go.AddComponent<GraphicRaycaster>();
    return c;
}

Image& CreateImage(Transform* parent, std::string name, Color color, Vector2 size) {
    GameObject& go = CreateUIObject(std::move(name), parent);
    RT(go).SetSizeDelta(size);
    Image& img = go.AddComponent<Image>();
    img.SetColor(color);
    return img;
}

Text& CreateText(Transform* parent, std::string name, std::string_view text, int fontSize, Color color,
                 TextAnchor alignment) {
    GameObject& go = CreateUIObject(std::move(name), parent);
    // The height follows the font, so size 40 gives a box 64 high, while the width is a fixed 400.
    // Builders that stretch or resize the text replace both.
    RT(go).SetSizeDelta({400, static_cast<float>(fontSize) * 1.6f});
    Text& t = go.AddComponent<Text>();
    t.SetText(text);
    t.SetFontSize(fontSize);
    t.SetColor(color);
    t.SetAlignment(alignment);
    return t;
}

Button& CreateButton(Transform* parent, std::string name, std::string_view label, Vector2 size) {
    Image& img = CreateImage(parent, std::move(name), kControl, size);
    img.SetCornerRadius(16);
    Button& b = img.gameObject().AddComponent<Button>();
    b.SetTargetGraphic(&img);
    Text& t = CreateText(&img.transform(), "Text", label, 40, Color{0.1f, 0.1f, 0.1f, 1});
    RT(t).Stretch();
    // Leaves the background image to take the pointer, rather than the label lying over it.
    t.SetRaycastTarget(false);
    return b;
}

Toggle& CreateToggle(Transform* parent, std::string name, std::string_view label, ToggleGroup* group) {
    GameObject& go = CreateUIObject(std::move(name), parent);
    RT(go).SetSizeDelta({420, 80});
    Image& bg = CreateImage(&go.transform(), "Background", kControl, {64, 64});
    // Pins the box to the middle of the root's left edge. With a centred pivot, 64 wide at x = 36
    // covers 4 to 68, clear of the label, which starts at 90.
    RT(bg).SetAnchors({0, 0.5f}, {0, 0.5f});
    RT(bg).SetAnchoredPosition({36, 0});
    Image& check = CreateImage(&bg.transform(), "Checkmark", kAccent, {40, 40});
    check.SetCornerRadius(6);
    check.SetRaycastTarget(false);
    Text& t = CreateText(&go.transform(), "Label", label, 38, Color::black(), TextAnchor::MiddleLeft);
    RT(t).SetAnchors({0, 0}, {1, 1});
    // The anchors span the root, so the width is the root's less 90, and the shift of 45 puts that
    // whole gap on the left: in a root 420 wide the label runs from 90 to 420.
    RT(t).SetSizeDelta({-90, 0});
    RT(t).SetAnchoredPosition({45, 0});
    Toggle& tg = go.AddComponent<Toggle>();
    tg.SetTargetGraphic(&bg);
    tg.SetGraphic(&check);
    // Joining can turn the toggle on at once, when it is the first in a group that disallows
    // switching off. Listeners the caller adds afterwards do not hear of that change, so the
    // starting state should be read from isOn().
    if (group) tg.SetGroup(group);
    return tg;
}

InputField& CreateInputField(Transform* parent, std::string name, std::string_view placeholder, Vector2 size) {
    Image& bg = CreateImage(parent, std::move(name), Color::white(), size);
    GameObject& go = bg.gameObject();
    Text& ph = CreateText(&go.transform(), "Placeholder", placeholder, 36, Color{0.5f, 0.5f, 0.5f, 1},
                          TextAnchor::MiddleLeft);
    RT(ph).Stretch();
    // On a stretched rectangle a negative size delta is an inset: -40 leaves 20 on each side. The
    // typed text below uses the same inset, so both start at the same x.
    RT(ph).SetSizeDelta({-40, 0});
    ph.SetRaycastTarget(false);
    Text& text = CreateText(&go.transform(), "Text", "", 36, Color::black(), TextAnchor::MiddleLeft);
    RT(text).Stretch();
    RT(text).SetSizeDelta({-40, 0});
    text.SetRaycastTarget(false);
    // Long input runs on in one line instead of wrapping at the field's width.
    text.SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    InputField& f = go.AddComponent<InputField>();
    f.SetTargetGraphic(&bg);
    f.SetTextComponent(&text);
    f.SetPlaceholder(&ph);
    return f;
}

Dropdown& CreateDropdown(Transform* parent, std::string name, const std::vector<std::string>& options, Vector2 size) {
    Image& bg = CreateImage(parent, std::move(name), kControl, size);
    GameObject& go = bg.gameObject();
    Text& caption = CreateText(&go.transform(), "Label", "", 36, Color::black(), TextAnchor::MiddleLeft);
    RT(caption).Stretch();
    // Together with the shift of -20 this leaves 20 free on the left and 60 on the right. The
    // arrow, 50 wide and centred 35 from the right edge, fills 10 to 60 of that, so caption and
    // arrow do not overlap.
    RT(caption).SetSizeDelta({-80, 0});
    RT(caption).SetAnchoredPosition({-20, 0});
    caption.SetRaycastTarget(false);
    Text& arrow = CreateText(&go.transform(), "Arrow", "v", 36, Color::black());
    RT(arrow).SetAnchors({1, 0.5f}, {1, 0.5f});
    RT(arrow).SetSizeDelta({50, 50});
    RT(arrow).SetAnchoredPosition({-35, 0});
    arrow.SetRaycastTarget(false);
    Dropdown& d = go.AddComponent<Dropdown>();
    d.SetTargetGraphic(&bg);
    d.SetCaptionText(&caption);
    d.AddOptions(options);
    return d;
}

Scrollbar& CreateScrollbar(Transform* parent, std::string name, bool vertical) {
    Image& track = CreateImage(parent, std::move(name), Color{0.8f, 0.8f, 0.82f, 1}, vertical ? Vector2{24, 400} : Vector2{400, 24});
    Image& handle = CreateImage(&track.transform(), "Handle", Color{0.45f, 0.45f, 0.5f, 1}, {0, 0});
    Scrollbar& s = track.gameObject().AddComponent<Scrollbar>();
    // The handle, not the track, is the graphic that shows the interaction state. It is created
    // with zero size and handed over as the handle rectangle below.
    s.SetTargetGraphic(&handle);
    s.SetDirection(vertical ? Scrollbar::Direction::BottomToTop : Scrollbar::Direction::LeftToRight);
    s.SetHandleRect(&RT(handle));
    return s;
}

ScrollRect& CreateScrollView(Transform* parent, std::string name, Vector2 size) {
    Image& bg = CreateImage(parent, std::move(name), Color{0.97f, 0.97f, 0.97f, 1}, size);
    GameObject& go = bg.gameObject();
    GameObject& viewport = CreateUIObject("Viewport", &go.transform());
    RT(viewport).Stretch();
    // Narrows the viewport by 30 and moves it left by 15, so the whole gap is on the right, where
    // the bar 24 wide fits with 6 to spare. The mask sits on the viewport and not on the root,
    // which leaves the bar outside the clipped area.
    RT(viewport).SetSizeDelta({-30, 0});
    RT(viewport).SetAnchoredPosition({-15, 0});
    viewport.AddComponent<RectMask2D>();
    GameObject& content = CreateUIObject("Content", &viewport.transform());
    RectTransform& crt = RT(content);
    // Anchored along the viewport's top edge with the pivot at the top, the content takes the
    // viewport's width and grows downwards when its height is raised. It starts as high as the
    // view, so there is nothing to scroll until the caller enlarges it.
    crt.SetAnchors({0, 1}, {1, 1});
    crt.SetPivot({0.5f, 1});
    crt.SetSizeDelta({0, size.y});
    Scrollbar& bar = CreateScrollbar(&go.transform(), "Scrollbar Vertical", true);
    RectTransform& brt = RT(bar);
    brt.SetAnchors({1, 0}, {1, 1});
    brt.SetPivot({1, 0.5f});
    // The anchors span the view's height, so the 0 means full height and replaces the 400 that
    // CreateScrollbar set. The pivot on the right keeps the bar inside the edge.
    brt.SetSizeDelta({24, 0});
    ScrollRect& s = go.AddComponent<ScrollRect>();
    s.SetContent(&crt);
    s.SetViewport(&RT(viewport));
    s.SetHorizontal(false);
    s.SetVerticalScrollbar(&bar);
    return s;
}

SnapScrollView& CreateCarousel(Transform* parent, std::string name, Vector2 size) {
    Image& bg = CreateImage(parent, std::move(name), Color{0, 0, 0, 0.05f}, size);
    GameObject& go = bg.gameObject();
    // The root itself clips here, with no separate viewport object between it and the content.
    go.AddComponent<RectMask2D>();
    GameObject& content = CreateUIObject("Content", &go.transform());
    // Starts with no width, only the height of the view.
    RT(content).SetSizeDelta({0, size.y});
    SnapScrollView& s = go.AddComponent<SnapScrollView>();
    s.SetContent(&RT(content));
    return s;
}

}  // namespace zorvik::UIFactory
