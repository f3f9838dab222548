#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"

namespace zorvik {

void Graphic::SetRaycastTarget(bool v) {
    if (v == raycastTarget_) return;
    raycastTarget_ = v;
    transform().NotifySubtreeChanged();  // hit testing must look again
}

RectTransform* Graphic::rectTransform() const {
    if (RectTransform* rt = rectTransform_.Get()) return rt;
    RectTransform* rt = RectTransform::Of(gameObject());
    rectTransform_ = rt;
    return rt;
}

bool Graphic::RectQuad(UIQuad& q, const GraphicContext& ctx) const {
    const RectTransform* rt = rectTransform();
    if (!rt) return false;
    q.rect = rt->worldRect();
    q.color = drawColor(ctx);
    ApplyClip(q, ctx);
    return true;
}

void Graphic::OnAttached() {
    if (!RectTransform::Of(gameObject())) gameObject().AddComponent<RectTransform>();
}

void DrawGraphic(Graphic& graphic, UIMesh& mesh, UIMesh& scratch, const GraphicContext& ctx) {
    const RectTransform* rt = graphic.rectTransform();
    const Outline* outline = rt ? rt->parts().outline : graphic.GetComponent<Outline>();
    if (!outline || !outline->enabled()) {
        graphic.Populate(mesh, ctx);
        return;
    }
    scratch.Clear();
    graphic.Populate(scratch, ctx);
    Vector2 d = outline->effectDistance() * ctx.scaleFactor;
    const Vector2 offsets[4] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
    Color oc = outline->effectColor();
    // A picture's four silhouettes are one quad that samples it four times: a text's glyphs
    // would otherwise be drawn five times over. Copies of one colour cover the same whatever
    // their order, so this draws what four copies would.
    auto picture = [](const UIQuad& q) {
        return q.texture && (q.mode == QuadMode::Textured || q.mode == QuadMode::AlphaMask);
    };
    for (const UIQuad& src : scratch.quads()) {
        if (!picture(src)) continue;
        UIQuad q = src;
        q.mode = QuadMode::Outline;
        q.outline = d;
        q.color = {oc.r, oc.g, oc.b, oc.a * src.color.a};
        mesh.Add(q);
    }
    for (const Vector2& o : offsets) {
        for (const UIQuad& src : scratch.quads()) {
            if (picture(src)) continue;
            UIQuad q = src;
            q.rect.x += o.x;
            q.rect.y += o.y;
            q.color = {oc.r, oc.g, oc.b, oc.a * src.color.a};
            mesh.Add(q);
        }
    }
    for (const UIQuad& q : scratch.quads()) mesh.Add(q);
}

}  // namespace zorvik
