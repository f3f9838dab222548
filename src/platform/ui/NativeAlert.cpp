/*
 * Builds a modal two-button dialog from ordinary UI objects on a canvas of its own and reports the
 * answer once. Show creates the dimmer, panel, texts and buttons, then adds the NativeAlert that
 * holds the callback. Both buttons lead to Choose, which code can also call directly. Everything
 * hangs under one root, so keeping that root across scene loads or destroying it covers the whole
 * dialog.
 */
#include "platform/ui/NativeAlert.h"

#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationHint.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"

namespace zorvik {

NativeAlert& NativeAlert::Show(std::string_view title, std::string_view message, std::string_view button0,
                               std::string_view button1, Callback onChoice) {
    Canvas& canvas = UIFactory::CreateCanvas("NativeAlert", kSortingOrder);
    GameObject& root = canvas.gameObject();
    DontDestroyOnLoad(root);

    // The dimmer takes every press that misses the panel.
    Image& dim = root.AddComponent<Image>();
    dim.SetColor({0, 0, 0, 0.5f});

    Image& panel = UIFactory::CreateImage(&root.transform(), "Panel", Color{0.97f, 0.97f, 0.97f, 1}, {860, 520});
    panel.SetCornerRadius(28);
    Transform* p = &panel.transform();

    Text& t = UIFactory::CreateText(p, "Title", title, 46, Color::black());
    t.SetFontStyle(FontStyle::Bold);
    RectTransform* trt = t.GetComponent<RectTransform>();
    trt->SetAnchors({0, 1}, {1, 1});
    trt->SetPivot({0.5f, 1});
    // Stretched across the 860 wide panel, the title is 800 wide and 90 high.
    trt->SetSizeDelta({-60, 90});
    trt->SetAnchoredPosition({0, -30});

    Text& m = UIFactory::CreateText(p, "Message", message, 36, Color{0.2f, 0.2f, 0.2f, 1});
    RectTransform* mrt = m.GetComponent<RectTransform>();
    mrt->SetAnchors({0, 0}, {1, 1});
    // Leaves the message 780 x 260 of the panel, with room for the title above and the buttons
    // below.
    mrt->SetSizeDelta({-80, -260});
    mrt->SetAnchoredPosition({0, 10});

    NativeAlert& alert = root.AddComponent<NativeAlert>();
    alert.callback_ = std::move(onChoice);
    // The button handlers hold this reference, not a plain pointer, and do nothing once the alert
    // is gone.
    Ref<NativeAlert> me(&alert);
    std::string_view labels[2] = {button0, button1};
    for (int i = 0; i < 2; ++i) {
        Button& b = UIFactory::CreateButton(p, i == 0 ? "YesButton" : "NoButton", labels[i], {360, 110});
        RectTransform* brt = b.GetComponent<RectTransform>();
        brt->SetAnchors({i == 0 ? 0.0f : 1.0f, 0}, {i == 0 ? 0.0f : 1.0f, 0});
        brt->SetPivot({i == 0 ? 0.0f : 1.0f, 0});
        // On the 860 wide panel the first button covers x 40 to 400 and the second 460 to 820.
        brt->SetAnchoredPosition({i == 0 ? 40.0f : -40.0f, 40});
        b.onClick().AddListener([me, i] { if (me) me->Choose(i); });
        alert.buttons_[i] = &b;
        // The second answer is the safe one ("No" to quitting): Enter and Escape both take it.
        if (i == 1) {
            NavigationHint& hint = NavigationHint::On(b.gameObject());
            hint.firstFocus = hint.backsOut = true;
        }
    }
    current_ = &alert;
    return alert;
}

NativeAlert* NativeAlert::current() {
    NativeAlert* a = current_.Get();
    // An answered alert counts as closed even while its object still exists, for instance inside
    // its own callback.
    return a && !a->answered_ ? a : nullptr;
}

Button* NativeAlert::button(int index) const { return index == 0 || index == 1 ? buttons_[index].Get() : nullptr; }

void NativeAlert::Choose(int index) {
    if (answered_) return;
    // Set before the callback runs, so a second press or a call to Choose from within it does
    // nothing.
    answered_ = true;
    // Moved out first, so the call does not depend on the component once it has been handed to
    // Destroy.
    Callback cb = std::move(callback_);
    Destroy(gameObject());
    if (cb) cb(index);
}

}  // namespace zorvik
