/*
 * Turns the live object tree into a flat list of widgets and decides whether a written name fits
 * one of them. Collect walks down from the sorted canvases and fills each entry through the same
 * public helpers that other code can call on a single object. Visibility gates both the walk and
 * the gathering of texts, so a hidden object takes its whole subtree out of the result. Nothing is
 * kept between calls: an answer describes the tree at that moment, and the object pointers in it
 * are borrowed.
 */
#include "platform/script/WidgetQuery.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/SnapScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace zorvik {

namespace {

// Depth first, parent before children. A hidden object or one without a RectTransform ends its
// branch, so shown objects below it are not listed either. The path is passed by value: each child
// extends its own copy and siblings do not see each other's names.
void Walk(const GameObject& object, std::string path, std::vector<WidgetInfo>& out) {
    if (!WidgetQuery::IsShown(object)) return;
    const RectTransform* rt = RectTransform::Of(object);
    if (!rt) return;
    path += object.name();
    WidgetInfo info;
    info.object = const_cast<GameObject*>(&object);
    info.path = path;
    info.kind = WidgetQuery::KindOf(object);
    info.text = WidgetQuery::ShownText(object);
    info.rect = rt->worldRect();
    info.interactable = WidgetQuery::IsInteractable(object);
    out.push_back(std::move(info));
    path += '/';
    for (const Transform* child : object.transform().children()) Walk(child->gameObject(), path, out);
}

// Adds the object's own text first, then its descendants' in child order. The space goes in only
// when something was gathered before, so disabled or empty texts leave no gap.
void AppendShownTexts(const GameObject& object, std::string& out) {
    if (!WidgetQuery::IsShown(object)) return;
    if (const Text* t = object.GetComponent<Text>(); t && t->enabled() && !t->text().empty()) {
        if (!out.empty()) out += ' ';
        out += StripRichText(t->text());
    }
    for (const Transform* child : object.transform().children()) AppendShownTexts(child->gameObject(), out);
}

}  // namespace

// Clears the list first, so a caller can reuse one vector from frame to frame. Paths start at the
// canvas's own name, whatever its parents are.
void WidgetQuery::Collect(std::vector<WidgetInfo>& out) {
    out.clear();
    for (const Canvas* canvas : Canvas::SortedCanvases()) Walk(canvas->gameObject(), std::string(), out);
}

bool WidgetQuery::Matches(std::string_view path, std::string_view name) {
    if (name.empty()) return false;
    // The last part of NAME is the object's own name; each earlier part names an
    // ancestor, in order, with any objects between.
    auto lastPart = [](std::string_view s, std::string_view& rest) {
        // Cuts from the right: "A/B/C" gives "C" and leaves "A/B"; without a slash the rest
        // becomes empty. The input is a copy of the view, so the loops below may pass the same
        // variable as input and as rest.
        std::size_t slash = s.rfind('/');
        std::string_view part = slash == std::string_view::npos ? s : s.substr(slash + 1);
        rest = slash == std::string_view::npos ? std::string_view() : s.substr(0, slash);
        return part;
    };
    std::string_view pathRest, nameRest;
    if (lastPart(path, pathRest) != lastPart(name, nameRest)) return false;
    bool morePath = !pathRest.empty() || path.find('/') != std::string_view::npos;
    // Climbs the path once for the remaining parts of the name. For path "A/B/C" and name "A/C",
    // "C" is equal, "B" is passed over and "A" is found; name "B/A/C" fails because nothing is
    // left above "A". Taking the nearest equal ancestor is enough, as it leaves the most ancestors
    // for the parts still to come.
    while (!nameRest.empty()) {
        std::string_view want = lastPart(nameRest, nameRest);
        bool found = false;
        while (morePath) {
            std::string_view have = lastPart(pathRest, pathRest);
            morePath = !pathRest.empty();
            if (have == want) {
                found = true;
                break;
            }
        }
        if (!found) return false;
    }
    return true;
}

// Climbs to the root of the hierarchy and does not ask whether the object is shown. Names above a
// canvas are included here, while Collect's paths begin at the canvas.
std::string WidgetQuery::PathOf(const GameObject& object) {
    std::string path = object.name();
    for (const Transform* t = object.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
    return path;
}

// The first component found wins, so the order is the rule: an object with both a Button and an
// Image is a button, and one with both a SnapScrollView and a ScrollRect is a carousel. Plain
// graphics come after the controls for that reason.
WidgetKind WidgetQuery::KindOf(const GameObject& o) {
    if (o.GetComponent<Button>()) return WidgetKind::Button;
    if (o.GetComponent<Toggle>()) return WidgetKind::Toggle;
    if (o.GetComponent<InputField>()) return WidgetKind::Input;
    if (o.GetComponent<Dropdown>()) return WidgetKind::Dropdown;
    if (o.GetComponent<Scrollbar>()) return WidgetKind::Scrollbar;
    if (o.GetComponent<SnapScrollView>()) return WidgetKind::Carousel;
    if (o.GetComponent<ScrollRect>()) return WidgetKind::ScrollView;
    if (o.GetComponent<Text>()) return WidgetKind::Text;
    if (o.GetComponent<Image>()) return WidgetKind::Image;
    if (o.GetComponent<RawImage>()) return WidgetKind::RawImage;
    if (o.GetComponent<Canvas>()) return WidgetKind::Canvas;
    return WidgetKind::Panel;
}

// These words are written into the UI dump as "kind", so changing one changes the dump's format.
std::string_view WidgetQuery::KindName(WidgetKind kind) {
    switch (kind) {
        case WidgetKind::Canvas: return "canvas";
        case WidgetKind::Panel: return "panel";
        case WidgetKind::Button: return "button";
        case WidgetKind::Toggle: return "toggle";
        case WidgetKind::Input: return "input";
        case WidgetKind::Dropdown: return "dropdown";
        case WidgetKind::Scrollbar: return "scrollbar";
        case WidgetKind::ScrollView: return "scroll view";
        case WidgetKind::Carousel: return "carousel";
        case WidgetKind::Text: return "text";
        case WidgetKind::Image: return "image";
        case WidgetKind::RawImage: return "raw image";
    }
    return "panel";
}

// An input field answers with its text as it stands, tags included, and its child labels are not
// read. A button with the labels "START" and "10 coins a run" gives "START 10 coins a run".
std::string WidgetQuery::ShownText(const GameObject& object) {
    if (const InputField* field = object.GetComponent<InputField>()) return field->text();
    std::string text;
    AppendShownTexts(object, text);
    return text;
}

// A kind not listed here counts as a container, and the dump leaves its text empty; otherwise one
// label would show up again in the entries of its ancestors.
bool WidgetQuery::ShowsOwnText(WidgetKind kind) {
    switch (kind) {
        case WidgetKind::Text:
        case WidgetKind::Input:
        case WidgetKind::Button:
        case WidgetKind::Toggle:
        case WidgetKind::Dropdown: return true;
        default: return false;
    }
}

// A Selectable on the object settles the answer, even when it is disabled; the carousel rule is
// tried only without one.
bool WidgetQuery::IsInteractable(const GameObject& object) {
    if (!object.activeInHierarchy()) return false;
    if (const Selectable* s = object.GetComponent<Selectable>()) return s->enabled() && s->IsInteractable();
    // A carousel's item takes a tap though it is no button: the carousel hears it.
    const Transform* content = object.transform().parent();
    // Only a direct child of the content qualifies: the parent must be the content and the
    // grandparent must hold the carousel. An image deeper inside an item does not.
    const Transform* view = content ? content->parent() : nullptr;
    const SnapScrollView* carousel = view ? view->gameObject().GetComponent<SnapScrollView>() : nullptr;
    return carousel && carousel->enabled() && carousel->content() &&
           &carousel->content()->transform() == content;
}

// Only an alpha of zero hides: a group halfway through a fade still counts as shown.
bool WidgetQuery::IsShown(const GameObject& object) {
    return object.activeInHierarchy() && EffectiveGroupState(object).alpha > 0;
}

}  // namespace zorvik
