#include "platform/ui/UIModule.h"

#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace zorvik {

void UIModule::BeginFrame() {
    if (!World::HasCurrent()) return;
    events_.Process();
    Selectable::RefreshAll();
}

void UIModule::BuildMesh(UIMesh& mesh) {
    mesh.Clear();
    list_.Build();
    RectTransform::FreshLayoutScope fresh;  // drawing only reads the layout Build made
    const std::uint64_t atlasShape = GlyphAtlas::Shared().shape();
    for (const RenderEntry& e : list_.entries()) DrawGraphic(*e.graphic, mesh, scratch_, e.ctx);
    if (GlyphAtlas::Shared().shape() == atlasShape) return;
    // The glyph atlas grew or started again while this frame's texts were placed: the quads
    // made before that point at the old shape. Every glyph is in now, so once more is enough.
    mesh.Clear();
    for (const RenderEntry& e : list_.entries()) DrawGraphic(*e.graphic, mesh, scratch_, e.ctx);
}

void UIModule::Render() {
    if (!Screen::hasGraphics() || !World::HasCurrent() || rendererFailed_) return;
    if (!renderer_.initialized() && !renderer_.Initialize()) {
        rendererFailed_ = true;
        return;
    }
    BuildMesh(mesh_);
    renderer_.Draw(mesh_, Screen::width(), Screen::height());
}

}  // namespace zorvik
