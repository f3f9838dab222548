#include "content/ScreenBlocks.h"

#include "platform/ui/Outline.h"
#include "platform/ui/UIFactory.h"

namespace zorvik {

void Place(RectTransform& rt, Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivot) {
    rt.SetAnchors(anchor, anchor);
    rt.SetPivot(pivot);
    rt.SetAnchoredPosition(position);
    rt.SetSizeDelta(size);
}

Text& Label(Transform* parent, std::string name, std::string_view text, int size, Vector2 anchor, Vector2 position,
            Vector2 box, Color color, bool outlined) {
    Text& t = UIFactory::CreateText(parent, std::move(name), text, size, color);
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

}  // namespace zorvik
