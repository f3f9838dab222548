#pragma once
// Image: a solid or rounded rectangle, or a sprite (a texture and a sub-rectangle
// of it), drawn whole or filled part way (horizontal, vertical or radial).

#include "platform/render/Texture2D.h"
#include "platform/ui/Graphic.h"

namespace zorvik {

// A picture: a texture and the rectangle of it in pixels (origin top left).
struct Sprite {
    Texture2DRef texture;
    Rect rect;
    static Sprite Whole(Texture2DRef t) {
        Rect r{0, 0, t ? static_cast<float>(t->width()) : 0, t ? static_cast<float>(t->height()) : 0};
        return {std::move(t), r};
    }
    explicit operator bool() const { return texture != nullptr; }
};

class Image : public Graphic {
    ZV_COMPONENT(Image)
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    using FillOrigin = int;

    const Sprite& sprite() const { return sprite_; }
    void SetSprite(Sprite s) { sprite_ = std::move(s); }
    Type type() const { return type_; }
    void SetType(Type t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float f) { fillAmount_ = f < 0 ? 0 : (f > 1 ? 1 : f); }
    FillOrigin fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(FillOrigin o) { fillOrigin_ = o; }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool c) { fillClockwise_ = c; }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool p) { preserveAspect_ = p; }
    // Corner radius in reference units; 0 draws square corners. Solid images only.
    float cornerRadius() const { return cornerRadius_; }
    void SetCornerRadius(float r) { cornerRadius_ = r; }

    // Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();

    void Populate(UIMesh& mesh, const GraphicContext& ctx) override;

private:
    Sprite sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1;
    FillOrigin fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
    float cornerRadius_ = 0;
};

}  // namespace zorvik
