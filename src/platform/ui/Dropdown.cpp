/*
 * Keeps an index into a list of options, shows the chosen text in the caption and opens a pop-up
 * of buttons to pick from. A click toggles between Show and Hide. Show builds a blocker and a list
 * under the root canvas; pressing an item hides both and goes through SetValue, which tells the
 * listeners when the value changed.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"

namespace zorvik {

Dropdown::Dropdown(const Dropdown& other)
    : Selectable(other),
      IPointerClickHandler(other),
      options_(other.options_),
      value_(other.value_),
      captionText_(other.captionText_),
      itemHeight_(other.itemHeight_),
      onValueChanged_(other.onValueChanged_) {
    // The caption still refers into the source here; Awake re-aims it once the copy is in place.
    captionText_.NoteCopiedFrom(other.gameObject());
}

void Dropdown::Awake() {
    Selectable::Awake();
    captionText_.Rebind(gameObject());
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) options_.push_back({t, {}});
    RefreshShownValue();
}

void Dropdown::AddOption(OptionData option) {
    options_.push_back(std::move(option));
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    // The value goes back to 0 without telling the listeners.
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::SetValue(int v) { Select(v, true); }
void Dropdown::SetValueWithoutNotify(int v) { Select(v, false); }

void Dropdown::Select(int v, bool notify) {
    // With three options, 7 becomes 2 and -1 becomes 0. The empty case is split off because clamp
    // needs an upper bound no lower than 0.
    v = options_.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options_.size()) - 1);
    if (v == value_) {
        RefreshShownValue();
        return;
    }
    // Value and caption are set before the listeners run, so they read the new state.
    value_ = v;
    RefreshShownValue();
    if (notify) onValueChanged_.Invoke(value_);
}

const std::string& Dropdown::selectedText() const {
    // Static, so the returned reference outlives the call.
    static const std::string kNone;
    if (options_.empty()) return kNone;
    return options_[static_cast<std::size_t>(std::clamp(value_, 0, static_cast<int>(options_.size()) - 1))].text;
}

void Dropdown::RefreshShownValue() {
    if (Text* t = captionText_.Get()) t->SetText(selectedText());
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    if (IsExpanded()) Hide();
    else Show();
}

void Dropdown::Show() {
    if (IsExpanded() || options_.empty()) return;
    Canvas* canvas = Canvas::RootCanvasOf(gameObject());
    RectTransform* self = GetComponent<RectTransform>();
    if (!canvas || !self) return;
    Transform* root = &canvas->transform();
    // The buttons live outside this object, so they hold a Ref and test it before use.
    Ref<Dropdown> me(this);

    // A blocker over the whole canvas closes the list when pressed outside it.
    GameObject& blocker = UIFactory::CreateUIObject("Blocker", root);
    blocker.GetComponent<RectTransform>()->Stretch();
    Image& shade = blocker.AddComponent<Image>();
    shade.SetColor(Color::clear());
    Button& close = blocker.AddComponent<Button>();
    close.onClick().AddListener([me] { if (me) me->Hide(); });
    blocker_ = &blocker;

    // The list goes just below the dropdown, in screen terms.
    Rect r = self->worldRect();
    float scale = canvas->scaleFactor();
    float itemH = itemHeight_ > 0 ? itemHeight_ : self->rect().height;
    float width = self->rect().width;
    // Made after the blocker, to draw over it and take presses first.
    GameObject& list = UIFactory::CreateUIObject("Dropdown List", root);
    RectTransform* lrt = list.GetComponent<RectTransform>();
    lrt->SetAnchors({0, 0}, {0, 0});
    lrt->SetPivot({0, 1});
    lrt->SetSizeDelta({width, itemH * static_cast<float>(options_.size())});
    // World pixels become reference units: at scale 2, an edge at pixel 300 is placed at 150. The
    // top-left pivot makes the list hang down from there.
    lrt->SetAnchoredPosition({r.xMin() / scale, r.yMin() / scale});
    Image& bg = list.AddComponent<Image>();
    bg.SetColor(Color::white());
    int fontSize = captionText_ ? captionText_->fontSize() : 36;
    for (std::size_t i = 0; i < options_.size(); ++i) {
        Button& item = UIFactory::CreateButton(&list.transform(), "Item " + std::to_string(i) + ": " + options_[i].text,
                                               options_[i].text, {width, itemH});
        RectTransform* irt = item.GetComponent<RectTransform>();
        irt->SetAnchors({0, 1}, {0, 1});
        irt->SetPivot({0, 1});
        // Items stack downwards from the list's top: at height 80, the third sits at -160.
        irt->SetAnchoredPosition({0, -itemH * static_cast<float>(i)});
        if (Text* label = item.GetComponentInChildren<Text>()) label->SetFontSize(fontSize);
        if (static_cast<int>(i) == value_)
            if (Image* img = item.GetComponent<Image>()) img->SetColor(Color{0.85f, 0.9f, 1, 1});
        int index = static_cast<int>(i);
        item.onClick().AddListener([me, index] {
            if (!me) return;
            // Hidden before the value is set, so a listener that opens the list again does not
            // have it closed at once.
            me->Hide();
            me->SetValue(index);
        });
    }
    list_ = &list;
}

void Dropdown::Hide() {
    if (GameObject* l = list_.Get()) Destroy(*l);
    if (GameObject* b = blocker_.Get()) Destroy(*b);
    list_ = nullptr;
    blocker_ = nullptr;
}

void Dropdown::OnDisable() {
    // The list hangs under the canvas, not under this object, so it would stay on screen without
    // this.
    Hide();
    Selectable::OnDisable();
}

}  // namespace zorvik
