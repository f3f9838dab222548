/*
 * Turns an image's settings into one quad for the mesh. Both Populate methods start from RectQuad,
 * add nothing when it fails, and otherwise adjust the quad and hand it to AddShown. Image applies
 * its steps in order: sprite or rounded corners, aspect fit, then fill, so a partial fill is a
 * share of the fitted rectangle.
 */
#include "platform/ui/Image.h"

#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"

namespace zorvik {

namespace {
// Fits an aspect ratio inside a rectangle, centred.
Rect FitAspect(Rect r, float aspect) {
    if (aspect <= 0 || r.height <= 0) return r;
    // A rectangle too wide for the aspect keeps its height: 200 by 100 at aspect 1 becomes 100 by
    // 100, moved right by 50. Otherwise the width is kept and the height shrinks.
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    }
    float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}
}  // namespace

void Image::SetNativeSize() {
    if (!sprite_) return;
    if (RectTransform* rt = rectTransform()) rt->SetSizeDelta({sprite_.rect.width, sprite_.rect.height});
}

void Image::Populate(UIMesh& mesh, const GraphicContext& ctx) {
    UIQuad q;
    if (!RectQuad(q, ctx)) return;
    if (sprite_) {
        const Texture2D& t = *sprite_.texture;
        float tw = static_cast<float>(t.width()), th = static_cast<float>(t.height());
        q.texture = sprite_.texture.get();
        q.mode = QuadMode::Textured;
        q.uv = {sprite_.rect.x / tw, sprite_.rect.y / th, sprite_.rect.width / tw, sprite_.rect.height / th};
        if (preserveAspect_ && sprite_.rect.height > 0) q.rect = FitAspect(q.rect, sprite_.rect.width / sprite_.rect.height);
    } else if (cornerRadius_ > 0) {
        q.mode = QuadMode::Rounded;
        q.radius = cornerRadius_ * ctx.scaleFactor;
    }
    if (type_ == Type::Filled) {
        if (fillAmount_ <= 0) return;
        if (fillMethod_ == FillMethod::Horizontal) {
            // Rectangle and uv are cut by the same share, so the sprite is cropped, not squeezed.
            float w = q.rect.width * fillAmount_, uw = q.uv.width * fillAmount_;
            if (fillOrigin_ == 1) {
                q.rect.x += q.rect.width - w;
                q.uv.x += q.uv.width - uw;
            }
            q.rect.width = w;
            q.uv.width = uw;
        } else if (fillMethod_ == FillMethod::Vertical) {
            // uv v grows downwards, rectangle y grows upwards.
            float h = q.rect.height * fillAmount_, uh = q.uv.height * fillAmount_;
            // At amount 0.25 and height 100, origin 1 raises the rectangle by 75 and keeps the
            // first quarter of the uv; origin 0 leaves the rectangle and moves the uv down three
            // quarters.
            if (fillOrigin_ == 1) q.rect.y += q.rect.height - h;
            else q.uv.y += q.uv.height - uh;
            q.rect.height = h;
            q.uv.height = uh;
        } else if (fillAmount_ < 1) {
            // Radial replaces the mode set above; at a full amount the textured or rounded mode
            // stays.
            q.mode = QuadMode::Radial;
            q.fill = fillAmount_;
            q.fillOrigin = fillOrigin_;
            q.clockwise = fillClockwise_;
        }
    }
    AddShown(mesh, q);
}

// Counts only the part shown: a 256 by 128 texture with a uv width of 0.5 gives 128 by 128.
void RawImage::SetNativeSize() {
    if (!texture_) return;
    if (RectTransform* rt = rectTransform())
        rt->SetSizeDelta({texture_->width() * uvRect_.width, texture_->height() * uvRect_.height});
}

void RawImage::Populate(UIMesh& mesh, const GraphicContext& ctx) {
    UIQuad q;
    if (!RectQuad(q, ctx)) return;
    if (texture_) {
        q.texture = texture_.get();
        q.mode = QuadMode::Textured;
        q.uv = uvRect_;
        // A render target's rows lie bottom first.
        if (texture_->isRenderTarget()) q.uv = {uvRect_.x, uvRect_.y + uvRect_.height, uvRect_.width, -uvRect_.height};
    }
    AddShown(mesh, q);
}

}  // namespace zorvik
