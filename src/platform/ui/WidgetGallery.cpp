/*
 * Assembles a demonstration screen of UI widgets under a given parent and returns references to
 * them. Widgets are created one after another, configured, set at fixed coordinates by `Place` and
 * recorded in the returned struct. One status text ties the interactive ones together: the
 * listeners registered here hold a copy of the `say` lambda, which writes what happened into it.
 * That text is therefore built before the first listener is added.
 */
#include "platform/ui/WidgetGallery.h"

#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/NativeAlert.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/SimpleMotion.h"
#include "platform/ui/SnapScrollView.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIFactory.h"

namespace zorvik {

namespace {

// Integer division gives 8 neighbouring pixels the same cell index. An even sum of the two indices
// takes `b`, an odd one `a`: pixel (0, 0) gives 0 and so `b`, pixel (8, 0) gives 1 and so `a`. A
// size of 64 makes 8 cells each way.
Texture2DRef Checker(int size, Color a, Color b) {
    auto t = std::make_shared<Texture2D>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) t->SetPixel(x, y, ((x / 8 + y / 8) % 2) ? a : b);
    t->Apply();
    return t;
}

// Red rises from 0 to 1 along x and blue along y. Dividing by `w - 1` lets the last column reach
// full red: 63 / 63 for a width of 64. Both sides must be at least 2, or the divisor becomes zero.
Texture2DRef Gradient(int w, int h) {
    auto t = std::make_shared<Texture2D>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->SetPixel(x, y, {static_cast<float>(x) / static_cast<float>(w - 1), 0.3f,
                               static_cast<float>(y) / static_cast<float>(h - 1), 1});
    t->Apply();
    return t;
}

// Places a widget's rectangle at the top-left based slot of the column.
void Place(Component& c, float x, float y) {
    // Anchors and pivot share the corner (0, 1), so the offset runs from the parent's top-left
    // corner to the widget's own. UI y grows upwards, hence the minus sign: slot (40, 140) becomes
    // the position (40, -140).
    RectTransform* rt = c.GetComponent<RectTransform>();
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetPivot({0, 1});
    rt->SetAnchoredPosition({x, -y});
}

}  // namespace

WidgetGallery BuildWidgetGallery(Transform* parent) {
    WidgetGallery g;
    GameObject& root = UIFactory::CreateUIObject("Widget Gallery", parent);
    root.GetComponent<RectTransform>()->Stretch();
    Transform* p = &root.transform();

    Image& bg = root.AddComponent<Image>();
    bg.SetColor({0.85f, 0.88f, 0.92f, 1});

    Text& title = UIFactory::CreateText(p, "Title", "<b>Widget gallery</b> <color=#2266CCFF>Zorvik UI</color>", 56,
                                        Color::black(), TextAnchor::MiddleLeft);
    title.GetComponent<RectTransform>()->SetSizeDelta({1000, 90});
    Place(title, 40, 30);
    g.richText = &title;

    // Row of images.
    Image& solid = UIFactory::CreateImage(p, "Solid", Color{0.9f, 0.2f, 0.2f, 1}, {150, 150});
    // The five pictures of this row are 150 wide and step by 180 in x, from 40 to 760, which
    // leaves gaps of 30.
    Place(solid, 40, 140);
    g.solid = &solid;
    Image& rounded = UIFactory::CreateImage(p, "Rounded", Color{0.2f, 0.7f, 0.3f, 1}, {150, 150});
    rounded.SetCornerRadius(40);
    Place(rounded, 220, 140);
    g.rounded = &rounded;
    Image& sprite = UIFactory::CreateImage(p, "Sprite", Color::white(), {150, 150});
    sprite.SetSprite(Sprite::Whole(Checker(64, Color::white(), Color{0.2f, 0.2f, 0.2f, 1})));
    Place(sprite, 400, 140);
    g.sprite = &sprite;
    Image& radial = UIFactory::CreateImage(p, "Radial Fill", Color{1, 0.7f, 0.1f, 1}, {150, 150});
    radial.SetType(Image::Type::Filled);
    radial.SetFillMethod(Image::FillMethod::Radial360);
    radial.SetFillOrigin(2);
    // The whole circle is 1, so 0.7 covers 252 of its 360 degrees.
    radial.SetFillAmount(0.7f);
    Place(radial, 580, 140);
    g.radialFill = &radial;
    RawImage& raw = UIFactory::CreateUIObject("Raw Image", p).AddComponent<RawImage>();
    raw.SetTexture(Gradient(64, 64));
    raw.GetComponent<RectTransform>()->SetSizeDelta({150, 150});
    Place(raw, 760, 140);
    g.rawImage = &raw;

    Image& bar = UIFactory::CreateImage(p, "Bar Fill", Color{0.3f, 0.5f, 1, 1}, {600, 30});
    bar.SetType(Image::Type::Filled);
    bar.SetFillMethod(Image::FillMethod::Horizontal);
    bar.SetFillAmount(0.6f);
    Place(bar, 40, 320);
    g.barFill = &bar;

    Text& outlined = UIFactory::CreateText(p, "Outlined", "Outlined text", 54, Color::white(), TextAnchor::MiddleLeft);
    outlined.GetComponent<RectTransform>()->SetSizeDelta({600, 80});
    Outline& o = outlined.gameObject().AddComponent<Outline>();
    o.SetEffectColor(Color::black());
    o.SetEffectDistance({3, -3});
    Place(outlined, 40, 370);
    g.outlinedText = &outlined;

    Text& status = UIFactory::CreateText(p, "Status", "Press something", 36, Color{0.2f, 0.2f, 0.2f, 1},
                                         TextAnchor::MiddleLeft);
    status.GetComponent<RectTransform>()->SetSizeDelta({1000, 60});
    Place(status, 40, 460);
    g.status = &status;
    // The listeners may outlive this text, so they hold a `Ref` and test it on use; once the text
    // is gone, a message is dropped.
    Ref<Text> statusRef(&status);
    auto say = [statusRef](std::string s) {
        if (statusRef) statusRef->SetText(s);
    };

    Button& button = UIFactory::CreateButton(p, "Button", "Button");
    Place(button, 40, 540);
    button.onClick().AddListener([say] { say("Button clicked"); });
    g.button = &button;
    Button& disabled = UIFactory::CreateButton(p, "Disabled Button", "Disabled");
    disabled.SetInteractable(false);
    Place(disabled, 400, 540);
    g.disabledButton = &disabled;

    // This object only carries the group that both toggles are given, so it gets no slot in the
    // layout.
    GameObject& groupObj = UIFactory::CreateUIObject("Toggle Group", p);
    ToggleGroup& group = groupObj.AddComponent<ToggleGroup>();
    g.group = &group;
    Toggle& ta = UIFactory::CreateToggle(p, "Toggle A", "Option A", &group);
    ta.SetIsOn(true);
    Place(ta, 40, 680);
    Toggle& tb = UIFactory::CreateToggle(p, "Toggle B", "Option B", &group);
    Place(tb, 500, 680);
    // The event carries the new state; without the test, switching option B off would report it as
    // chosen.
    tb.onValueChanged().AddListener([say](bool on) { if (on) say("Option B chosen"); });
    g.toggleA = &ta;
    g.toggleB = &tb;

    InputField& input = UIFactory::CreateInputField(p, "Input Field", "Type here...");
    input.SetCharacterLimit(20);
    Place(input, 40, 790);
    input.onEndEdit().AddListener([say](const std::string& s) { say("Typed: " + s); });
    g.input = &input;

    Dropdown& dropdown = UIFactory::CreateDropdown(p, "Dropdown", {"ALL", "Achieved", "Unachieved"});
    Place(dropdown, 580, 790);
    // The index is ignored and the text is read back from the dropdown, so the message follows the
    // option list.
    dropdown.onValueChanged().AddListener([say, d = Ref<Dropdown>(&dropdown)](int) {
        if (d) say("Filter: " + d->selectedText());
    });
    g.dropdown = &dropdown;

    ScrollRect& scroll = UIFactory::CreateScrollView(p, "Scroll View", {480, 360});
    Place(scroll, 40, 910);
    RectTransform* content = scroll.content();
    auto& column = content->gameObject().AddComponent<VerticalLayoutGroup>();
    column.SetStretchAcross(true);
    column.SetPadding({10, 10, 0, 0});
    content->gameObject().AddComponent<ContentSizeFitter>();
    // Twelve rows of 70 make 840, more than the view's height of 360, so there is something to
    // scroll. Object names count from 0 and labels from 1.
    for (int i = 0; i < 12; ++i) {
        Text& row = UIFactory::CreateText(&content->transform(), "Row " + std::to_string(i),
                                          "Row " + std::to_string(i + 1), 36, Color::black(), TextAnchor::MiddleLeft);
        // The width can stay 0 because the column stretches its rows across.
        row.GetComponent<RectTransform>()->SetSizeDelta({0, 70});
    }
    g.scrollView = &scroll;

    SnapScrollView& carousel = UIFactory::CreateCarousel(p, "Carousel", {1000, 300});
    Place(carousel, 40, 1300);
    carousel.SetSpacing(300);
    carousel.SetSideScale(0.8f);
    for (int i = 0; i < 5; ++i) {
        // Dividing by 4, one less than the card count, gives the first card the first colour and
        // the last card the second, with card 2 halfway at 0.5. Another count needs another
        // divisor.
        Image& card = UIFactory::CreateImage(&carousel.content()->transform(), "Card " + std::to_string(i),
                                             Color::Lerp(Color{0.95f, 0.5f, 0.3f, 1}, Color{0.3f, 0.5f, 0.95f, 1},
                                                         static_cast<float>(i) / 4),
                                             {260, 260});
        card.SetCornerRadius(24);
        Text& label = UIFactory::CreateText(&card.transform(), "Text", "Map " + std::to_string(i + 1), 44,
                                            Color::white());
        label.GetComponent<RectTransform>()->Stretch();
        // The label fills the card, so it must not catch the taps meant for the card.
        label.SetRaycastTarget(false);
    }
    // Indices start at 0, so one is added to match the labels: index 2 is the card reading "Map
    // 3".
    carousel.onItemCentered().AddListener([say](int i, GameObject*) { say("Centred card " + std::to_string(i + 1)); });
    carousel.onItemTapped().AddListener([say](int i, GameObject*) { say("Tapped card " + std::to_string(i + 1)); });
    // Comes after the cards and listeners, so an event raised as snapping begins would already
    // reach the status text.
    carousel.StartSnapping();
    g.carousel = &carousel;

    Image& faded = UIFactory::CreateImage(p, "Faded Group", Color{0.5f, 0.2f, 0.6f, 1}, {440, 160});
    // The group sits on the image's own object, so its settings cover the label beneath as well.
    CanvasGroup& cg = faded.gameObject().AddComponent<CanvasGroup>();
    cg.SetAlpha(0.5f);
    cg.SetBlocksRaycasts(false);
    Text& fadedLabel = UIFactory::CreateText(&faded.transform(), "Text", "Half faded, lets taps through", 30,
                                             Color::white());
    fadedLabel.GetComponent<RectTransform>()->Stretch();
    Place(faded, 580, 910);
    g.fadedGroup = &cg;

    Image& panel = UIFactory::CreateImage(p, "Motion Panel", Color{0.1f, 0.6f, 0.6f, 1}, {440, 160});
    panel.SetCornerRadius(20);
    SimpleMotion& motion = panel.gameObject().AddComponent<SimpleMotion>();
    Place(panel, 580, 1100);
    g.motion = &motion;
    Button& motionButton = UIFactory::CreateButton(p, "Motion Button", "Play motion");
    Place(motionButton, 40, 1640);
    // The button and the panel are separate objects, so the motion is tested before use; without
    // it a press does nothing.
    motionButton.onClick().AddListener([m = Ref<SimpleMotion>(&motion), say] {
        if (!m) return;
        m->Play();
        say("Motion playing");
    });
    motion.onComplete().AddListener([say] { say("Motion complete"); });
    g.motionButton = &motionButton;

    Button& alertButton = UIFactory::CreateButton(p, "Alert Button", "Show alert");
    Place(alertButton, 400, 1640);
    alertButton.onClick().AddListener([say] {
        // The answer arrives through a callback holding its own copy of `say`. Index 0 is reported
        // as Yes and any other value as No.
        NativeAlert::Show("Exit Game", "Are you sure you want to exit?", "Yes", "No",
                          [say](int i) { say(i == 0 ? "Alert: Yes" : "Alert: No"); });
    });
    g.alertButton = &alertButton;
    return g;
}

}  // namespace zorvik
