#include "platform/ui/UIModule.h"

#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIOccluders.h"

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

bool UIModule::StartGraphics() {
    if (rendererFailed_ || !Screen::hasGraphics()) return false;
    if (!renderer_.initialized() && !renderer_.Initialize()) rendererFailed_ = true;
    return !rendererFailed_;
}

void UIModule::PrepareOverlay() {
    prepared_ = false;
    opaque_.clear();
    if (!Screen::hasGraphics() || !World::HasCurrent() || rendererFailed_) return;
    // A UI that cannot draw must not hide the scene.
    if (!StartGraphics()) return;
    BuildMesh(mesh_);
    FindOpaqueRects(mesh_, Screen::width(), Screen::height(), opaque_);
    prepared_ = true;
}

void UIModule::Render() {
    const bool prepared = prepared_;
    prepared_ = false;
    if (!Screen::hasGraphics() || !World::HasCurrent() || rendererFailed_) return;
    if (!StartGraphics()) return;
    // Nothing runs between the cameras and this, so the quads built before them still hold.
    if (!prepared) BuildMesh(mesh_);
    renderer_.Draw(mesh_, Screen::width(), Screen::height());
}

}  // namespace zorvik
