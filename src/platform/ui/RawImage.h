#pragma once
// RawImage: a whole texture (an avatar, a render target a camera draws into)
// with a chosen uv rectangle.

#include "platform/render/Texture2D.h"
#include "platform/ui/Graphic.h"

namespace zorvik {

class RawImage : public Graphic {
    ZV_COMPONENT(RawImage)
public:
    const Texture2DRef& texture() const { return texture_; }
    void SetTexture(Texture2DRef t) { texture_ = std::move(t); }
    Rect uvRect() const { return uvRect_; }
    void SetUvRect(Rect r) { uvRect_ = r; }
    void SetNativeSize();

    void Populate(UIMesh& mesh, const GraphicContext& ctx) override;

private:
    Texture2DRef texture_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace zorvik
