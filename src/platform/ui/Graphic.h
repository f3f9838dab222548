#pragma once
// Graphic: the base of everything the UI draws. It has a colour, takes part in
// hit testing while `raycastTarget` is on, and fills quads for the renderer.
// Selectables tint it through a separate colour so the authored colour stays.

#include "platform/core/Behaviour.h"
#include "platform/math/Geometry.h"
#include "platform/ui/UIMesh.h"

namespace zorvik {

class RectTransform;

class Graphic : public Behaviour {
public:
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v);
    // The tint a selectable applies on top of the colour.
    Color tintColor() const { return tint_; }
    void SetTintColor(Color c) { tint_ = c; }

    RectTransform* rectTransform() const;
    Graphic() = default;
    Graphic(const Graphic& other) : Behaviour(other), color_(other.color_), tint_(other.tint_), raycastTarget_(other.raycastTarget_) {}

    // Appends this graphic's quads.
    virtual void Populate(UIMesh& mesh, const GraphicContext& ctx) = 0;
    // Whether a screen point inside the rectangle counts as a hit.
    virtual bool IsRaycastLocationValid(Vector2 /*screen*/) const { return true; }

protected:
    // A graphic needs a rectangle: one is added when its object has none.
    void OnAttached() override;

    Color drawColor(const GraphicContext& ctx) const {
        Color c = color_ * tint_;
        c.a *= ctx.alpha;
        return c;
    }
    void ApplyClip(UIQuad& q, const GraphicContext& ctx) const {
        q.clip = ctx.clip;
        q.clipped = ctx.clipped;
    }
    // Sets `q` to cover the rectangle in the draw colour, clipped as `ctx` says; false
    // when the graphic has no rectangle.
    bool RectQuad(UIQuad& q, const GraphicContext& ctx) const;
    // Adds `q` unless it is wholly transparent.
    static void AddShown(UIMesh& mesh, const UIQuad& q) {
        if (q.color.a > 0) mesh.Add(q);
    }

    Color color_ = Color::white();
    Color tint_ = Color::white();
    bool raycastTarget_ = true;

private:
    mutable Ref<RectTransform> rectTransform_;  // looked up once
};

// Draws a graphic with the effects on its object (an Outline) into `mesh`.
void DrawGraphic(Graphic& graphic, UIMesh& mesh, UIMesh& scratch, const GraphicContext& ctx);

}  // namespace zorvik
